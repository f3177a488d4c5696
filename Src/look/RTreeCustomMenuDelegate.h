#pragma once

#include <QStyledItemDelegate>

class RCustomMenuTree;

// Separator entries are drawn as a line in a low row.
class RTreeCustomMenuDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kSeparatorHeight = 5;

    explicit RTreeCustomMenuDelegate(RCustomMenuTree* tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
