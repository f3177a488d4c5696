#include "RUtilDate.h"

#include "RAssert.h"
#include "RSettings.h"

#include <QCalendar>
#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr Rint64 kMsPerDay = 86400000;
constexpr Rint64 kFileTimePerMs = 10000;
constexpr Rint64 kFileTimePerDay = kMsPerDay * kFileTimePerMs;
constexpr Rint64 kFileTimeEpochJulianDay = 2305814;      // 1601-01-01
constexpr Rint64 kOleTimeEpochJulianDay = 2415019;       // 1899-12-30
constexpr Ruint64 kLastFileTime = 0x24C85A5ED127A980ULL; // 9999-12-31 23:59:59
// Far enough to hold every OLETIME that has a date Qt can name, small enough to stay exact in a double.
constexpr double kOleTimeLimit = 1e11;

// Local time with exactly these fields; a time that the zone skips is kept as UTC so that no field moves.
QDateTime WallClock(const QDate& date, const QTime& time, bool utc)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    if (!utc) {
        QDateTime local(date, time, Qt::LocalTime);
        if (local.isValid() && local.date() == date && local.time() == time)
            return local;
    }
    return QDateTime(date, time, Qt::UTC);
}

QString MaskOr(const char* mask, const QString& defaultMask)
{
    return mask ? QString::fromLocal8Bit(mask) : defaultMask;
}

void WriteText(char* target, const QString& text)
{
    R_ASSERT(target);
    const QByteArray bytes = text.toLocal8Bit();
    qsizetype length = qMin<qsizetype>(bytes.size(), kDateTextSize - 1);
    // Never leave half a multi-byte character at the cut.
    while (length > 0 && length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(target, bytes.constData(), static_cast<size_t>(length));
    target[length] = 0;
}

QString FormatDateTime(const QDateTime& dateTime, const QString& mask)
{
    const QDate date = dateTime.date();
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    QDateTime value = dateTime;
    if (!value.isValid()) {
        // A local time inside a daylight-saving gap: show the fields it was made with.
        if (!dateTime.time().isValid())
            return QString();
        value = QDateTime(date, dateTime.time(), Qt::UTC);
    }
    return QLocale::c().toString(value, mask, QCalendar());
}

// True when a zone field can be appended to the mask: it has none of its own and no quote left open.
bool CanAppendZone(const QString& mask)
{
    bool quoted = false;
    for (QChar c : mask) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('t'))
            return false;
    }
    return !quoted;
}

QDateTime ParseDateTime(const QString& text, const QString& mask)
{
    // Read as UTC directly: a local-time parse rejects the times a daylight-saving change skips.
    if (CanAppendZone(mask)) {
        const QDateTime utc =
            QLocale::c().toDateTime(text + QLatin1String(" UTC"), mask + QLatin1String(" t"), QCalendar());
        if (utc.isValid())
            return utc;
    }
    QDateTime value = QLocale::c().toDateTime(text, mask, QCalendar());
    if (!value.isValid())
        return QDateTime();
    value.setTimeSpec(Qt::UTC);
    return value;
}

int ParseDateTimeC(const char* text, const QString& mask, QDateTime& dateTime)
{
    if (!text)
        return -1;
    const QDateTime value = ParseDateTime(QString::fromLocal8Bit(text), mask);
    if (!value.isValid())
        return -1;
    dateTime = value;
    return 0;
}

Rint64 MsOfDay(const QDateTime& dateTime)
{
    return dateTime.time().isValid() ? dateTime.time().msecsSinceStartOfDay() : 0;
}

} // namespace

Rint64 R_FileTimeToInt64(const R_FILETIME& fileTime)
{
    return static_cast<Rint64>((static_cast<Ruint64>(fileTime.high) << 32) | fileTime.low);
}

R_FILETIME R_Int64ToFileTime(Rint64 value)
{
    const Ruint64 bits = static_cast<Ruint64>(value);
    return R_FILETIME{static_cast<quint32>(bits), static_cast<quint32>(bits >> 32)};
}

QDateTime R_DosDateToQDateTime(quint16 dosDate)
{
    const QDate date((dosDate >> 9) + 1980, (dosDate >> 5) & 0x0F, dosDate & 0x1F);
    return WallClock(date, QTime(0, 0), false);
}

