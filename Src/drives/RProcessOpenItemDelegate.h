#pragma once

#include <QItemDelegate>

// The open-process dialog's heap list: a square in the access colour before "Read" texts of the Flags column.
class RProcessOpenItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The theme slot of the square for a Flags text: 101 for "Read", 102 for other texts that begin with "Read",
    // else 0 (no square).
    static int SquareSlot(const QString& text);

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;

private:
    mutable int fColumn = -1;
};
