#include "RFlatListModel.h"

RFlatListModel::RFlatListModel(QObject* parent) : QAbstractItemModel(parent) {}

QModelIndex RFlatListModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex RFlatListModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int RFlatListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant RFlatListModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags RFlatListModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void RFlatListModel::Reset()
{
    beginResetModel();
    endResetModel();
}
