#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the start page's repository list as plain items, showing the selection only while the list's
// window is the active one. Main thread only.
class RRepositoryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RRepositoryItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The option as paint draws it.
    QStyleOptionViewItem PrepareOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
