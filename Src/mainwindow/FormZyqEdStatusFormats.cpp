// Number texts of the status bar's Position, Value and Size fields.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"

#include <cstdio>

namespace {

constexpr int kStatusBufferSize = 256;

// Offset digits follow the digits of the sector size itself, bounded to 2 to 4.
int OffsetDigits(Rint64 sectorSize, Rint64 twoDigitMax, Rint64 threeDigitMax)
{
    if (sectorSize <= twoDigitMax)
        return 2;
    if (sectorSize <= threeDigitMax)
        return 3;
    return 4;
}

void WriteCommaDecimal(char* buffer, int bufferSize, Rint64 value, const char* tail)
{
    const QByteArray digits = R_GetFileSizeCommaStr(value).toLatin1();
    std::snprintf(buffer, size_t(bufferSize), "%s%s", digits.constData(), tail);
}

} // namespace

void TFormZyqEd::StatusValueToString(char* buffer, int bufferSize, Rint64 value, int format, int commas,
                                     Rint64 sectorSize)
{
    if (!buffer || bufferSize <= 0)
        return;
    const long long v = value;
    // A damaged profile can hold a sector size below 1: write the plain number instead of dividing by it.
    if ((format == 5 || format == 6) && sectorSize < 1)
        format = format == 5 ? 0 : 1;
    switch (format) {
    case 0:
        R_SPrintfHex(buffer, bufferSize, "%llXh", v);
        break;
    case 1:
        if (commas)
            WriteCommaDecimal(buffer, bufferSize, value, "");
        else
            std::snprintf(buffer, size_t(bufferSize), "%lld", v);
        break;
    case 2:
        if (commas) {
            char hex[64];
            R_SPrintfHex(hex, int(sizeof hex), " [%llXh]", v);
            WriteCommaDecimal(buffer, bufferSize, value, hex);
        } else {
            R_SPrintfHex(buffer, bufferSize, "%lld [%llXh]", v, v);
        }
        break;
    case 3:
        std::snprintf(buffer, size_t(bufferSize), "%lloo", v);
        break;
    case 4:
        std::snprintf(buffer, size_t(bufferSize), "%lld", v + 1);
        break;
    case 5:
        R_SPrintfHex(buffer, bufferSize, "%llX|%0*llXh", v / sectorSize, OffsetDigits(sectorSize, 255, 4095),
                     static_cast<long long>(value % sectorSize));
        break;
    case 6:
        std::snprintf(buffer, size_t(bufferSize), "%lld|%0*lld", v / sectorSize, OffsetDigits(sectorSize, 99, 999),
                      static_cast<long long>(value % sectorSize));
        break;
    case 8:
        if (v % 2 != 0)
            R_SPrintfHex(buffer, bufferSize, "%llX.5wh", v / 2);
        else
            R_SPrintfHex(buffer, bufferSize, "%llXwh", v / 2);
        break;
    case 9:
        if (v % 2 != 0)
            std::snprintf(buffer, size_t(bufferSize), "%lld.5w", v / 2);
        else
            std::snprintf(buffer, size_t(bufferSize), "%lldw", v / 2);
        break;
    default:
        // 7 and unknown codes write nothing at all.
        break;
    }
}

void TFormZyqEd::StatusValueToString(char* buffer, Rint64 value, int format, int commas) const
{
    Rint64 sectorSize = 512;
    if (gEdit)
        sectorSize = gEdit->GetSectorSize();
    StatusValueToString(buffer, kStatusBufferSize, value, format, commas, sectorSize);
}

QString TFormZyqEd::StatusByteText(int byte, int format)
{
    const int b = byte & 0xFF;
    char text[64];
    switch (format) {
    case 0:
        R_SPrintfHex(text, int(sizeof text), "%Xh", unsigned(b));
        break;
    case 1:
        std::snprintf(text, sizeof text, "%d", b);
        break;
    case 2:
        R_SPrintfHex(text, int(sizeof text), "%d %Xh", b, unsigned(b));
        break;
    case 10: {
        char bits[9];
        for (int i = 0; i < 8; ++i)
            bits[i] = (b & (0x80 >> i)) ? '1' : '0';
        bits[8] = '\0';
        R_SPrintfHex(text, int(sizeof text), "%d %Xh %sb", b, unsigned(b), bits);
        break;
    }
    default:
        return QString();
    }
    return QString::fromLatin1(text);
}

QString TFormZyqEd::GetStatusBarPositionText(QString& prefix) const
{
    prefix.clear();
    TFormEdit* document = gEdit;
    if (!document || !document->GetInterface())
        return QString();
    const Rint64 selSize = document->GetSelSize();
    const bool selected = selSize > 0;
    prefix = selected ? QStringLiteral("Start") : QStringLiteral("Pos");
    const Rint64 position = selected ? document->GetSelStart() : document->GetCursorPos();
    const int format = document->GetInterface()->fStatusPos;
    if (format != 4) {
        char text[kStatusBufferSize] = {};
        StatusValueToString(text, document->LocalToVirtualAddress(position), format, 0);
        return QString::fromLatin1(text);
    }
    if (document->GetLinefeeds()) {
        if (selected)
            return QString::number(static_cast<long long>(document->PosToLine(position) + 1));
        prefix.clear();
        const long long line = document->GetCursorLine() + 1;
        const Rint64 column = document->GetCursorColumn();
        if (column < 0)
            return QStringLiteral("Line %1").arg(line);
        return QStringLiteral("Line %1, Col %2").arg(line).arg(static_cast<long long>(column + 1));
    }
    const long long address = document->LocalToVirtualAddress(position);
    return R_FormatHex("%lld [%llXh]", address, address);
}

QString TFormZyqEd::GetStatusBarSizeText() const
{
    TFormEdit* document = gEdit;
    if (!document || !document->GetInterface() || !document->GetFile())
        return QString();
    const long long size = document->GetFile()->GetSize();
    const RInterface* profile = document->GetInterface();
    if (profile->fStatusSize != 4) {
        char text[kStatusBufferSize] = {};
        StatusValueToString(text, size, profile->fStatusSize, profile->fStatusSizeCommas);
        return QString::fromLatin1(text);
    }
    if (document->GetLinefeeds())
        return QStringLiteral("%1 lines").arg(static_cast<long long>(document->GetNumLines()));
    return QString::number(size);
}