QTime R_DosTimeToQTime(quint16 dosTime)
{
    const int hour = dosTime >> 11;
    const int minute = (dosTime >> 5) & 0x3F;
    const int second = (dosTime & 0x1F) * 2;
    return QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime();
}

QDateTime R_FileTimeToQDateTime(const R_FILETIME& fileTime, int utc)
{
    const Rint64 value = R_FileTimeToInt64(fileTime);
    // Floor division, so that a count before 1601 lands on the day before with a time of day that runs forward.
    Rint64 days = value / kFileTimePerDay;
    Rint64 remainder = value % kFileTimePerDay;
    if (remainder < 0) {
        remainder += kFileTimePerDay;
        --days;
    }
    const QDate date = QDate::fromJulianDay(kFileTimeEpochJulianDay + days);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(remainder / kFileTimePerMs));
    return WallClock(date, time, utc != 0);
}

QDateTime R_OleTimeToQDateTime(double oleTime)
{
    if (!std::isfinite(oleTime) || std::fabs(oleTime) > kOleTimeLimit)
        return QDateTime();
    double days = std::floor(oleTime);
    Rint64 ms = static_cast<Rint64>((oleTime - days) * kMsPerDay + 0.5);
    // Rounding up the last half millisecond of a day reaches the next midnight.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += 1;
    }
    const QDate date = QDate::fromJulianDay(kOleTimeEpochJulianDay + static_cast<Rint64>(days));
    return WallClock(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), false);
}

QDateTime R_TimeTToQDateTime(quint32 timeT)
{
    return QDateTime::fromSecsSinceEpoch(timeT, Qt::UTC);
}

