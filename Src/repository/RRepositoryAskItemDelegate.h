#pragma once

#include <QStyledItemDelegate>

// Draws the offer's entries without the selection colour (the check mark shows the choice) and with a light
// line above every entry but the first.
class RRepositoryAskItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
