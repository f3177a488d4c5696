#include "RBuiltinText.h"
#include "RCompile.h"
#include "RList.h"
#include "RSettings.h"
#include "RVariable.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace rbuiltin;

namespace {

constexpr int kDosDate = 10;
constexpr int kDosTime = 11;
constexpr int kFileTime = 12;
constexpr int kOleTime = 13;
constexpr int kTimeT = 14;
constexpr int kTime64T = 16;
constexpr int kMaxDateText = 511;
constexpr Ruint64 kFileTimePerDay = 864000000000ull;
constexpr Ruint64 kLastFileTime = 2650467743990000000ull; // 9999-12-31 23:59:59
constexpr Rint64 kMsPerDay = 86400000;
const int kGuidOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

const char* DefaultFormat(int type)
{
    return type == kDosDate ? "MM/dd/yyyy" : type == kDosTime ? "hh:mm:ss" : "MM/dd/yyyy hh:mm:ss";
}

QDateTime Utc(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// The value as a date and time whose fields are shown as they stand; invalid outside the type's range.
QDateTime ValueToDateTime(const RVariant* value, int type)
{
    switch (type) {
    case kDosDate: {
        const unsigned v = value->data.us;
        return Utc(QDate(1980 + int(v >> 9), int((v >> 5) & 0xF), int(v & 0x1F)), QTime(0, 0));
    }
    case kFileTime: {
        const Ruint64 v = value->data.uq;
        if (v > kLastFileTime)
            return QDateTime();
        return Utc(QDate(1601, 1, 1).addDays(Rint64(v / kFileTimePerDay)), QTime(0, 0))
            .addMSecs(Rint64((v % kFileTimePerDay) / 10000));
    }
    case kOleTime: {
        const double v = value->data.d;
        if (!std::isfinite(v) || v < 0 || v > 1000000 || (v > 0 && v < 0.01))
            return QDateTime();
        const double days = std::floor(v);
        const Rint64 ms = Rint64(std::floor((v - days) * double(kMsPerDay) + 0.5));
        return Utc(QDate(1899, 12, 30).addDays(Rint64(days)), QTime(0, 0)).addMSecs(ms);
    }
    case kTimeT:
        return QDateTime::fromSecsSinceEpoch(Rint64(value->data.ui), Qt::UTC);
    default: {
        // Past these seconds the year leaves 0..9999 anyway, and Qt's millisecond count would overflow.
        const Rint64 v = value->data.q;
        if (v < -70000000000000LL || v > 70000000000000LL)
            return QDateTime();
        return QDateTime::fromSecsSinceEpoch(v, Qt::UTC);
    }
    }
}

// The fields as written, without a time zone: parsed as UTC, so that a local clock change (a time the local zone
// skips) cannot reject or move them. A format that names a zone of its own is parsed as it stands.
QDateTime ParseFields(const QString& text, const QString& format)
{
    const QDateTime utc = QDateTime::fromString(text + QStringLiteral(" Z"), format + QStringLiteral(" t"));
    if (utc.isValid())
        return utc;
    return QDateTime::fromString(text, format);
}

QByteArray CutText(const QString& text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() > kMaxDateText)
        bytes.truncate(kMaxDateText);
    return bytes;
}

} // namespace

RVariant RCompile::DateToString(_node* node, RList* args, int type)
{
    if (args->GetCount() == 1)
        args->Add(RVariant::CreateString(DefaultFormat(type)));
    CheckArguments(node, args, nullptr, 2, type, RVariant::kString, -1, -1, -1, 0);
    const QString format = Arg(args, 1)->ToQStringFromUTF8();
    QString text;
    if (type == kDosTime) {
        const unsigned v = Arg(args, 0)->data.us;
        const QTime time(int(v >> 11), int((v >> 5) & 0x3F), int(v & 0x1F) * 2);
        if (time.isValid())
            text = time.toString(format);
    } else {
        const QDateTime dateTime = ValueToDateTime(Arg(args, 0), type);
        if (dateTime.isValid() && dateTime.date().year() >= 0 && dateTime.date().year() <= 9999)
            text = dateTime.toString(format);
    }
    return MakeString(CutText(text));
}

