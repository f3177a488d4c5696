#include "REditBase.h"

#include "RLinefeeds.h"

#include <QFontMetrics>
#include <algorithm>

REditBase::REditBase(QWidget* parent) : QWidget(parent)
{
    fRowHeight = std::max(1, QFontMetrics(font()).lineSpacing());
    fNumRows = height() / fRowHeight;
}

REditBase::~REditBase() = default;

void REditBase::LayoutLines()
{
    if (!fTextMode || !fLinefeeds)
        return;
    if (!fRowLines) {
        fRowLines = std::make_unique<RListUInt64>();
        fRowSubLines = std::make_unique<RListUInt64>();
    }
    const int rows = int(fNumRows) + 1;
    fRowLines->SetCount(rows);
    fRowSubLines->SetCount(rows);
    Rint64 line = fTopLine;
    int subline = fTopSubLine;
    int count = std::max(1, fLinefeeds->GetSubLineCount(line));
    if (subline >= count) {
        subline = std::max(0, count - 1);
        fTopSubLine = subline;
    }
    for (int row = 0; row < rows; ++row) {
        fRowLines->Set(row, Ruint64(line));
        fRowSubLines->Set(row, Ruint64(subline));
        if (++subline >= count) {
            ++line;
            subline = 0;
            count = std::max(1, fLinefeeds->GetSubLineCount(line));
        }
    }
    fLayoutDirty = 0;
}

Rint64 REditBase::PosToLine(long long pos)
{
    if (fTextMode && fLinefeeds)
        return fLinefeeds->GetLineNumber(pos);
    return pos / std::max(1, fBytesPerLine);
}

void REditBase::PosToLineSubline(long long pos, long long& line, int& subline)
{
    if (fTextMode && fLinefeeds) {
        Rint64 l = -1;
        subline = 0;
        fLinefeeds->GetSubLineNumber(pos, &l, &subline);
        line = l;
        return;
    }
    line = pos / std::max(1, fBytesPerLine);
    subline = -1;
}

void REditBase::SetTextMode(int mode)
{
    if (mode == fTextMode)
        return;
    fTextMode = mode;
    LayoutLines();
    update();
}

void REditBase::SetLinefeeds(RLinefeeds* index)
{
    if (index == fLinefeeds)
        return;
    fLinefeeds = index;
    if (fTextMode)
        LayoutLines();
}

bool REditBase::LineToRow(long long line, int subline, long long& row)
{
    if (!fTextMode || !fLinefeeds) {
        row = line - fTopLine;
        return row >= 0 && row <= fNumRows;
    }
    if (fLayoutDirty)
        LayoutLines();
    const Rint64 last = fNumRows;
    const Rint64 maxSteps = 2 * fNumRows;
    Rint64 r = std::clamp<Rint64>(line - fTopLine, 0, last);
    Rint64 steps = 0;
    auto lineAt = [&](Rint64 i) { return Rint64(fRowLines->Get(int(i))); };
    auto subAt = [&](Rint64 i) { return int(fRowSubLines->Get(int(i))); };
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

void REditBase::RowToLine(int row, long long& line, int& subline)
{
    if (!fTextMode || !fLinefeeds) {
        line = fTopLine + row;
        subline = 0;
        return;
    }
    if (fLayoutDirty)
        LayoutLines();
    if (row >= 0 && row <= fNumRows) {
        line = Rint64(fRowLines->Get(row));
        subline = int(fRowSubLines->Get(row));
        return;
    }
    if (row >= -fNumRows && row <= 2 * fNumRows) {
        Rint64 l = 0;
        int s = 0;
        CalculateLineOffset(row, fTopLine, fTopSubLine, l, s);
        line = l;
        subline = s;
        return;
    }
    line = -1;
    subline = 0;
}

int REditBase::CalculateLineOffset(int n, long long line, int subline, long long& outLine, int& outSubline)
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

Rint64 REditBase::CalculateRowDistance(long long line1, int subline1, long long line2, int subline2, int limit)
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

void REditBase::InvalidateRow(int row, int margin)
{
    const int top = RowToPixel(row) - margin;
    const int bottom = RowToPixel(row) + fRowHeight + 2 * margin + 1;
    update(QRect(QPoint(0, top), QPoint(width(), bottom)));
    if (fRowFlags && row >= 0 && row < fNumRowFlags)
        fRowFlags[row] = 1;
}

void REditBase::InvalidateLine(long long line, int subline, int margin)
{
    long long row = 0;
    if (LineToRow(line, subline, row))
        InvalidateRow(int(row), margin);
}

void REditBase::InvalidateRange(long long start, long long end)
{
    if (start == end)
        return;
    if (fTextMode)
        LayoutLines();
    long long line1 = 0, line2 = 0, row1 = 0, row2 = 0;
    int sub1 = 0, sub2 = 0;
    PosToLineSubline(start, line1, sub1);
    PosToLineSubline(end, line2, sub2);
    LineToRow(line1, std::max(0, sub1), row1);
    LineToRow(line2, std::max(0, sub2), row2);
    if (row2 < 0 || row1 > fNumRows)
        return;
    row1 = std::max<Rint64>(row1, 0);
    row2 = std::min<Rint64>(row2, fNumRows + 1);
    update(QRect(QPoint(0, RowToPixel(int(row1))), QPoint(width(), RowToPixel(int(row2) + 1) + 1)));
    if (fRowFlags)
        for (Rint64 r = row1; r <= std::min<Rint64>(row2, fNumRowFlags - 1); ++r)
            fRowFlags[r] = 1;
}
