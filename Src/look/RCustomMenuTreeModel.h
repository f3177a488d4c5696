#pragma once

#include <QAbstractItemModel>

class RCustomMenu;
class RCustomMenuTree;
struct RCustomMenuRecord;

// Menu rows carry their 1-based position in the tree's menus as internal id, entry rows their record.
class RCustomMenuTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Ids below this are menu rows, so the tree shows at most 99 menus.
    static constexpr quintptr kMaxMenuId = 100;

    explicit RCustomMenuTreeModel(RCustomMenuTree* tree);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void Reset();
    void BeginRemove(const QModelIndex& parent, int row) { beginRemoveRows(parent, row, row); }
    void EndRemove() { endRemoveRows(); }
    void BeginInsert(const QModelIndex& parent, int row) { beginInsertRows(parent, row, row); }
    void EndInsert() { endInsertRows(); }
    void LayoutChanged() { emit layoutChanged(); }
    // The menu of a row, or null.
    RCustomMenu* MenuOf(const QModelIndex& index) const;

private:
    RCustomMenuTree* fTree;
};
