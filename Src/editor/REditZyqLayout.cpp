// Horizontal and vertical layout of the editor: character widths, byte cells, bytes per line, the address column.

#include "RAddressMap.h"
#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RUtilNumber.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxBytesPerLine = 0x4000;
constexpr int kAddressTextSize = 64;

} // namespace

void REditZyq::ResizeColumns()
{
    const QFontMetricsF metrics(font());
    fTrailingSpace = 0.0;
    static const char kDigits[] = "0123456789ABCDEF";
    double width = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int i = 1; i < 16; ++i)
        width = std::max(width, metrics.horizontalAdvance(QLatin1Char(kDigits[i])));
    fLayout.fHexDigitWidth = width;
    fLayout.fSpaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    fLayout.fTabWidth = int(fTabSize * width);
    if (width < fMinCharWidth)
        width = fMinCharWidth;
    fLayout.fCharWidth = width;
    fLayout.fTextLeftMargin = fAddressFlat && fAddressHidden ? 0.0 : fLayout.fSpaceWidth;
    fLayout.fFixedPitch = 1;
    for (int i = 0; i < 16 && fLayout.fFixedPitch; ++i)
        if (metrics.horizontalAdvance(QLatin1Char(kDigits[i])) != fLayout.fCharWidth)
            fLayout.fFixedPitch = 0;
    if (fLayout.fHexDigitWidth != fLayout.fCharWidth || fLayout.fSpaceWidth != fLayout.fCharWidth)
        fLayout.fFixedPitch = 0;

    ResizeAddressColumn();

    const int end = fLayout.ResizeAreas();
    if (end != fLayout.fContentWidth) {
        fLayout.fContentWidth = end;
        ResizeControl();
    }
    UpdateScrollInfo();
    UpdateCursorAttributes(1);
}

void REditZyq::UpdateScrollInfo()
{
    fScrollReport = 1;
    emit OnScroll();
    fScrollReport = 0;
}

int REditZyq::ResizeArea(double x, int charsPerByte, double* xs)
{
    return fLayout.ResizeArea(x, charsPerByte, xs);
}

void REditZyq::ResizeControl()
{
    const bool wrapping = fLayout.fTextMode && fLayout.fLinefeeds && fLayout.fLinefeeds->fWordWrap;
    if (!fLayout.fTextMode && fAutoWidth)
        CalculateAutoWidth();
    fLayout.fRowHeight = std::max(1, QFontMetrics(font()).height() + fLineSpacing);
    fLayout.fNumRows = std::max(1, height() / fLayout.fRowHeight);
    if (fLayout.fTextMode) {
        fLayout.fLayoutDirty = 1;
        fLayout.fSpareWidth = 0;
        fLayout.fContentWidth = width() - fLayout.fAddressWidth;
    } else {
        SetNumLineStates(int(fLayout.fNumRows) + 2);
        fLayout.fLayoutDirty = 1;
        fLayout.fSpareWidth = std::max(0, width() - fLayout.fAddressWidth - fLayout.fContentWidth);
    }
    if (wrapping) {
        fScrollXMax = 0;
        fScrollX = 0;
    } else {
        fScrollXMax = CalculateScrollXMax();
        fScrollX = std::min(fScrollX, fScrollXMax);
    }
    UpdateScrollInfo();
    PublishVisibleRange();
    emit OnResize();
    if (wrapping) {
        LayoutLines();
        emit OnWrapWidthChanged();
    }
}

void REditZyq::CalculateAutoWidth()
{
    const double available = width() - fLayout.fAddressWidth;
    const double wL = GetCharWidthForSize(fLayout.fCharsPerByteLeft);
    const double wR = GetCharWidthForSize(fLayout.fCharsPerByteRight);
    const int cL = fLayout.fCharsPerByteLeft;
    const int cR = fLayout.fCharsPerByteRight;
    const int g = fLayout.fGroupBy;
    const double s = fLayout.fSpaceWidth;
    double factorLeft = 1.0, factorRight = 1.0;
    if (fLayout.fTypeLeft == 1 && fLayout.fBytesPerChar > 1) {
        factorLeft = 0.5;
        factorRight = fLayout.fTypeRight == 1 ? 0.5 : 1.0;
    } else if (fLayout.fTypeRight == 1 && fLayout.fBytesPerChar > 1) {
        factorRight = 0.5;
    }
    double used = 4 * s + fLayout.fSeparatorWidth;
    int count = 0;
    while (used < available) {
        if (g > 0) {
            used += factorLeft * wL * cL * g + (cL > 1 ? s : 0.0);
            count += g;
            used += factorRight * wR * cR * g + (cR > 1 ? s : 0.0);
        } else {
            count += 1;
            used += wL * cL + wR * cR;
        }
    }
    // SetDataWidth lays the columns out again, which may come back here.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    fScrollX = 0;
    SetDataWidth(g > 0 ? count - g : count - 1);
    busy = false;
}

