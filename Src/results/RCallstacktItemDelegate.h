#pragma once

#include "RTableViewDelegate.h"

// The call stack panel's cells: the grid's painting without a focus frame around the current row.
class RCallstacktItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    using RTableViewDelegate::RTableViewDelegate;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};
