#pragma once

#include <QItemDelegate>

class RTableView;

// Paints grid cells without icons; the background comes from the view's hovered-row highlight when it has one.
class RTableViewDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit RTableViewDelegate(RTableView* view, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The hovered-row colour when the view paints one, else the standard background.
    void drawBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    RTableView* fView;
};
