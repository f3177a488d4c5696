#pragma once

#include "RTableViewDelegate.h"

// The checksum grid's cells: the common painting, with the focus frame only while the grid selects cells.
class RChecksumItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    explicit RChecksumItemDelegate(RTableView* grid);

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};