QDateTime R_Time64TToQDateTime(Rint64 time64T)
{
    Rint64 ms = 0;
    if (__builtin_mul_overflow(time64T, Rint64(1000), &ms))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

int R_QDateTimeToDosDate(const QDateTime& dateTime, quint16* dosDate)
{
    const QDate date = dateTime.date();
    if (!date.isValid() || date.year() < 1980 || date.year() > 2107)
        return -1;
    *dosDate = static_cast<quint16>(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    return 0;
}

int R_QTimeToDosTime(const QTime& time, quint16* dosTime)
{
    if (!time.isValid())
        return -1;
    *dosTime = static_cast<quint16>((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return 0;
}

int R_QDateTimeToFileTime(const QDateTime& dateTime, R_FILETIME* fileTime)
{
    if (!dateTime.date().isValid())
        return -1;
    const Rint64 days = dateTime.date().toJulianDay() - kFileTimeEpochJulianDay;
    if (days < 0)
        return -1;
    Rint64 value = 0;
    if (__builtin_mul_overflow(days, kFileTimePerDay, &value) ||
        __builtin_add_overflow(value, MsOfDay(dateTime) * kFileTimePerMs, &value))
        return -1;
    *fileTime = R_Int64ToFileTime(value);
    return 0;
}

int R_QDateTimeToOleTime(const QDateTime& dateTime, double* oleTime)
{
    if (!dateTime.date().isValid())
        return -1;
    const Rint64 days = dateTime.date().toJulianDay() - kOleTimeEpochJulianDay;
    if (days < 0)
        return -1;
    *oleTime = static_cast<double>(days) + static_cast<double>(MsOfDay(dateTime)) / kMsPerDay;
    return 0;
}

int R_QDateTimeToTimeT(const QDateTime& dateTime, quint32* timeT)
{
    if (!dateTime.isValid())
        return -1;
    // 0xFFFFFFFF is kept free as the error value; anything else outside 32 bits would wrap to a wrong date.
    const Rint64 seconds = dateTime.toSecsSinceEpoch();
    if (seconds < 0 || seconds > 0xFFFFFFFELL)
        return -1;
    *timeT = static_cast<quint32>(seconds);
    return 0;
}

int R_QDateTimeToTime64T(const QDateTime& dateTime, Rint64* time64T)
{
    if (!dateTime.isValid())
        return -1;
    *time64T = dateTime.toMSecsSinceEpoch() / 1000;
    return 0;
}

void R_QDateTimeToString(char* target, const QDateTime& dateTime, const char* mask)
{
    WriteText(target, FormatDateTime(dateTime, MaskOr(mask, gSettings->GetDefaultDateTimeFormat())));
}

void R_QTimeToString(char* target, const QTime& time, const char* mask)
{
    const QString text =
        time.isValid() ? QLocale::c().toString(time, MaskOr(mask, gSettings->GetDefaultTimeFormat())) : QString();
    WriteText(target, text);
}

void R_DosDateToString(char* target, quint16 dosDate, const char* mask)
{
    WriteText(target, FormatDateTime(R_DosDateToQDateTime(dosDate), MaskOr(mask, gSettings->GetDefaultDateFormat())));
}

void R_DosTimeToString(char* target, quint16 dosTime, const char* mask)
{
    R_QTimeToString(target, R_DosTimeToQTime(dosTime), mask);
}

void R_FileTimeToString(char* target, const R_FILETIME& fileTime, const char* mask)
{
    // Compared unsigned: a count with the top bit set is no date either.
    if (static_cast<Ruint64>(R_FileTimeToInt64(fileTime)) > kLastFileTime) {
        WriteText(target, QString());
        return;
    }
    R_QDateTimeToString(target, R_FileTimeToQDateTime(fileTime, 0), mask);
}

void R_FileTimeToString(char* target, Rint64 fileTime, const char* mask)
{
    R_FileTimeToString(target, R_Int64ToFileTime(fileTime), mask);
}

void R_OleTimeToString(char* target, double oleTime, const char* mask)
{
    // Written this way round so that NaN fails every test.
    const bool shown = oleTime == 0.0 || (oleTime >= 0.01 && oleTime <= 1000000.0);
    if (!shown) {
        WriteText(target, QString());
        return;
    }
    R_QDateTimeToString(target, R_OleTimeToQDateTime(oleTime), mask);
}

void R_TimeTToString(char* target, quint32 timeT, const char* mask)
{
    R_QDateTimeToString(target, R_TimeTToQDateTime(timeT), mask);
}

void R_Time64TToString(char* target, Rint64 time64T, const char* mask)
{
    R_QDateTimeToString(target, R_Time64TToQDateTime(time64T), mask);
}

int R_StringToQDateTime(const char* text, QDateTime& dateTime, const char* mask)
{
    return ParseDateTimeC(text, MaskOr(mask, gSettings->GetDefaultDateTimeFormat()), dateTime);
}

int R_StringToQTime(const char* text, QTime& time, const char* mask)
{
    if (!text)
        return -1;
    const QTime value =
        QLocale::c().toTime(QString::fromLocal8Bit(text), MaskOr(mask, gSettings->GetDefaultTimeFormat()));
    if (!value.isValid())
        return -1;
    time = value;
    return 0;
}

int R_StringToDosDate(const char* text, quint16* dosDate, const char* mask)
{
    QDateTime value;
    if (ParseDateTimeC(text, MaskOr(mask, gSettings->GetDefaultDateFormat()), value) != 0)
        return -1;
    return R_QDateTimeToDosDate(value, dosDate);
}

int R_StringToDosTime(const char* text, quint16* dosTime, const char* mask)
{
    QTime value;
    if (R_StringToQTime(text, value, mask) != 0)
        return -1;
    return R_QTimeToDosTime(value, dosTime);
}

int R_StringToFileTime(const char* text, R_FILETIME* fileTime, const char* mask)
{
    QDateTime value;
    if (R_StringToQDateTime(text, value, mask) != 0)
        return -1;
    return R_QDateTimeToFileTime(value, fileTime);
}

int R_StringToFileTime(const char* text, Rint64* fileTime, const char* mask)
{
    R_FILETIME halves{};
    if (R_StringToFileTime(text, &halves, mask) != 0)
        return -1;
    *fileTime = R_FileTimeToInt64(halves);
    return 0;
}

int R_StringToOleTime(const char* text, double* oleTime, const char* mask)
{
    QDateTime value;
    if (R_StringToQDateTime(text, value, mask) != 0)
        return -1;
    return R_QDateTimeToOleTime(value, oleTime);
}

int R_StringToTimeT(const char* text, quint32* timeT, const char* mask)
{
    QDateTime value;
    if (R_StringToQDateTime(text, value, mask) != 0)
        return -1;
    return R_QDateTimeToTimeT(value, timeT);
}

int R_StringToTime64T(const char* text, Rint64* time64T, const char* mask)
{
    QDateTime value;
    if (R_StringToQDateTime(text, value, mask) != 0)
        return -1;
    return R_QDateTimeToTime64T(value, time64T);
}
