#include "RCompareTableModel.h"

#include "FormOutputCompare.h"

RCompareTableModel::RCompareTableModel(TFormOutputCompare* panel) : QAbstractTableModel(panel), fPanel(panel) {}

int RCompareTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fPanel->GetRowCount();
}

int RCompareTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant RCompareTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return fPanel->GetCompareCell(index.column(), index.row());
}

QVariant RCompareTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeaders[5] = {"Result", "Address A", "Size A", "Address B", "Size B"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 5)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kHeaders[section]);
}

void RCompareTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
