#pragma once

#include <QAbstractItemModel>

class RToolBarTree;

// A flat list: row r is layout r of the tree's layouts, not counting the deleted ones at the end.
class RToolbarTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit RToolbarTreeModel(RToolBarTree* tree);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Announces a reset of every row.
    void Reset();

private:
    RToolBarTree* fTree;
};
