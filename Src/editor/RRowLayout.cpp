#include "RRowLayout.h"

#include "RLinefeeds.h"
#include "RRowSource.h"

#include <algorithm>
#include <climits>
#include <cmath>

int RRowLayout::TypeToSize(int type)
{
    switch (type) {
    case 0: // hex
        return 2;
    case 1: // character
        return 1;
    case 2: // octal
    case 4: // decimal
        return 3;
    case 3: // binary
        return 8;
    default:
        return 0;
    }
}

void RRowLayout::SetDataSize(Rint64 size)
{
    fDataSize = size;
    fNumHexLines = (size + fBytesPerLine - 1) / std::max(1, fBytesPerLine);
}

void RRowLayout::SetBytesPerLine(int width)
{
    fBytesPerLine = std::max(1, width);
    fNumHexLines = (fDataSize + fBytesPerLine - 1) / fBytesPerLine;
    ReserveCells(fBytesPerLine);
}

void RRowLayout::SetAreaTypes(int left, int right)
{
    fTypeLeft = left;
    fTypeRight = right;
    fCharsPerByteLeft = TypeToSize(left);
    fCharsPerByteRight = TypeToSize(right);
}

void RRowLayout::LayoutLines()
{
    if (!fTextMode || !fLinefeeds)
        return;
    fLaidOutCount = fLinefeeds->GetCountVersion();
    const size_t rows = size_t(std::max<Rint64>(0, fNumRows)) + 1;
    fRowLines.resize(rows);
    fRowSubLines.resize(rows);
    Rint64 line = fTopLine;
    int subline = fTopSubLine;
    int count = std::max(1, fLinefeeds->GetSubLineCount(line));
    if (subline >= count) {
        subline = std::max(0, count - 1);
        fTopSubLine = subline;
    }
    for (size_t row = 0; row < rows; ++row) {
        fRowLines[row] = line;
        fRowSubLines[row] = subline;
        if (++subline >= count) {
            ++line;
            subline = 0;
            count = std::max(1, fLinefeeds->GetSubLineCount(line));
        }
    }
    fLayoutDirty = 0;
}

bool RRowLayout::LinesCountedSinceLayout() const
{
    return fTextMode && fLinefeeds && fLinefeeds->GetCountVersion() != fLaidOutCount;
}

bool RRowLayout::LineToRow(Rint64 line, int subline, Rint64& row)
{
    if (!fTextMode || !fLinefeeds) {
        row = line - fTopLine;
        return row >= 0 && row <= fNumRows;
    }
    // A row count changed without the dirty mark must not read past the tables.
    if (fLayoutDirty || Rint64(fRowLines.size()) != fNumRows + 1)
        LayoutLines();
    const Rint64 last = fNumRows;
    const Rint64 maxSteps = 2 * fNumRows;
    Rint64 r = std::clamp<Rint64>(line - fTopLine, 0, last);
    Rint64 steps = 0;
    auto lineAt = [&](Rint64 i) { return fRowLines[size_t(i)]; };
    auto subAt = [&](Rint64 i) { return fRowSubLines[size_t(i)]; };
    while (lineAt(r) != line) {
        r += lineAt(r) < line ? 1 : -1;
        if (r < 0 || r > last || ++steps > maxSteps) {
            row = r;
            return false;
        }
    }
    steps = 0;
    while (subAt(r) != subline) {
        r += subAt(r) < subline ? 1 : -1;
        if (r < 0 || r > last || ++steps > maxSteps || lineAt(r) != line) {
            row = r;
            return false;
        }
    }
    row = r;
    return true;
}

void RRowLayout::RowToLine(int row, Rint64& line, int& subline)
{
    if (!fTextMode || !fLinefeeds) {
        line = fTopLine + row;
        subline = 0;
        return;
    }
    if (fLayoutDirty || Rint64(fRowLines.size()) != fNumRows + 1)
        LayoutLines();
    if (row >= 0 && row <= fNumRows) {
        line = fRowLines[size_t(row)];
        subline = fRowSubLines[size_t(row)];
        return;
    }
    if (row >= -fNumRows && row <= 2 * fNumRows) {
        CalculateLineOffset(row, fTopLine, fTopSubLine, line, subline);
        return;
    }
    line = -1;
    subline = 0;
}

