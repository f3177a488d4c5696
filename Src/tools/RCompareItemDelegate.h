#pragma once

#include "RTableViewDelegate.h"

class TFormOutputCompare;

// The compare grid's cells: the common painting, a swatch in the record kind's colour before the Result text, and
// the focus frame only while the grid selects cells.
class RCompareItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    RCompareItemDelegate(RTableView* grid, TFormOutputCompare* panel);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    TFormOutputCompare* fPanel;
    // The kind of the Result cell being painted, -1 for other cells.
    mutable int fKind = -1;
};
