#pragma once

#include <QStyledItemDelegate>

// Rows of the Functions panel's tree on the base colour of the palette, whatever the style would fill behind them.
class RFunctionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
