#pragma once

#include "RTableViewDelegate.h"

// The breakpoints panel's cells: the grid's painting without a focus frame around the current row.
class RBreakpointItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    using RTableViewDelegate::RTableViewDelegate;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};
