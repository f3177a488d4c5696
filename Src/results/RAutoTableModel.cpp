#include "RAutoTableModel.h"

#include "FormEdit.h"
#include "RTemplateAutoView.h"

RAutoTableModel::RAutoTableModel(RTemplateAutoView* view, QObject* parent) : QAbstractTableModel(parent), fView(view) {}

int RAutoTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RTemplateAutoView::kRowCount;
}

int RAutoTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RAutoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    if (section == 0)
        return QStringLiteral("Type");
    if (section == 1)
        return QStringLiteral("Value");
    return QVariant();
}

QVariant RAutoTableModel::data(const QModelIndex& index, int role) const
{
    if (!gEdit || !index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return fView->GetAutoCell(index.column(), index.row());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::EditRole:
        return index.column() == 1 ? QVariant(fView->GetAutoCell(1, index.row())) : QVariant();
    default:
        return QVariant();
    }
}

bool RAutoTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!gEdit || role != Qt::EditRole || !index.isValid())
        return false;
    return fView->SetAutoCell(index.column(), index.row(), value.toString());
}

Qt::ItemFlags RAutoTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && fView->IsAutoCellEditable(index.column(), index.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

QModelIndex RAutoTableModel::buddy(const QModelIndex& index) const
{
    return index.isValid() ? this->index(index.row(), 1) : index;
}

void RAutoTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
