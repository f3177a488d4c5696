#include "REditBase.h"

#include "RLinefeeds.h"

#include <QFontMetrics>
#include <algorithm>

REditBase::REditBase(QWidget* parent) : QWidget(parent)
{
    fLayout.fRowHeight = std::max(1, QFontMetrics(font()).lineSpacing());
    fLayout.fNumRows = height() / fLayout.fRowHeight;
}

REditBase::~REditBase() = default;

void REditBase::SetTextMode(int mode)
{
    if (mode == fLayout.fTextMode)
        return;
    fLayout.fTextMode = mode;
    LayoutLines();
    update();
}

void REditBase::SetLinefeeds(RLinefeeds* index)
{
    if (index == fLayout.fLinefeeds)
        return;
    fLayout.fLinefeeds = index;
    if (fLayout.fTextMode)
        LayoutLines();
}

void REditBase::InvalidateRow(int row, int margin)
{
    const int top = RowToPixel(row) - margin;
    const int bottom = RowToPixel(row) + fLayout.fRowHeight + 2 * margin + 1;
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
    if (fLayout.fTextMode)
        LayoutLines();
    long long line1 = 0, line2 = 0, row1 = 0, row2 = 0;
    int sub1 = 0, sub2 = 0;
    PosToLineSubline(start, line1, sub1);
    PosToLineSubline(end, line2, sub2);
    LineToRow(line1, std::max(0, sub1), row1);
    LineToRow(line2, std::max(0, sub2), row2);
    if (row2 < 0 || row1 > fLayout.fNumRows)
        return;
    row1 = std::max<Rint64>(row1, 0);
    row2 = std::min<Rint64>(row2, fLayout.fNumRows + 1);
    update(QRect(QPoint(0, RowToPixel(int(row1))), QPoint(width(), RowToPixel(int(row2) + 1) + 1)));
    if (fRowFlags)
        for (Rint64 r = row1; r <= std::min<Rint64>(row2, fNumRowFlags - 1); ++r)
            fRowFlags[r] = 1;
}
