// Going between byte positions and places on the screen, in hex and in text mode.

#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RListInt.h"

#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

Rint64 REditZyq::LineToPos(Rint64 line, int subline)
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetSubLineAddress(line, subline);
    return line * fBytesPerLine;
}

void REditZyq::GetLastLine(Rint64& line, int& subline)
{
    line = GetNumLines() - 1;
    subline = 0;
    if (fTextMode && fLinefeeds)
        subline = std::max(0, fLinefeeds->GetSubLineCount(line) - 1);
}

Rint64 REditZyq::GetLineWidth(Rint64 line, int* linefeedWidth)
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetLineWidth(line, linefeedWidth);
    if (linefeedWidth)
        *linefeedWidth = 0;
    const Rint64 start = line * fBytesPerLine;
    if (line == GetNumLines() - 1)
        return fDataSize - start;
    return fBytesPerLine;
}

Rint64 REditZyq::PosToStartOfLine(Rint64 pos)
{
    return LineToPos(PosToLine(pos));
}

Rint64 REditZyq::PosToEndOfLine(Rint64 pos)
{
    const Rint64 next = PosToLine(pos) + 1;
    if (next >= 0 && next < GetNumLines())
        return LineToPos(next);
    return fDataSize;
}

void REditZyq::SetTabSize(int columns)
{
    if (columns == fTabSize)
        return;
    fTabSize = columns;
    fTabWidth = int(columns * fHexDigitWidth);
    if (fTextMode) {
        if (fLinefeeds)
            fLinefeeds->InvalidateWordWrap();
        fLayoutDirty = 1;
        UpdateCursorAttributes(1);
        Repaint();
    }
}

int REditZyq::FetchRow(Rint64 line, int subline, Rint64& start, int& textWidth, int& linefeedWidth, bool skipBOM)
{
    if (!fLinefeeds)
        return 0;
    start = fLinefeeds->GetSubLineAddress(line, subline);
    if (start < 0)
        return 0;
    int lf = 0;
    Rint64 width = fLinefeeds->GetSubLineWidth(line, subline, &lf);
    if (width < 0)
        return 0;
    if (skipBOM && start == 0 && fBOMSize > 0) {
        start = fBOMSize;
        width = std::max<Rint64>(0, width - fBOMSize);
        lf = int(std::min<Rint64>(lf, width));
    }
    linefeedWidth = lf;
    textWidth = int(std::min<Rint64>(width - lf, INT_MAX / 4));
    const int fetch = textWidth + lf;
    CheckArraySizes(fetch + 4);
    if (fetch > 0)
        emit OnGetHexData(Ruint64(start), fetch, fRowData.get(), fRowFore.get(), fRowBack.get());
    return 1;
}

double REditZyq::SegmentAdvance(const QString& text, int from, int to) const
{
    const QString shown =
        const_cast<REditZyq*>(this)->ConvertToPrintableCharacterStr(text.constData() + from, to - from, 1);
    return QFontMetricsF(font()).horizontalAdvance(shown) - fTrailingSpace;
}

namespace {

// The row's text with grapheme segments: map gives each unit's first byte, ends each segment's end unit.
struct RowText
{
    QString text;
    std::vector<int> map;
    RListInt ends;
};

} // namespace

int REditZyq::TextPosToPoint(Rint64 pos, Rint64 line, int subline, double& x, int* column)
{
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!FetchRow(line, subline, start, width, lf))
        return 0;
    int col = fFixedPitch ? 0 : -1;
    const Rint64 n = std::min<Rint64>(width, pos - start);
    double at = fTextLeftMargin;
    if (n > 0) {
        RowText row;
        row.map.resize(size_t(n) * 2 + 2);
        row.text = ExtractLine(fRowData.get(), int(n), row.map.data(), nullptr, &row.ends, 0);
        int from = 0;
        for (int k = 0; k < row.ends.GetCount(); ++k) {
            const int to = row.ends.Get(k);
            if (row.map[size_t(from)] >= n)
                break;
            if (row.text[from] == QLatin1Char('\t')) {
                const double advance = fTabWidth > 0 ? fTabWidth - std::fmod(at - fTextLeftMargin, fTabWidth) : 0.0;
                at += advance;
                // Rounded: the tab width is truncated to whole pixels, so with a fractional character width a
                // truncated quotient would lose a column.
                if (col >= 0)
                    col += int(std::lround(advance / fCharWidth));
            } else {
                at += SegmentAdvance(row.text, from, to);
                if (col >= 0)
                    ++col;
            }
            from = to;
        }
    }
    x = at;
    if (column)
        *column = col;
    return 1;
}

int REditZyq::TextPointToPos(int x, Rint64 line, int subline, Rint64& pos, double* outX, int* rowEnd)
{
    if (line < 0) {
        line = 0;
        subline = 0;
    } else if (line >= GetNumLines()) {
        GetLastLine(line, subline);
        x = INT_MAX;
    }
    Rint64 start = 0;
    int width = 0, lf = 0;
    if (!FetchRow(line, subline, start, width, lf))
        return 0;
    RowText row;
    row.map.resize(size_t(width) * 2 + 2);
    row.text = ExtractLine(fRowData.get(), width, row.map.data(), nullptr, &row.ends, 0);
    double at = fTextLeftMargin;
    int from = 0;
    for (int k = 0; k < row.ends.GetCount(); ++k) {
        const int to = row.ends.Get(k);
        const double advance = row.text[from] == QLatin1Char('\t')
                                   ? (fTabWidth > 0 ? fTabWidth - std::fmod(at - fTextLeftMargin, fTabWidth) : 0.0)
                                   : SegmentAdvance(row.text, from, to);
        if (at + advance / 2 > x) {
            pos = start + row.map[size_t(from)];
            if (outX)
                *outX = at;
            if (rowEnd)
                *rowEnd = 0;
            return 1;
        }
        at += advance;
        from = to;
    }
    pos = start + width;
    if (outX)
        *outX = at;
    if (rowEnd)
        *rowEnd = lf == 0 ? 1 : 0;
    return 1;
}

