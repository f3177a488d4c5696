#pragma once

#include "RTableViewDelegate.h"

class TFormOutputProcess;

// The process grid's cells: the plain item painting, an access square before the Flags text, and the focus frame
// only while the grid selects cells.
class RProcessItemDelegate : public RTableViewDelegate
{
    Q_OBJECT

public:
    RProcessItemDelegate(RTableView* grid, TFormOutputProcess* panel);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The slot of the square for heap flags: 102 for writeable, 101 for read-only, else 0.
    static int SquareSlot(int flags);

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
    TFormOutputProcess* fPanel;
    mutable QModelIndex fIndex;
};
