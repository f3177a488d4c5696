#pragma once

#include <QStyledItemDelegate>

// Paints an item with its text elided in the middle (elideMiddle set) or at the right, so that long paths keep
// both their start and their file name.
class RCenterElideDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RCenterElideDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int elideMiddle = 0;
};
