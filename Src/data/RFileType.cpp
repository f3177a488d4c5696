// RFile's first-bytes type detection, unique ids of new files and status-bar texts.

#include "RFile.h"
#include "RUtilNumber.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

double Percent(int count, int n)
{
    return double(count) / double(n) * 100.0;
}

} // namespace

int RFile::AutoDetectFileType(int* endian, int* charSet)
{
    if (endian)
        *endian = -1;
    if (charSet)
        *charSet = -1;
    if (GetSize() <= 0)
        return -1;
    unsigned char buffer[1024];
    const int n = int(ReadBytes(0, sizeof(buffer), buffer, 1));
    if (n <= 0)
        return -1;

    int type = 1;
    int markupFrom = 0;
    if (n >= 3 && buffer[0] == 0xFF && buffer[1] == 0xFE) {
        if (endian)
            *endian = 0;
        if (charSet)
            *charSet = 4;
        type = 0;
        markupFrom = 2;
    } else if (n >= 3 && buffer[0] == 0xFE && buffer[1] == 0xFF) {
        if (endian)
            *endian = 1;
        if (charSet)
            *charSet = 4;
        type = 0;
        markupFrom = 2;
    } else if (n >= 4 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF) {
        if (charSet)
            *charSet = 20;
        type = 0;
        markupFrom = 3;
    } else {
        int printable[2] = {0, 0};
        int zeros[2] = {0, 0};
        int zeroCount = 0, lineEnds = 0, utf8 = 0, control = 0, high = 0;
        bool allValid = true;
        for (int i = 0; i < n;) {
            const unsigned char c = buffer[i];
            if ((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n') {
                ++printable[i & 1];
                if (c == '\r' || c == '\n')
                    ++lineEnds;
            } else if (c == 0) {
                ++zeroCount;
                ++zeros[i & 1];
            } else if ((c & 0xE0) == 0xC0 || (c & 0xF0) == 0xE0 || (c & 0xF8) == 0xF0) {
                const int follow = (c & 0xE0) == 0xC0 ? 1 : ((c & 0xF0) == 0xE0 ? 2 : 3);
                bool valid = true;
                for (int k = 1; k <= follow && i + k < n; ++k)
                    valid = valid && (buffer[i + k] & 0xC0) == 0x80;
                if (valid) {
                    const int length = std::min(follow + 1, n - i);
                    utf8 += length;
                    i += length;
                    continue;
                }
                ++high;
                allValid = false;
            } else if (c < 0x7F) {
                ++control;
            } else {
                ++high;
            }
            ++i;
        }
        const bool utf8Text = Percent(utf8, n) > 20.0 && allValid;
        if (zeros[1] < 2 && Percent(zeros[0], n) > 40.0 && Percent(printable[1], n) > 40.0) {
            if (endian)
                *endian = 1;
            if (charSet)
                *charSet = 4;
            type = 0;
        } else if (zeros[0] < 2 && Percent(zeros[1], n) > 40.0 && Percent(printable[0], n) > 40.0) {
            if (endian)
                *endian = 0;
            if (charSet)
                *charSet = 4;
            type = 0;
        } else if (zeroCount > 0) {
            type = 1;
        } else if (Percent(high, n) < 10.0 && Percent(control, n) < 1.0) {
            type = 0;
            if (utf8Text && charSet)
                *charSet = 20;
        } else if (Percent(lineEnds, n) > 0.5 && Percent(control, n) < 1.0 && utf8Text) {
            type = 0;
            if (charSet)
                *charSet = 20;
        } else {
            type = 1;
        }
    }

    if (markupFrom < n && buffer[markupFrom] == '<' && markupFrom + 1 < n && buffer[markupFrom + 1] != '<') {
        for (int i = markupFrom + 1; i < n && buffer[i] != '<'; ++i) {
            if (buffer[i] == '>') {
                type = 2;
                break;
            }
        }
    }
    return type;
}

void RFile::CreateUID()
{
    if (!fUniqueID)
        fUniqueID = std::make_unique<QUuid>();
    *fUniqueID = QUuid::createUuid();
}

void RFile::SetUID(const QUuid& uuid)
{
    if (!fUniqueID)
        fUniqueID = std::make_unique<QUuid>();
    *fUniqueID = uuid;
}

void RFile::ClearUID()
{
    fUniqueID.reset();
}

QString RFile::GetFilenameWithUID() const
{
    if (fNew && fUniqueID && !fUniqueID->isNull())
        return fName + QLatin1Char('|') + fUniqueID->toString(QUuid::WithBraces);
    return fName;
}

bool RFile::ContainsUID(const QString& text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 1 || !text.contains(QLatin1Char('{')) || !text.contains(QLatin1Char('}')))
        return false;
    if (text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('/')))
        return false;
    return !QUuid::fromString(QStringView(text).mid(bar + 1)).isNull();
}

QString RFile::ParseUID(const QString& text, QUuid* uuid)
{
    const qsizetype at = text.indexOf(QStringLiteral("|{"));
    if (at < 1 || !text.endsWith(QLatin1Char('}')))
        return text;
    if (uuid)
        *uuid = QUuid::fromString(QStringView(text).mid(at + 1));
    return text.left(at);
}

QString RFile::OpMessage(const char* name, Rint64 count, Rint64 lines)
{
    const QString label = name ? QString::fromUtf8(name) : QString();
    if (count == 0)
        return QString();
    if (count < 0)
        return QStringLiteral("Error on ") + label;
    QString bytes;
    if (count == 1)
        bytes = QStringLiteral("1 byte");
    else if (count <= 9)
        bytes = QString::asprintf("%lld bytes", (long long)count);
    else
        bytes = R_FormatHex("%lld [%llXh] bytes", (long long)count, (unsigned long long)count);
    QString text = name ? label + QStringLiteral(": ") : QString();
    if (lines != 0) {
        text += lines == 1 ? QStringLiteral("1 line") : QString::asprintf("%lld lines", (long long)lines);
        text += QStringLiteral(" (") + bytes + QLatin1Char(')');
    } else {
        text += bytes;
    }
    return text;
}

QString RFile::RangeMessage(const char* label, Rint64 start, Rint64 end)
{
    if (end > 9)
        return R_FormatHex("%s: %lld [%llXh] to %lld [%llXh]", label, (long long)start, (unsigned long long)start,
                           (long long)end, (unsigned long long)end);
    return QString::asprintf("%s: %lld to %lld", label, (long long)start, (long long)end);
}

QString RFile::CountMessage(Rint64 count)
{
    if (count <= 0)
        return QString();
    if (count <= 9)
        return QString::asprintf("%lld", (long long)count);
    return QString::asprintf("%lld [%llXh]", (long long)count, (unsigned long long)count);
}

QString RFile::DateToString(Rint64 milliseconds)
{
    if (milliseconds == 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc())
        .toLocalTime()
        .toString(QStringLiteral("MMMM d, yyyy 'at' h:mm AP"));
}