void REditZyq::ReallocateTextBuffers(int capacity)
{
    fTextCapacity = capacity;
    fTextChars = std::make_unique<char[]>(size_t(capacity) + 1);
    fTextUnits = std::make_unique<char16_t[]>(size_t(capacity) + 1);
    fTextInts = std::make_unique<int[]>(size_t(capacity) + 1);
}

void REditZyq::SetDataWidth(int width)
{
    if (fLayout.fBytesPerChar == 2 && (fLayout.fTypeLeft == 1 || fLayout.fTypeRight == 1) && (width & 1))
        width += fLayout.fGroupBy;
    if (width == fLayout.fBytesPerLine || width <= 0 || width > kMaxBytesPerLine || fLayout.fTextMode)
        return;
    Rint64 topLine = 0;
    int topSub = 0;
    GetScrollYTarget(topLine, topSub);
    const Rint64 topByte = topLine * fLayout.fBytesPerLine;
    if (fTextCapacity < 10 * width)
        ReallocateTextBuffers(10 * width);
    fLayout.SetBytesPerLine(width);
    Repaint();
    if (fLayout.fGroupBy > 0 && width % fLayout.fGroupBy != 0) {
        int g = fLayout.fGroupBy - 1;
        while (g > 1 && width % g != 0)
            --g;
        fLayout.fGroupBy = g;
    }
    if (fRowCapacity < width) {
        fRowCapacity = width;
        AllocateArrays();
    }
    ResizeColumns();
    if (fAnimating)
        AnimatedScrollY(topByte / width, 0, 0, 0);
    else
        SetScrollY(topByte / width, 0, 0, 0, 0);
    fLayout.fLayoutDirty = 1;
}

void REditZyq::SetGroupBy(int group)
{
    if (group == fLayout.fGroupBy || unsigned(group) > unsigned(kMaxBytesPerLine))
        return;
    fLayout.fGroupBy = group;
    if (group > 0 && fLayout.fBytesPerLine % group != 0) {
        fLayout.fBytesPerLine = (fLayout.fBytesPerLine / group + 1) * group;
        if (fLayout.fBytesPerLine > kMaxBytesPerLine) {
            fLayout.fBytesPerLine = kMaxBytesPerLine;
            fLayout.fGroupBy = 4;
        }
        fLayout.fNumHexLines = (fLayout.fDataSize + fLayout.fBytesPerLine - 1) / fLayout.fBytesPerLine;
    }
    CheckArraySizes(fLayout.fBytesPerLine);
    ResizeColumns();
    Repaint();
}

void REditZyq::LinesCounted()
{
    fWidestLine = 0;
    ResizeControl();
    Repaint();
}

void REditZyq::SetAutoWidth(bool on)
{
    if (fAutoWidth == on)
        return;
    fAutoWidth = on;
    if (on)
        CalculateAutoWidth();
}

void REditZyq::SetEditorFont(QFont* newFont)
{
    if (!newFont || font() == *newFont)
        return;
    QWidget::setFont(*newFont);
    fWidestLine = 0;
    fMinCharWidth = 0.0;
    fWidestChar = 0.0;
    fLayout.fRowHeight = std::max(1, QFontMetrics(font()).height() + fLineSpacing);
    fLayout.fNumRows = height() / fLayout.fRowHeight;
    if (!fLayout.fTextMode)
        SetNumLineStates(int(fLayout.fNumRows) + 2);
    if (fLayout.fLinefeeds) {
        fLayout.fLinefeeds->InvalidateWordWrap();
        fLayout.fLayoutDirty = 1;
    }
    ResizeColumns();
    ClearPrivateCharPrintableTable();
    UpdateCursorAttributes(1);
    Repaint();
}

void REditZyq::SetMinCharWidth(double width)
{
    if (width == fMinCharWidth)
        return;
    fMinCharWidth = fAutoResizeCharArea ? width : fLayout.fCharWidth;
    if (fMinCharWidth != fLayout.fCharWidth) {
        ResizeColumns();
        Repaint();
    }
}

void REditZyq::SetAutoResizeCharArea(int on)
{
    if (fAutoResizeCharArea == on)
        return;
    fAutoResizeCharArea = on;
    SetMinCharWidth(0.0);
}

