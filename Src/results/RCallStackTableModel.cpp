#include "RCallStackTableModel.h"

#include "FormCallStack.h"
#include "FormEdit.h"

RCallStackTableModel::RCallStackTableModel(TFormCallStack* panel) : QAbstractTableModel(panel), fPanel(panel) {}

int RCallStackTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fPanel->GetRowCount();
}

int RCallStackTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RCallStackTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !gEdit)
        return QVariant();
    return fPanel->GetCallStackCell(index.column(), index.row());
}

QVariant RCallStackTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Name");
    return QVariant();
}

void RCallStackTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
