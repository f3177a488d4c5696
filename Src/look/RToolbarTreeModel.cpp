#include "RToolbarTreeModel.h"

#include "RToolBarList.h"
#include "RToolBarTree.h"

RToolbarTreeModel::RToolbarTreeModel(RToolBarTree* tree) : QAbstractItemModel(tree), fTree(tree) {}

int RToolbarTreeModel::rowCount(const QModelIndex& parent) const
{
    const RToolBarList* list = fTree->toolBars;
    if (parent.isValid() || !list)
        return 0;
    int count = list->GetCount();
    // A list holding layouts always shows its first.
    while (count > 1 && list->Get(count - 1)->isDeleted)
        --count;
    return count;
}

int RToolbarTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QModelIndex RToolbarTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column != 0 || row >= rowCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex RToolbarTreeModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

QVariant RToolbarTreeModel::headerData(int section, Qt::Orientation, int role) const
{
    return section == 0 && role == Qt::DisplayRole ? QVariant(QStringLiteral("Toolbars")) : QVariant();
}

QVariant RToolbarTreeModel::data(const QModelIndex& index, int role) const
{
    const RToolBarList* list = fTree->toolBars;
    if (role != Qt::DisplayRole || !list || !index.isValid() || index.row() >= list->GetCount())
        return QVariant();
    return list->Get(index.row())->name;
}

void RToolbarTreeModel::Reset()
{
    beginResetModel();
    endResetModel();
}
