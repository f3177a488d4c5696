#include "RSettings.h"
#include "RUtilDate.h"
#include "TestEnv.h"

#include <QByteArray>
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr Rint64 kFileTime1970 = 116444736000000000LL;
constexpr Rint64 kLastFileTime = 0x24C85A5ED127A980LL; // 9999-12-31 23:59:59

// Runs tzset() once the variables are back, being destroyed last.
struct ZoneReset
{
    ~ZoneReset() { tzset(); }
};

// A time zone, a German system language and the default masks for one test; everything is put back afterwards.
class DateEnvironment
{
public:
    explicit DateEnvironment(const char* zone)
        : fZone("TZ", zone), fLang("LANG", "de_DE.UTF-8"), fAll("LC_ALL", "de_DE.UTF-8"),
          fDateFormat(gSettings->dateFormat), fTimeFormat(gSettings->timeFormat)
    {
        tzset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        gSettings->dateFormat.clear();
        gSettings->timeFormat.clear();
    }
    ~DateEnvironment()
    {
        gSettings->dateFormat = fDateFormat;
        gSettings->timeFormat = fTimeFormat;
        QLocale::setDefault(fLocale);
    }
    DateEnvironment(const DateEnvironment&) = delete;
    DateEnvironment& operator=(const DateEnvironment&) = delete;

private:
    ZoneReset fReset;
    QLocale fLocale;
    ScopedEnv fZone;
    ScopedEnv fLang;
    ScopedEnv fAll;
    QString fDateFormat;
    QString fTimeFormat;
};

std::string Text(void (*format)(char*, quint16, const char*), quint16 value, const char* mask = nullptr)
{
    char buffer[kDateTextSize];
    std::memset(buffer, 'x', sizeof buffer);
    format(buffer, value, mask);
    return buffer;
}

std::string FileTimeText(Rint64 value, const char* mask = nullptr)
{
    char buffer[kDateTextSize];
    R_FileTimeToString(buffer, value, mask);
    return buffer;
}

std::string OleTimeText(double value)
{
    char buffer[kDateTextSize];
    R_OleTimeToString(buffer, value);
    return buffer;
}

std::string TimeTText(quint32 value)
{
    char buffer[kDateTextSize];
    R_TimeTToString(buffer, value);
    return buffer;
}

std::string Time64TText(Rint64 value)
{
    char buffer[kDateTextSize];
    R_Time64TToString(buffer, value);
    return buffer;
}