void REditZyq::SetTypeLeft(int type)
{
    if (fLayout.fTypeLeft == type)
        return;
    fLayout.fTypeLeft = type;
    fLayout.fCharsPerByteLeft = TypeToSize(type);
    ResizeColumns();
    if (fCursorArea == 0 && fCursorSubPos >= fLayout.fCharsPerByteLeft)
        SetCursor(fCursorPos, 0, fCursorRowEnd, 0, 0, 1);
    Repaint();
}

void REditZyq::SetTypeRight(int type)
{
    if (fLayout.fTypeRight == type)
        return;
    fLayout.fTypeRight = type;
    fLayout.fCharsPerByteRight = TypeToSize(type);
    ResizeColumns();
    if (fCursorArea == 1) {
        if (fCursorSubPos >= fLayout.fCharsPerByteRight)
            SetCursor(fCursorPos, 0, fCursorRowEnd, 1, 0, 1);
        if (type == -1)
            SetCursor(fCursorPos, 0, fCursorRowEnd, 0, 0, 1);
    }
    Repaint();
}

void REditZyq::SetDataSize(long long size, int quiet)
{
    if (size == fLayout.fDataSize)
        return;
    fLayout.SetDataSize(size);
    if (fCursorPos >= size)
        SetCursor(size, fCursorSubPos, fCursorRowEnd, fCursorArea, 0, 1);
    if (fSelStart + fSelSize > size)
        SetSelection(fSelStart, fSelSize, 0, HasColumnSelection() ? 2 : -1, fColumnLeft, fColumnLeft + fColumnWidth);
    PublishVisibleRange();
    UpdateHighlightVariable(1, 0);
    // Only a size that crosses a digit boundary of the widest address changes the column.
    if (!fAddressHidden) {
        int digits = 0;
        if (MeasureAddressText(digits) != fAddressTextLength || digits != fCurHexDigits)
            ResizeAddressColumn();
    }
    if (quiet)
        return;
    Repaint();
    const Rint64 lines = GetNumLines();
    if (fLayout.fTopLine > lines)
        SetScrollY(lines, 0, 1, 0, 0);
    else
        UpdateScrollInfo();
}

void REditZyq::AllocateArrays()
{
    const size_t n = size_t(fRowCapacity);
    fRowData = std::make_unique<unsigned char[]>(n);
    fRowFore = std::make_unique<RColor[]>(n);
    fRowBack = std::make_unique<RColor[]>(n);
    fLayout.ReserveCells(fRowCapacity);
}

void REditZyq::CheckArraySizes(int n)
{
    if (fRowCapacity < n) {
        fRowCapacity = n;
        AllocateArrays();
    }
    if (fTextCapacity < n)
        ReallocateTextBuffers(n);
}

int REditZyq::MeasureAddressText(int& hexDigits)
{
    const int savedDigits = fCurHexDigits;
    fCurHexDigits = fMinHexDigits;
    Rint64 top = fLayout.fTopLine;
    if (fScrollFriend)
        top = std::max(top, fScrollFriend->GetTopLine());
    // In hex mode the row after the last full one is painted too (the cursor may stand at the end of the data), so
    // the widest address is that of the row holding the data size.
    const Rint64 last = fLayout.fTextMode ? std::max<Rint64>(0, GetNumLines() - 1)
                                          : fLayout.fDataSize / std::max(1, fLayout.fBytesPerLine);
    const Rint64 line = std::max<Rint64>(0, std::min(top + fLayout.fNumRows + 1, last));
    char text[kAddressTextSize];
    AddressToString(line, -1, text);
    int length = int(std::strlen(text));
    if (!fLayout.fTextMode && !fMinimizeDigits) {
        const int digits = AddressToString(last, -1, text);
        if (digits > fCurHexDigits)
            fCurHexDigits = digits;
        length = std::max(length, int(std::strlen(text)));
    }
    hexDigits = fCurHexDigits;
    fCurHexDigits = savedDigits;
    return length;
}

void REditZyq::ResizeAddressColumn()
{
    int width;
    if (fAddressHidden) {
        fCurHexDigits = fMinHexDigits;
        fAddressTextLength = 0;
        const QFontMetricsF metrics(font());
        const double symbol = metrics.horizontalAdvance(QChar(char16_t(fWhitespaceSymbols[9] & 0xFFFF)));
        width = std::max(int(fLayout.fHexDigitWidth), int(symbol)) + (fCanHaveBreakpoints ? 2 : 0);
    } else {
        int digits = 0;
        fAddressTextLength = MeasureAddressText(digits);
        fCurHexDigits = digits;
        width = int(fAddressTextLength * fLayout.fHexDigitWidth + 5) + (fAddressType == 4 ? 2 : 0);
    }
    if (width != fLayout.fAddressWidth) {
        fLayout.fAddressWidth = width;
        ResizeControl();
        Repaint();
    }
}