int RRowLayout::CalculateLineOffset(int n, Rint64 line, int subline, Rint64& outLine, int& outSubline)
{
    if (!fTextMode || !fLinefeeds) {
        outLine = line + n;
        outSubline = 0;
        return 0;
    }
    outLine = line;
    outSubline = subline;
    if (n > 0) {
        const Rint64 lines = fLinefeeds->GetNumLines();
        for (int i = 0; i < n; ++i) {
            if (outLine >= lines)
                return n - i;
            if (++outSubline >= std::max(1, fLinefeeds->GetSubLineCount(outLine))) {
                ++outLine;
                outSubline = 0;
            }
        }
        return 0;
    }
    int taken = 0;
    for (; taken < -n; ++taken) {
        if (outLine <= 0 && outSubline <= 0)
            break;
        if (--outSubline < 0) {
            --outLine;
            outSubline = std::max(0, fLinefeeds->GetSubLineCount(outLine) - 1);
        }
    }
    return n + taken;
}

Rint64 RRowLayout::CalculateRowDistance(Rint64 line1, int subline1, Rint64 line2, int subline2, int limit)
{
    if (!fTextMode || !fLinefeeds)
        return line2 - line1;
    if (limit <= 0)
        return 0;
    Rint64 count = 0;
    Rint64 line = line1;
    int sub = subline1;
    while (line < line2) {
        const int n = fLinefeeds->GetSubLineCount(line);
        count += n <= 0 ? 1 - sub : n - sub;
        ++line;
        sub = 0;
        if (count >= limit)
            return count;
    }
    while (line > line2) {
        count -= sub + 1;
        --line;
        sub = std::max(0, fLinefeeds->GetSubLineCount(line) - 1);
        if (count <= -limit)
            return count;
    }
    return count + subline2 - sub;
}

Rint64 RRowLayout::PosToLine(Rint64 pos)
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetLineNumber(pos);
    return pos / std::max(1, fBytesPerLine);
}

int RRowLayout::PosToLineSubline(Rint64 pos, Rint64& line, int& subline)
{
    if (fTextMode && fLinefeeds) {
        line = -1;
        subline = 0;
        return fLinefeeds->GetSubLineNumber(pos, &line, &subline) >= 0 && line >= 0 ? 1 : 0;
    }
    line = pos / std::max(1, fBytesPerLine);
    subline = -1;
    return 1;
}

Rint64 RRowLayout::LineToPos(Rint64 line)
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetLineAddress(line);
    return line * fBytesPerLine;
}

Rint64 RRowLayout::LineToPos(Rint64 line, int subline)
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetSubLineAddress(line, subline);
    return line * fBytesPerLine;
}

Rint64 RRowLayout::GetNumLines()
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetNumLines();
    return fNumHexLines;
}

void RRowLayout::GetLastLine(Rint64& line, int& subline)
{
    line = GetNumLines() - 1;
    subline = 0;
    if (fTextMode && fLinefeeds)
        subline = std::max(0, fLinefeeds->GetSubLineCount(line) - 1);
}

Rint64 RRowLayout::GetLineWidth(Rint64 line, int* linefeedWidth)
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

Rint64 RRowLayout::PosToStartOfLine(Rint64 pos)
{
    return LineToPos(PosToLine(pos));
}

Rint64 RRowLayout::PosToEndOfLine(Rint64 pos)
{
    const Rint64 next = PosToLine(pos) + 1;
    if (next >= 0 && next < GetNumLines())
        return LineToPos(next);
    return fDataSize;
}

int RRowLayout::PosToLineCol(Rint64 pos, int preferPrevious, Rint64& line, int& subline, Rint64& column)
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

int RRowLayout::GetSubLineCount(Rint64 line)
{
    if (!fTextMode || !fLinefeeds)
        return 1;
    return std::max(1, fLinefeeds->GetSubLineCount(line));
}

int RRowLayout::GetSubLine(Rint64 line, int subline, Rint64& start, Rint64& width, int& linefeedWidth)
{
    if (!fLinefeeds)
        return 0;
    start = fLinefeeds->GetSubLineAddress(line, subline);
    if (start < 0)
        return 0;
    linefeedWidth = 0;
    width = fLinefeeds->GetSubLineWidth(line, subline, &linefeedWidth);
    return width < 0 ? 0 : 1;
}

int RRowLayout::GetRowSpan(Rint64 line, int subline, bool skipBOM, Rint64& start, Rint64& textWidth, int& linefeedWidth)
{
    Rint64 width = 0;
    int lf = 0;
    if (!GetSubLine(line, subline, start, width, lf))
        return 0;
    if (skipBOM && start == 0 && fBOMSize > 0) {
        start = fBOMSize;
        width = std::max<Rint64>(0, width - fBOMSize);
        lf = int(std::min<Rint64>(lf, width));
    }
    linefeedWidth = lf;
    textWidth = width - lf;
    return 1;
}

