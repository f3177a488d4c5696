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
