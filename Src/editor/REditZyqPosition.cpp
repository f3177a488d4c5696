// Going between byte positions and places on the screen, in hex and in text mode.

#include "REditZyq.h"
#include "RLinefeeds.h"
#include "RListInt.h"

#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

void REditZyq::SetTabSize(int columns)
{
    if (columns == fTabSize)
        return;
    fTabSize = columns;
    fTabWidth = int(columns * fLayout.fHexDigitWidth);
    if (fLayout.fTextMode) {
        if (fLayout.fLinefeeds)
            fLayout.fLinefeeds->InvalidateWordWrap();
        fLayout.fLayoutDirty = 1;
        UpdateCursorAttributes(1);
        Repaint();
    }
}

int REditZyq::FetchRow(Rint64 line, int subline, Rint64& start, int& textWidth, int& linefeedWidth, bool skipBOM)
{
    if (!fLayout.fLinefeeds)
        return 0;
    start = fLayout.fLinefeeds->GetSubLineAddress(line, subline);
    if (start < 0)
        return 0;
    int lf = 0;
    Rint64 width = fLayout.fLinefeeds->GetSubLineWidth(line, subline, &lf);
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
                    col += int(std::lround(advance / fLayout.fCharWidth));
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

int REditZyq::PosToPoint(Rint64 pos, int charIndex, int area, int& x, int& y)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (!PosToLineCol(pos, 0, line, subline, column))
        return -1;
    // Counting rows through the layout keeps wrapped rows above the position in the count.
    long long row = 0;
    const bool shown = LineToRow(line, subline, row);
    y = RowToPixel(int(std::clamp<Rint64>(row, -1, fLayout.fNumRows + 1)));
    double px = 0.0;
    if (fLayout.fTextMode) {
        if (!TextPosToPoint(pos, line, subline, px))
            return -1;
    } else {
        const int cpb = area == 0 ? fLayout.fCharsPerByteLeft : fLayout.fCharsPerByteRight;
        px = GetXPositions(area)[column] + charIndex * GetCharWidthForSize(cpb);
    }
    x = int(px + fLayout.fAddressWidth - fScrollX);
    if (!shown || row < 0 || row > fLayout.fNumRows || x < fLayout.fAddressWidth)
        return 0;
    return x < width() ? 1 : 0;
}

double REditZyq::PosToColumn(Rint64 pos, int charIndex, int area)
{
    Rint64 line = 0, column = 0;
    int subline = 0;
    if (!fLayout.fTextMode) {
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
    if (!fLayout.fTextMode)
        return line * fLayout.fBytesPerLine + Rint64(x);
    Rint64 pos = 0;
    if (!TextPointToPos(int(x), line, subline, pos))
        return -1;
    return pos;
}

int REditZyq::PointToPos(int x, int y, Rint64& pos, int& charIndex, int& area, int* rowEnd)
{
    if (!fMouseDragging && (x < 0 || y < 0 || x > width() || y > height()))
        return 0;
    if (rowEnd)
        *rowEnd = 0;
    if (!fLayout.fTextMode)
        return fLayout.PointToHexPos(QPoint(x, y), fScrollX, pos, charIndex, area);
    long long line = 0;
    int subline = 0;
    RowToLine(PixelToRow(y), line, subline);
    if (line < 0)
        return 0;
    charIndex = 0;
    area = 0;
    if (!TextPointToPos(int(x + fScrollX - fLayout.fAddressWidth), line, subline, pos, nullptr, rowEnd))
        return 0;
    if (pos < 0 || pos > fLayout.fDataSize)
        pos = std::clamp<Rint64>(pos, 0, fLayout.fDataSize);
    return 1;
}