// Every case runs in zones west and east of UTC, with and without daylight saving; Sao Paulo began its summer time
// at midnight, so 2018-11-04 00:00 does not exist there as local time.
class DateTimesZones : public testing::TestWithParam<const char*>
{
protected:
    DateEnvironment fEnvironment{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(DateTimes, DateTimesZones,
                         testing::Values("America/New_York", "Asia/Kolkata", "America/Sao_Paulo", "Pacific/Kiritimati"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });

TEST_P(DateTimesZones, DosDateTextAndParse)
{
    EXPECT_EQ(Text(R_DosDateToString, 0), "");
    EXPECT_EQ(Text(R_DosDateToString, 0x5821), "01/01/2024");
    EXPECT_EQ(Text(R_DosDateToString, 0xFF9F), "12/31/2107");
    EXPECT_EQ(Text(R_DosDateToString, 0x5820), "");                    // day 0
    EXPECT_EQ(Text(R_DosDateToString, (44 << 9) | (13 << 5) | 1), ""); // month 13
    EXPECT_EQ(Text(R_DosDateToString, (44 << 9) | (2 << 5) | 30), ""); // 30 February
    EXPECT_EQ(Text(R_DosDateToString, (38 << 9) | (11 << 5) | 4), "11/04/2018");

    struct Case
    {
        const char* text;
        int result;
        quint16 value;
    };
    const Case cases[] = {
        {"12/31/2107", 0, 0xFF9F}, {"01/01/1980", 0, 0x0021}, {"01/01/2024", 0, 0x5821},
        {"11/04/2018", 0, 0x4D64}, {"01/01/2108", -1, 0},     {"12/31/1979", -1, 0},
        {"02/30/2024", -1, 0},     {"2024-01-01", -1, 0},     {"", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        quint16 value = 0x1234;
        EXPECT_EQ(R_StringToDosDate(c.text, &value), c.result);
        EXPECT_EQ(value, c.result == 0 ? c.value : 0x1234);
    }
}

TEST_P(DateTimesZones, DosTimeTextAndParse)
{
    EXPECT_EQ(Text(R_DosTimeToString, 0xBF7D), "23:59:58");
    EXPECT_EQ(Text(R_DosTimeToString, 0), "00:00:00");
    EXPECT_EQ(Text(R_DosTimeToString, 24 << 11), ""); // hour 24
    EXPECT_EQ(Text(R_DosTimeToString, 60 << 5), "");  // minute 60
    EXPECT_EQ(Text(R_DosTimeToString, 30), "");       // second 60

    quint16 value = 0;
    EXPECT_EQ(R_StringToDosTime("23:59:59", &value), 0);
    EXPECT_EQ(value, 0xBF7D);
    EXPECT_EQ(R_StringToDosTime("00:00:01", &value), 0);
    EXPECT_EQ(value, 0);
    value = 7;
    EXPECT_EQ(R_StringToDosTime("24:00:00", &value), -1);
    EXPECT_EQ(R_StringToDosTime("12:00", &value), -1);
    EXPECT_EQ(value, 7);
}

TEST_P(DateTimesZones, FileTimeShowsWallClockUpToYear9999)
{
    EXPECT_EQ(FileTimeText(0), "01/01/1601 00:00:00");
    EXPECT_EQ(FileTimeText(kFileTime1970), "01/01/1970 00:00:00");
    EXPECT_EQ(FileTimeText(131857632000000000LL), "11/04/2018 00:00:00");
    EXPECT_EQ(FileTimeText(kLastFileTime), "12/31/9999 23:59:59");
    EXPECT_EQ(FileTimeText(kLastFileTime + 1), "");
    EXPECT_EQ(FileTimeText(-1), "");
    EXPECT_EQ(FileTimeText(std::numeric_limits<Rint64>::min()), "");
    EXPECT_EQ(FileTimeText(std::numeric_limits<Rint64>::max()), "");

    char buffer[kDateTextSize];
    R_FileTimeToString(buffer, R_FILETIME{0xD127A980u, 0x24C85A5Eu});
    EXPECT_STREQ(buffer, "12/31/9999 23:59:59");
}

TEST_P(DateTimesZones, FileTimeParse)
{
    struct Case
    {
        const char* text;
        int result;
        Rint64 value;
    };
    const Case cases[] = {
        {"01/01/1601 00:00:00", 0, 0},
        {"01/01/1970 00:00:00", 0, kFileTime1970},
        {"11/04/2018 00:00:00", 0, 131857632000000000LL},
        {"12/31/9999 23:59:59", 0, kLastFileTime},
        {"12/31/1600 23:59:59", -1, 0},
        {"01/01/1970", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rint64 value = 42;
        EXPECT_EQ(R_StringToFileTime(c.text, &value), c.result);
        EXPECT_EQ(value, c.result == 0 ? c.value : 42);
        R_FILETIME halves{1, 2};
        EXPECT_EQ(R_StringToFileTime(c.text, &halves), c.result);
        EXPECT_EQ(R_FileTimeToInt64(halves), c.result == 0 ? c.value : R_FileTimeToInt64(R_FILETIME{1, 2}));
    }
}

TEST_P(DateTimesZones, OleTimeTextAndParse)
{
    EXPECT_EQ(OleTimeText(0), "12/30/1899 00:00:00");
    EXPECT_EQ(OleTimeText(0.005), "");
    EXPECT_EQ(OleTimeText(0.01), "12/30/1899 00:14:24");
    EXPECT_EQ(OleTimeText(1.5), "12/31/1899 12:00:00");
    EXPECT_EQ(OleTimeText(1 - 1e-10), "12/31/1899 00:00:00"); // rounds up into the next day
    EXPECT_EQ(OleTimeText(1000000), "11/26/4637 00:00:00");
    EXPECT_EQ(OleTimeText(1000000.5), "");
    EXPECT_EQ(OleTimeText(-1), "");
    EXPECT_EQ(OleTimeText(std::nan("")), "");
    EXPECT_EQ(OleTimeText(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(OleTimeText(-std::numeric_limits<double>::infinity()), "");

    double value = 0;
    EXPECT_EQ(R_StringToOleTime("12/31/1899 12:00:00", &value), 0);
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_EQ(R_StringToOleTime("11/04/2018 00:00:00", &value), 0);
    EXPECT_DOUBLE_EQ(value, 43408);
    value = 7;
    EXPECT_EQ(R_StringToOleTime("12/29/1899 23:59:59", &value), -1);
    EXPECT_EQ(value, 7);
}

TEST_P(DateTimesZones, TimeTIsUtcAndStaysWithin32Bits)
{
    EXPECT_EQ(TimeTText(0), "01/01/1970 00:00:00");
    EXPECT_EQ(TimeTText(0xFFFFFFFFu), "02/07/2106 06:28:15");

    struct Case
    {
        const char* text;
        int result;
        quint32 value;
    };
    const Case cases[] = {
        {"01/01/1970 00:00:00", 0, 0},
        {"03/10/2024 02:30:00", 0, 1710037800u}, // skipped in New York, but this text is UTC
        {"02/07/2106 06:28:14", 0, 0xFFFFFFFEu},
        {"02/07/2106 06:28:15", -1, 0},
        {"12/31/1969 23:59:59", -1, 0},
        {"01/01/2107 00:00:00", -1, 0},
        {"01/01/1601 00:00:00", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        quint32 value = 99;
        EXPECT_EQ(R_StringToTimeT(c.text, &value), c.result);
        EXPECT_EQ(value, c.result == 0 ? c.value : 99u);
    }
}

TEST_P(DateTimesZones, Time64TCoversYears1To9999AndRefusesOverflow)
{
    EXPECT_EQ(Time64TText(0), "01/01/1970 00:00:00");
    EXPECT_EQ(Time64TText(-1), "12/31/1969 23:59:59");
    EXPECT_EQ(Time64TText(253402300799LL), "12/31/9999 23:59:59");
    EXPECT_EQ(Time64TText(253402300800LL), "");
    EXPECT_EQ(Time64TText(-62135596800LL), "01/01/0001 00:00:00");
    EXPECT_EQ(Time64TText(-62135596801LL), "");
    EXPECT_EQ(Time64TText(std::numeric_limits<Rint64>::max()), "");
    EXPECT_EQ(Time64TText(std::numeric_limits<Rint64>::min()), "");
    EXPECT_FALSE(R_Time64TToQDateTime(std::numeric_limits<Rint64>::max() / 999).isValid());

    Rint64 value = 0;
    EXPECT_EQ(R_StringToTime64T("12/31/1969 23:59:59", &value), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(R_StringToTime64T("01/01/0001 00:00:00", &value), 0);
    EXPECT_EQ(value, -62135596800LL);
    EXPECT_EQ(R_StringToTime64T("not a date", &value), -1);
}

TEST_P(DateTimesZones, WallClockTypesKeepTheirFieldsThroughQt)
{
    // Local midnight at the start of Sao Paulo's 2018 summer time does not exist; the fields must survive anyway.
    const QDateTime gap = R_FileTimeToQDateTime(R_Int64ToFileTime(131857632000000000LL), 0);
    EXPECT_TRUE(gap.isValid());
    EXPECT_EQ(gap.date(), QDate(2018, 11, 4));
    EXPECT_EQ(gap.time(), QTime(0, 0));
    const QDateTime dosGap = R_DosDateToQDateTime(0x4D64);
    EXPECT_TRUE(dosGap.isValid());
    EXPECT_EQ(dosGap.date(), QDate(2018, 11, 4));

    const QDateTime local = R_FileTimeToQDateTime(R_Int64ToFileTime(kFileTime1970 + 15), 0);
    const QDateTime utc = R_FileTimeToQDateTime(R_Int64ToFileTime(kFileTime1970 + 15), 1);
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local.date(), utc.date());
    EXPECT_EQ(local.time(), utc.time());

    // Through Qt and back: the wall-clock fields, not the instant, are what is kept.
    for (Rint64 value : {Rint64(0), kFileTime1970 + 12345670000LL, 131857632000000000LL, kLastFileTime}) {
        R_FILETIME back{};
        ASSERT_EQ(R_QDateTimeToFileTime(R_FileTimeToQDateTime(R_Int64ToFileTime(value), 0), &back), 0);
        EXPECT_EQ(R_FileTimeToInt64(back), value);
    }
    for (double value : {0.0, 1.5, 43408.25, 2958465.5}) {
        double back = -1;
        ASSERT_EQ(R_QDateTimeToOleTime(R_OleTimeToQDateTime(value), &back), 0);
        EXPECT_DOUBLE_EQ(back, value);
    }
}

class DateTimesDefaults : public testing::Test
{
protected:
    DateEnvironment fEnvironment{"Europe/Berlin"};
};

TEST_F(DateTimesDefaults, MasksComeFromTheSettingsAndNamesAreEnglish)
{
    gSettings->dateFormat = QStringLiteral("yyyy-MM-dd");
    gSettings->timeFormat = QStringLiteral("HH:mm");
    EXPECT_EQ(Text(R_DosDateToString, 0x5821), "2024-01-01");
    EXPECT_EQ(Text(R_DosTimeToString, 0xBF7D), "23:59");
    EXPECT_EQ(FileTimeText(kFileTime1970), "1970-01-01 00:00");
    Rint64 fileTime = 0;
    EXPECT_EQ(R_StringToFileTime("1970-01-01 00:00", &fileTime), 0);
    EXPECT_EQ(fileTime, kFileTime1970);
    quint16 dosDate = 0;
    EXPECT_EQ(R_StringToDosDate("2024-01-01", &dosDate), 0);
    EXPECT_EQ(dosDate, 0x5821);
    EXPECT_EQ(R_StringToDosDate("01/01/2024", &dosDate), -1);

    // A mask given by the caller wins over the settings; month and day names stay English under a German locale.
    EXPECT_EQ(Text(R_DosDateToString, 0x5821, "dddd, d MMMM yyyy"), "Monday, 1 January 2024");
    EXPECT_EQ(FileTimeText(kFileTime1970, "d MMM yy h:mm AP"), "1 Jan 70 12:00 AM");
    EXPECT_EQ(R_StringToDosDate("Mon, 1 Jan 2024", &dosDate, "ddd, d MMM yyyy"), 0);
    EXPECT_EQ(dosDate, 0x5821);
    EXPECT_EQ(R_StringToDosDate("Mo., 1 Jan. 2024", &dosDate, "ddd, d MMM yyyy"), -1);
}

TEST_F(DateTimesDefaults, MaskWithItsOwnZoneField)
{
    quint32 timeT = 0;
    EXPECT_EQ(R_StringToTimeT("01/01/1970 00:00:10 UTC", &timeT, "MM/dd/yyyy hh:mm:ss t"), 0);
    EXPECT_EQ(timeT, 10u);
    // A quote left open keeps the literal text; the parse still succeeds without an added zone field.
    EXPECT_EQ(R_StringToTimeT("01/01/1970 00:00:10 at", &timeT, "MM/dd/yyyy hh:mm:ss 'at"), 0);
    EXPECT_EQ(timeT, 10u);
    char buffer[kDateTextSize];
    R_TimeTToString(buffer, 10, "hh:mm:ss t");
    EXPECT_STREQ(buffer, "00:00:10 UTC");
}

TEST_F(DateTimesDefaults, LongTextIsCutWithinTheBuffer)
{
    std::string mask;
    for (int i = 0; i < 100; ++i)
        mask += "yyyy";
    EXPECT_EQ(FileTimeText(kFileTime1970, mask.c_str()).size(), std::size_t(kDateTextSize - 1));

    // Two-byte characters: the cut must not leave half of one behind.
    std::string wide = "'";
    for (int i = 0; i < 200; ++i)
        wide += "\xC3\xA9";
    wide += "'";
    const std::string text = FileTimeText(kFileTime1970, wide.c_str());
    EXPECT_EQ(text.size(), std::size_t(kDateTextSize - 2));
    EXPECT_TRUE(QString::fromUtf8(text.c_str()).toUtf8() == QByteArray(text.c_str()));
}

TEST_F(DateTimesDefaults, QtValuesThatCannotBeEncoded)
{
    quint16 dos = 5;
    EXPECT_EQ(R_QDateTimeToDosDate(QDateTime(), &dos), -1);
    EXPECT_EQ(R_QTimeToDosTime(QTime(), &dos), -1);
    EXPECT_EQ(dos, 5);
    EXPECT_EQ(R_QDateTimeToDosDate(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)), &dos), 0);
    EXPECT_EQ(dos, 0x5821);
    EXPECT_EQ(R_QTimeToDosTime(QTime(23, 59, 59, 999), &dos), 0);
    EXPECT_EQ(dos, 0xBF7D);

    // Far future dates overflow a 64-bit FILETIME; they are refused, not wrapped.
    R_FILETIME fileTime{7, 7};
    EXPECT_EQ(R_QDateTimeToFileTime(QDateTime(QDate(30828, 9, 14), QTime(2, 48, 5), Qt::UTC), &fileTime), 0);
    EXPECT_EQ(R_FileTimeToInt64(fileTime), std::numeric_limits<Rint64>::max() - 4775807);
    EXPECT_EQ(R_QDateTimeToFileTime(QDateTime(QDate(30828, 9, 14), QTime(2, 48, 6), Qt::UTC), &fileTime), -1);
    EXPECT_EQ(R_QDateTimeToFileTime(QDateTime(QDate(100000, 1, 1), QTime(0, 0), Qt::UTC), &fileTime), -1);
    EXPECT_EQ(R_QDateTimeToFileTime(QDateTime(QDate(1600, 12, 31), QTime(0, 0), Qt::UTC), &fileTime), -1);
    EXPECT_EQ(R_QDateTimeToFileTime(QDateTime(), &fileTime), -1);

    double ole = 3;
    EXPECT_EQ(R_QDateTimeToOleTime(QDateTime(QDate(1899, 12, 29), QTime(12, 0), Qt::UTC), &ole), -1);
    EXPECT_EQ(R_QDateTimeToOleTime(QDateTime(), &ole), -1);
    EXPECT_EQ(ole, 3);

    quint32 timeT = 1;
    Rint64 time64T = 1;
    EXPECT_EQ(R_QDateTimeToTimeT(QDateTime(), &timeT), -1);
    EXPECT_EQ(R_QDateTimeToTime64T(QDateTime(), &time64T), -1);
    EXPECT_EQ(R_QDateTimeToTimeT(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC), &timeT), -1);
    EXPECT_EQ(timeT, 1u);
    // Toward zero, as the seconds of a negative count are cut.
    EXPECT_EQ(R_QDateTimeToTime64T(QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC), &time64T), 0);
    EXPECT_EQ(time64T, -1);

    EXPECT_FALSE(R_OleTimeToQDateTime(std::nan("")).isValid());
    EXPECT_FALSE(R_OleTimeToQDateTime(1e300).isValid());
}

TEST_F(DateTimesDefaults, ParsedDateTimesAreMarkedUtcWithTheFieldsAsWritten)
{
    QDateTime value;
    ASSERT_EQ(R_StringToQDateTime("03/31/2024 02:30:00", value), 0); // skipped in Berlin
    EXPECT_EQ(value.timeSpec(), Qt::UTC);
    EXPECT_EQ(value.date(), QDate(2024, 3, 31));
    EXPECT_EQ(value.time(), QTime(2, 30));
    EXPECT_EQ(R_StringToQDateTime(nullptr, value), -1);
    EXPECT_EQ(R_StringToQDateTime("31/03/2024 02:30:00", value), -1);
    EXPECT_EQ(value.date(), QDate(2024, 3, 31));

    QTime time;
    ASSERT_EQ(R_StringToQTime("5:07 PM", time, "h:mm AP"), 0);
    EXPECT_EQ(time, QTime(17, 7));
    EXPECT_EQ(R_StringToQTime("25:00:00", time), -1);
    EXPECT_EQ(time, QTime(17, 7));

    char buffer[kDateTextSize];
    R_QTimeToString(buffer, QTime());
    EXPECT_STREQ(buffer, "");
    R_QDateTimeToString(buffer, QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3), Qt::UTC), nullptr);
    EXPECT_STREQ(buffer, "02/29/2024 01:02:03");
}

} // namespace