namespace {

// The hex digits of value padded to minDigits, with a colon before every further group of four when asked.
// Returns the digit count before padding.
int FormatHexDigits(long long value, int minDigits, bool colons, char* out, int outSize)
{
    char digits[40];
    const int count = std::max(0, R_SPrintfHex(digits, sizeof digits, "%llX", value));
    char padded[40];
    const int pad = std::max(0, std::min(minDigits, 32) - count);
    std::memset(padded, '0', size_t(pad));
    std::memcpy(padded + pad, digits, size_t(count) + 1);
    const int n = pad + count;
    int k = 0;
    for (int i = 0; i < n && k < outSize - 2; ++i) {
        out[k++] = padded[i];
        const int right = n - 1 - i;
        if (colons && right > 0 && right % 4 == 0)
            out[k++] = ':';
    }
    out[k] = 0;
    return count;
}

void Append(char* text, const char* what)
{
    const size_t used = std::strlen(text);
    std::snprintf(text + used, kAddressTextSize - used, "%s", what);
}

} // namespace

int REditZyq::HexAddressToString(long long pos, char* text)
{
    const int digits = FormatHexDigits(pos, fCurHexDigits, fColonInAddress != 0, text, kAddressTextSize);
    if (fTypeSpecifiers)
        R_AddHexDisplayFormat(text, kAddressTextSize, fOptions.fHexDisplayFormat);
    const char trailing[2] = {fColonAfterAddress ? ':' : ' ', 0};
    Append(text, trailing);
    return digits;
}

int REditZyq::AddressToString(long long line, long long pos, char* text)
{
    const char trailing = fColonAfterAddress ? ':' : ' ';
    text[0] = 0;
    if (fAddressType == 4) {
        if (line == -1)
            line = PosToLine(pos);
        std::snprintf(text, kAddressTextSize, "%s%*lld", fSpaceBeforeAddresses ? " " : "", fMinTextDigits, line + 1);
        return 0;
    }
    if (pos == -1)
        pos = LineToPos(line);
    if (fAddressMap)
        pos = fAddressMap->LocalToVirtualAddress(pos);
    // The hex part of the sector and short types: padded, with colons, "0x" in front for that format only.
    auto hexPart = [&](long long value) {
        const bool prefix = fTypeSpecifiers && fOptions.fHexDisplayFormat == 1;
        const int digits =
            FormatHexDigits(value, fCurHexDigits, fColonInAddress != 0, text + (prefix ? 2 : 0), kAddressTextSize - 2);
        if (prefix)
            std::memcpy(text, "0x", 2);
        return digits;
    };
    const char* mark = fTypeSpecifiers ? "h" : "";
    switch (fAddressType) {
    case 0:
        return HexAddressToString(pos, text);
    case 1:
        std::snprintf(text, kAddressTextSize, "%*lld%c", fMinHexDigits, pos, trailing);
        return 0;
    case 3:
        std::snprintf(text, kAddressTextSize, "%*llo%s%c", fMinHexDigits, pos, fTypeSpecifiers ? "o" : "", trailing);
        return 0;
    case 5:
    case 6: {
        const long long offset = fSectorLinesOffset;
        const long long size = fSectorLinesSize;
        if (pos < offset || size <= 0)
            return 0;
        const long long sector = (pos - offset) / size;
        const long long rest = pos - offset - sector * size;
        if (fAddressType == 6) {
            const int width = size < 100 ? 2 : size < 1000 ? 3 : 4;
            std::snprintf(text, kAddressTextSize, "%*lld|%0*d%c", fMinHexDigits, sector, width, int(rest), trailing);
            return 0;
        }
        const int digits = hexPart(sector);
        const int width = size < 256 ? 2 : size < 4096 ? 3 : 4;
        char tail[24];
        R_SPrintfHex(tail, sizeof tail, "|%0*X", width, unsigned(rest));
        Append(text, tail);
        Append(text, mark);
        const char t[2] = {trailing, 0};
        Append(text, t);
        return digits;
    }
    case 7:
        std::snprintf(text, kAddressTextSize, " ");
        return 0;
    case 8: {
        const int digits = hexPart(pos / 2);
        Append(text, "w");
        Append(text, mark);
        const char t[2] = {trailing, 0};
        Append(text, t);
        return digits;
    }
    case 9:
        std::snprintf(text, kAddressTextSize, "%*lldw%c", fMinHexDigits, pos / 2, trailing);
        return 0;
    default:
        return 0;
    }
}
