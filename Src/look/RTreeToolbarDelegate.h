#pragma once

#include <QStyledItemDelegate>

class RToolBarTree;

// Draws a layout's row: its name and the preview of its entries.
class RTreeToolbarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RTreeToolbarDelegate(RToolBarTree* tree);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    RToolBarTree* fTree;
};
