#pragma once

#include "RTableViewDelegate.h"

// The histogram grid's cells: the common painting, with the focus frame only while the grid selects cells.
class RHistogramItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    explicit RHistogramItemDelegate(RTableView* grid);

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};
