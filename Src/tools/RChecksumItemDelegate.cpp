#include "RChecksumItemDelegate.h"

#include "RTableView.h"

RChecksumItemDelegate::RChecksumItemDelegate(RTableView* grid) : RTableViewDelegate(grid, grid) {}

void RChecksumItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (fView && fView->SelectsCells())
        RTableViewDelegate::drawFocus(painter, option, rect);
}