RVariant RCompile::StringToDate(_node* node, RList* args, int type)
{
    if (args->GetCount() == 2)
        args->Add(RVariant::CreateString(DefaultFormat(type)));
    CheckArguments(node, args, nullptr, 3, RVariant::kString, kArgVariable | type, RVariant::kString, -1, -1, 0);
    const QString text = Arg(args, 0)->ToQStringFromUTF8();
    const QString format = Arg(args, 2)->ToQStringFromUTF8();
    RVariant* target = Arg(args, 1)->data.var->value;
    if (type == kDosTime) {
        const QTime time = QTime::fromString(text, format);
        if (!time.isValid())
            return RVariant(kInt, -1);
        target->CastQuad((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
        return RVariant(kInt, 0);
    }
    const QDateTime parsed = ParseFields(text, format);
    if (!parsed.isValid())
        return RVariant(kInt, -1);
    const QDate date = parsed.date();
    const Rint64 msOfDay = parsed.time().msecsSinceStartOfDay();
    switch (type) {
    case kDosDate:
        if (date.year() < 1980 || date.year() > 2107)
            return RVariant(kInt, -1);
        target->CastQuad(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
        break;
    case kFileTime: {
        const Rint64 days = QDate(1601, 1, 1).daysTo(date);
        if (days < 0)
            return RVariant(kInt, -1);
        target->CastUQuad(Ruint64(days * kMsPerDay + msOfDay) * 10000);
        break;
    }
    case kOleTime: {
        const Rint64 days = QDate(1899, 12, 30).daysTo(date);
        if (days < 0)
            return RVariant(kInt, -1);
        target->CastDouble(double(days) + double(msOfDay) / double(kMsPerDay));
        break;
    }
    case kTimeT: {
        const Rint64 seconds = Utc(date, parsed.time()).toSecsSinceEpoch();
        if (seconds == -1)
            return RVariant(kInt, -1);
        target->CastQuad(Rint64(quint32(seconds)));
        break;
    }
    default:
        target->CastQuad(Utc(date, parsed.time()).toMSecsSinceEpoch() / 1000);
        break;
    }
    return RVariant(kInt, 0);
}

// clang-format off
RVariant RCompile::DosDateToString(_node* node, RList* args) { return DateToString(node, args, kDosDate); }
RVariant RCompile::DosTimeToString(_node* node, RList* args) { return DateToString(node, args, kDosTime); }
RVariant RCompile::FileTimeToString(_node* node, RList* args) { return DateToString(node, args, kFileTime); }
RVariant RCompile::OleTimeToString(_node* node, RList* args) { return DateToString(node, args, kOleTime); }
RVariant RCompile::TimeTToString(_node* node, RList* args) { return DateToString(node, args, kTimeT); }
RVariant RCompile::Time64TToString(_node* node, RList* args) { return DateToString(node, args, kTime64T); }
RVariant RCompile::StringToDosDate(_node* node, RList* args) { return StringToDate(node, args, kDosDate); }
RVariant RCompile::StringToDosTime(_node* node, RList* args) { return StringToDate(node, args, kDosTime); }
RVariant RCompile::StringToFileTime(_node* node, RList* args) { return StringToDate(node, args, kFileTime); }
RVariant RCompile::StringToOleTime(_node* node, RList* args) { return StringToDate(node, args, kOleTime); }
RVariant RCompile::StringToTimeT(_node* node, RList* args) { return StringToDate(node, args, kTimeT); }
RVariant RCompile::StringToTime64T(_node* node, RList* args) { return StringToDate(node, args, kTime64T); }
RVariant RCompile::GetCurrentTime(_node* node, RList* args) { return CurrentDateTime(node, args, "hh:mm:ss"); }
RVariant RCompile::GetCurrentDate(_node* node, RList* args) { return CurrentDateTime(node, args, "MM/dd/yyyy"); }
RVariant RCompile::GetCurrentDateTime(_node* node, RList* args) { return CurrentDateTime(node, args, "MM/dd/yyyy hh:mm:ss"); }
// clang-format on

RVariant RCompile::CurrentDateTime(_node* node, RList* args, const char* defaultFormat)
{
    if (args->GetCount() == 0)
        args->Add(RVariant::CreateString(defaultFormat));
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    const QString format = Arg(args, 0)->ToQStringFromUTF8();
    if (format.isEmpty())
        return MakeString("", 0);
    return MakeString(QDateTime::currentDateTime().toString(format).toLocal8Bit());
}

RVariant RCompile::GetDefaultDateFormat(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return MakeString(gSettings->GetDefaultDateFormat().toUtf8());
}

RVariant RCompile::GetDefaultTimeFormat(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return MakeString(gSettings->GetDefaultTimeFormat().toUtf8());
}

RVariant RCompile::GetDefaultDateTimeFormat(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return MakeString(gSettings->GetDefaultDateTimeFormat().toUtf8());
}

RVariant RCompile::GUIDToString(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kUString, -1, -1, -1, -1, 0);
    const RVariant* guid = Arg(args, 0);
    if (guid->length < 16)
        return MakeString("", 0);
    const auto* b = static_cast<const unsigned char*>(guid->data.p);
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return MakeString(text, 38);
}

RVariant RCompile::StringToGUID(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kArgVariable | RVariant::kUString, -1, -1, -1, 0);
    RVariant* guid = Arg(args, 1)->data.var->value;
    if (guid->length < 16)
        return RVariant(kInt, -1);
    auto* bytes = static_cast<unsigned char*>(guid->data.p);
    std::fill_n(bytes, 16, 0);
    guid->ForgetTextEnd();
    const QByteArray text = TextBytes(*Arg(args, 0));
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    int count = 0;
    qsizetype i = 0;
    while (count < 16 && i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '-' || c == ' ' || c == '}') {
            ++i;
            continue;
        }
        const int high = hex(c);
        if (high < 0)
            return RVariant(kInt, -1);
        int byte = high;
        if (i + 1 < text.size()) {
            const int low = hex(text[i + 1]);
            if (low < 0)
                return RVariant(kInt, -1);
            byte = high * 16 + low;
        }
        bytes[kGuidOrder[count++]] = static_cast<unsigned char>(byte);
        i += 2;
    }
    return RVariant(kInt, count > 0 ? 0 : -1);
}
