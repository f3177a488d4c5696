#include "RHistogramItemDelegate.h"

#include "RTableView.h"

RHistogramItemDelegate::RHistogramItemDelegate(RTableView* grid) : RTableViewDelegate(grid, grid) {}

void RHistogramItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (fView && fView->SelectsCells())
        RTableViewDelegate::drawFocus(painter, option, rect);
}