int REditZyq::PosToLineCol(Rint64 pos, int preferPrevious, Rint64& line, int& subline, Rint64& column)
{
    if (!fTextMode || !fLinefeeds) {
        line = pos / fBytesPerLine;
        subline = 0;
        column = pos - line * fBytesPerLine;
        return 1;
    }
    Rint64 l = -1;
    int s = 0;
    if (fLinefeeds->GetSubLineNumber(pos, &l, &s) < 0 || l < 0)
        return 0;
    Rint64 start = fLinefeeds->GetSubLineAddress(l, s);
    if (preferPrevious && s > 0) {
        const Rint64 previous = fLinefeeds->GetSubLineAddress(l, s - 1);
        if (previous >= 0 && previous + fLinefeeds->GetSubLineWidth(l, s - 1, nullptr) == pos) {
            --s;
            start = previous;
        }
    }
    line = l;
    subline = s;
    column = pos - start;
    return 1;
}

int REditZyq::PosToPoint(Rint64 pos, int charIndex, int area, int& x, int& y)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (!PosToLineCol(pos, 0, line, subline, column))
        return -1;
    // Counting rows through the layout keeps wrapped rows above the position in the count.
    long long row = 0;
    const bool shown = LineToRow(line, subline, row);
    y = RowToPixel(int(std::clamp<Rint64>(row, -1, fNumRows + 1)));
    double px = 0.0;
    if (fTextMode) {
        if (!TextPosToPoint(pos, line, subline, px))
            return -1;
    } else {
        const int cpb = area == 0 ? fCharsPerByteLeft : fCharsPerByteRight;
        px = GetXPositions(area)[column] + charIndex * GetCharWidthForSize(cpb);
    }
    x = int(px + fAddressWidth - fScrollX);
    if (!shown || row < 0 || row > fNumRows || x < fAddressWidth)
        return 0;
    return x < width() ? 1 : 0;
}

double REditZyq::PosToColumn(Rint64 pos, int charIndex, int area)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (!fTextMode) {
        PosToLineCol(pos, 0, line, subline, column);
        return double(column);
    }
    (void)charIndex;
    (void)area;
    // Text area x is already in document coordinates: neither the address column nor the scroll is in it.
    double x = 0.0;
    if (!PosToLineCol(pos, 0, line, subline, column) || !TextPosToPoint(pos, line, subline, x))
        return 0.0;
    return x;
}

Rint64 REditZyq::ColumnToPos(Rint64 line, int subline, double x)
{
    if (!fTextMode)
        return line * fBytesPerLine + Rint64(x);
    Rint64 pos = 0;
    if (!TextPointToPos(int(x), line, subline, pos))
        return -1;
    return pos;
}

int REditZyq::PointToPos(int x, int y, Rint64& pos, int& charIndex, int& area, int* rowEnd)
{
    if (!fMouseDragging && (x < 0 || y < 0 || x > width() || y > height()))
        return 0;
    long long line = 0;
    int subline = 0;
    RowToLine(PixelToRow(y), line, subline);
    if (line < 0)
        return 0;
    if (rowEnd)
        *rowEnd = 0;
    charIndex = 0;
    area = 0;
    if (fTextMode) {
        if (!TextPointToPos(int(x + fScrollX - fAddressWidth), line, subline, pos, nullptr, rowEnd))
            return 0;
    } else if (x < fAddressWidth) {
        pos = line * fBytesPerLine;
    } else {
        const double xa = double(x + fScrollX - fAddressWidth);
        if (!HexPointToPos(xa, pos, charIndex, line, int(GetCharWidthForSize(fCharsPerByteLeft)), fXLeft.get(),
                           fCharsPerByteLeft)) {
            if (fTypeRight < 0 || !HexPointToPos(xa, pos, charIndex, line, int(GetCharWidthForSize(fCharsPerByteRight)),
                                                 fXRight.get(), fCharsPerByteRight))
                return 0;
            area = 1;
        }
    }
    if (pos < 0 || pos > fDataSize) {
        pos = std::clamp<Rint64>(pos, 0, fDataSize);
        charIndex = 0;
    }
    charIndex = std::max(0, charIndex);
    return 1;
}

int REditZyq::HexPointToPos(double x, Rint64& pos, int& charIndex, Rint64 line, int digitWidth, const double* xs,
                            int charsPerByte)
{
    for (int i = 0; i < fBytesPerLine; ++i) {
        if (xs[i + 1] <= x)
            continue;
        pos = line * fBytesPerLine + i;
        charIndex = digitWidth > 0 ? int((x - xs[i]) / digitWidth) : 0;
        if (charIndex >= charsPerByte) {
            if (xs[i + 1] <= x + fSpaceWidth / 1.5) {
                ++pos;
                charIndex = 0;
            } else {
                charIndex = charsPerByte - 1;
            }
        }
        return 1;
    }
    return 0;
}