int RRowLayout::ReadRow(Rint64 line, int subline, Rint64& start, int& textWidth, int& linefeedWidth, bool skipBOM)
{
    Rint64 width = 0;
    if (!fSource || !GetRowSpan(line, subline, skipBOM, start, width, linefeedWidth))
        return 0;
    textWidth = int(std::min<Rint64>(width, INT_MAX / 4));
    const int fetch = textWidth + linefeedWidth;
    if (fRowBytes.size() < size_t(fetch) + 4)
        fRowBytes.resize(size_t(fetch) + 4);
    if (fetch > 0)
        fSource->ReadRowBytes(start, fetch, fRowBytes.data());
    return 1;
}

int RRowLayout::ResizeArea(double x, int charsPerByte, double* xs) const
{
    if (charsPerByte == 0) {
        for (int i = 0; i <= fBytesPerLine; ++i)
            xs[i] = x;
        return int(x);
    }
    const double w = GetCharWidthForSize(charsPerByte);
    const double halfSpace = std::ceil(fSpaceWidth / 2.0);
    const bool numeric = charsPerByte >= 2;
    if (numeric)
        x += halfSpace;
    int counter = fGroupBy;
    for (int i = 0; i < fBytesPerLine; ++i) {
        xs[i] = x;
        if (numeric) {
            x += w * charsPerByte;
            if (counter == 1) {
                x += fSpaceWidth;
                counter = fGroupBy;
            } else {
                --counter;
            }
        } else if (!(fBytesPerChar == 2 && (i & 1))) {
            // The odd byte of a 2-byte character keeps an empty cell at the character's end.
            x += w;
        }
    }
    xs[fBytesPerLine] = x;
    if (numeric)
        x = x - fSpaceWidth + halfSpace;
    return int(x);
}

int RRowLayout::ResizeAreas()
{
    ReserveCells(fBytesPerLine);
    fLeftAreaWidth = ResizeArea(0.0, fCharsPerByteLeft, fXLeft.data());
    return ResizeArea(fLeftAreaWidth + fSeparatorWidth + 2 * fSeparatorSpacing, fCharsPerByteRight, fXRight.data());
}

void RRowLayout::ReserveCells(int capacity)
{
    const size_t n = size_t(std::max(0, capacity)) + 1;
    if (fXLeft.size() < n)
        fXLeft.resize(n);
    if (fXRight.size() < n)
        fXRight.resize(n);
}

QRect RRowLayout::CellRect(Rint64 pos, int area, Rint64 scrollX)
{
    if (fTextMode || (area == 1 && fTypeRight < 0) || pos < 0)
        return {};
    Rint64 line = 0, column = 0;
    int subline = 0;
    PosToLineCol(pos, 0, line, subline, column);
    const int cpb = area == 0 ? fCharsPerByteLeft : fCharsPerByteRight;
    const double* xs = GetXPositions(area);
    const double left = xs[column] + fAddressWidth - double(scrollX);
    const double right = left + cpb * GetCharWidthForSize(cpb);
    const int top = RowToPixel(int(line - fTopLine));
    return {QPoint(int(left), top), QPoint(int(std::ceil(right)) - 1, top + fRowHeight - 1)};
}

int RRowLayout::HexPointToPos(double x, Rint64& pos, int& charIndex, Rint64 line, int digitWidth, const double* xs,
                              int charsPerByte) const
{
    for (int i = 0; i < fBytesPerLine; ++i) {
        if (xs[i + 1] <= x)
            continue;
        pos = line * fBytesPerLine + i;
        charIndex = digitWidth > 0 ? int((x - xs[i]) / digitWidth) : 0;
        if (charIndex >= charsPerByte) {
            // A point in the gap right before a cell selects that cell.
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

int RRowLayout::PointToHexPos(QPoint point, Rint64 scrollX, Rint64& pos, int& charIndex, int& area)
{
    Rint64 line = 0;
    int subline = 0;
    RowToLine(PixelToRow(point.y()), line, subline);
    if (line < 0)
        return 0;
    charIndex = 0;
    area = 0;
    if (point.x() < fAddressWidth) {
        pos = line * fBytesPerLine;
    } else {
        const double xa = double(point.x() + scrollX - fAddressWidth);
        if (!HexPointToPos(xa, pos, charIndex, line, int(GetCharWidthForSize(fCharsPerByteLeft)), fXLeft.data(),
                           fCharsPerByteLeft)) {
            if (fTypeRight < 0 || !HexPointToPos(xa, pos, charIndex, line, int(GetCharWidthForSize(fCharsPerByteRight)),
                                                 fXRight.data(), fCharsPerByteRight))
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
