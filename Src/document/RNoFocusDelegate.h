#pragma once

#include <QStyledItemDelegate>

// Paints items without the focus rectangle, so that a list of whole rows shows only its selection.
class RNoFocusDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RNoFocusDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
