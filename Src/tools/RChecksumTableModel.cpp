#include "RChecksumTableModel.h"

#include "FormOutputChecksum.h"

RChecksumTableModel::RChecksumTableModel(TFormOutputChecksum* panel) : QAbstractTableModel(panel), fPanel(panel) {}

int RChecksumTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fPanel->GetRowCount();
}

int RChecksumTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RChecksumTableModel::data(const QModelIndex& index, int role) const
{
    // The tool tip holds the whole text where a narrowed column cuts it.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid())
        return QVariant();
    return fPanel->GetChecksumCell(index.column(), index.row());
}

QVariant RChecksumTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    if (section == 0)
        return QStringLiteral("Algorithm");
    if (section == 1)
        return QStringLiteral("Checksum/Digest");
    return QVariant();
}

void RChecksumTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
