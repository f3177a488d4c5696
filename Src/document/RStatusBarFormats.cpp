// Number texts of the status bar's Position, Value and Size fields.

#include "FormEdit.h"
#include "RFile.h"
#include "RInterface.h"
#include "RSettings.h"
#include "RStatusBar.h"
#include "RUtilCore.h"
#include "RUtilNumber.h"

#include <QStringBuilder>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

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

// Writes the texts a cursor move refreshes without printf, which dominated the cost of a move: the output is that of
// R_SPrintfHex with "%lld" and "%llXh" (hex case and marker from the settings).
class NumberText
{
public:
    // Provided, so that NumberText() leaves the buffer as it is instead of clearing it first.
    NumberText() : fEnd(fText) {}

    NumberText& Decimal(long long value)
    {
        fEnd = std::to_chars(fEnd, Limit(), value).ptr;
        return *this;
    }
    NumberText& Hex(long long value)
    {
        const int marker = gSettings->hexDisplayFormat;
        if (marker == 1)
            Text("0x");
        char* digits = fEnd;
        fEnd = std::to_chars(fEnd, Limit(), static_cast<unsigned long long>(value), 16).ptr;
        if (!gSettings->lowercaseHex)
            std::transform(digits, fEnd, digits, [](char c) { return c >= 'a' ? char(c - 'a' + 'A') : c; });
        if (marker == 0)
            Text("h");
        return *this;
    }
    NumberText& Text(const char* text)
    {
        while (*text && fEnd < Limit())
            *fEnd++ = *text++;
        return *this;
    }
    // Copies the text to buffer, cut to its size as snprintf cuts; the length copied.
    int CopyTo(char* buffer, int bufferSize) const
    {
        const int n = std::min(int(fEnd - fText), bufferSize - 1);
        std::copy(fText, fText + n, buffer);
        buffer[n] = '\0';
        return n;
    }
    QString ToString() const { return QString::fromLatin1(fText, fEnd - fText); }

private:
    char* Limit() { return fText + sizeof fText; }

    char fText[96];
    char* fEnd;
};

// The Position text in lines (format 4); a line and column clear the prefix.
QString LinePositionText(TFormEdit* document, QString& prefix, bool selected, Rint64 position)
{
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

} // namespace

int RStatusBar::StatusValueToString(char* buffer, int bufferSize, Rint64 value, int format, int commas,
                                    Rint64 sectorSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    const long long v = value;
    // A damaged profile can hold a sector size below 1: write the plain number instead of dividing by it.
    if ((format == 5 || format == 6) && sectorSize < 1)
        format = format == 5 ? 0 : 1;
    switch (format) {
    case 0:
        return NumberText().Hex(v).CopyTo(buffer, bufferSize);
    case 1:
        if (!commas)
            return NumberText().Decimal(v).CopyTo(buffer, bufferSize);
        WriteCommaDecimal(buffer, bufferSize, value, "");
        break;
    case 2:
        if (commas) {
            char hex[64];
            NumberText().Text(" [").Hex(v).Text("]").CopyTo(hex, int(sizeof hex));
            WriteCommaDecimal(buffer, bufferSize, value, hex);
            break;
        }
        return NumberText().Decimal(v).Text(" [").Hex(v).Text("]").CopyTo(buffer, bufferSize);
    case 3:
        std::snprintf(buffer, size_t(bufferSize), "%lloo", v);
        break;
    case 4:
        return NumberText().Decimal(v + 1).CopyTo(buffer, bufferSize);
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
        return 0;
    }
    return int(strnlen(buffer, size_t(bufferSize)));
}

void RStatusBar::StatusValueToString(char* buffer, Rint64 value, int format, int commas)
{
    Rint64 sectorSize = 512;
    if (gEdit)
        sectorSize = gEdit->GetSectorSize();
    StatusValueToString(buffer, kTextBufferSize, value, format, commas, sectorSize);
}

int RStatusBar::WriteStatusByteText(char* buffer, int byte, int format, const char* lead)
{
    const int b = byte & 0xFF;
    // The lead goes into the same buffer: a cursor move makes one string, not two.
    NumberText text;
    text.Text(lead);
    switch (format) {
    case 0:
        text.Hex(b);
        break;
    case 1:
        text.Decimal(b);
        break;
    case 2:
        text.Decimal(b).Text(" ").Hex(b);
        break;
    case 10: {
        char bits[10];
        for (int i = 0; i < 8; ++i)
            bits[i] = (b & (0x80 >> i)) ? '1' : '0';
        bits[8] = 'b';
        bits[9] = '\0';
        text.Decimal(b).Text(" ").Hex(b).Text(" ").Text(bits);
        break;
    }
    default:
        break;
    }
    return text.CopyTo(buffer, kTextBufferSize);
}

QString RStatusBar::StatusByteText(int byte, int format, const char* lead)
{
    char text[kTextBufferSize];
    const int length = WriteStatusByteText(text, byte, format, lead);
    return length > 0 ? QString::fromLatin1(text, length) : QString();
}

int RStatusBar::WritePositionNumber(char* buffer, bool labelled)
{
    TFormEdit* document = gEdit;
    const RInterface* profile = document ? document->GetInterface() : nullptr;
    if (!profile)
        return 0;
    const int format = profile->fStatusPos;
    if (format == 4)
        return -1;
    const bool selected = document->GetSelSize() > 0;
    const Rint64 position = selected ? document->GetSelStart() : document->GetCursorPos();
    // The label and the number in one buffer: a cursor move makes one string, not three.
    const char* label = selected ? "Start: " : "Pos: ";
    const int lead = labelled ? int(std::strlen(label)) : 0;
    std::memcpy(buffer, label, size_t(lead));
    buffer[lead] = '\0';
    const int length =
        StatusValueToString(buffer + lead, kTextBufferSize - lead, document->LocalToVirtualAddress(position), format, 0,
                            document->GetSectorSize());
    return length > 0 ? lead + length : 0;
}

QString RStatusBar::GetStatusBarPositionText(QString& prefix, bool labelled)
{
    prefix.clear();
    TFormEdit* document = gEdit;
    if (!document || !document->GetInterface())
        return QString();
    const bool selected = document->GetSelSize() > 0;
    prefix = selected ? QStringLiteral("Start") : QStringLiteral("Pos");
    char buffer[kTextBufferSize];
    const int length = WritePositionNumber(buffer, labelled);
    if (length >= 0)
        return length > 0 ? QString::fromLatin1(buffer, length) : QString();
    const Rint64 position = selected ? document->GetSelStart() : document->GetCursorPos();
    const QString text = LinePositionText(document, prefix, selected, position);
    return labelled && !prefix.isEmpty() && !text.isEmpty() ? prefix % QLatin1String(": ") % text : text;
}

QString RStatusBar::GetStatusBarSizeText()
{
    TFormEdit* document = gEdit;
    if (!document || !document->GetInterface() || !document->GetFile())
        return QString();
    const long long size = document->GetFile()->GetSize();
    const RInterface* profile = document->GetInterface();
    if (profile->fStatusSize != 4) {
        char text[kTextBufferSize] = {};
        StatusValueToString(text, size, profile->fStatusSize, profile->fStatusSizeCommas);
        return QString::fromLatin1(text);
    }
    if (document->GetLinefeeds())
        return QStringLiteral("%1 lines").arg(static_cast<long long>(document->GetNumLines()));
    return QString::number(size);
}
