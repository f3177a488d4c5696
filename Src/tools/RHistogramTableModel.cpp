#include "RHistogramTableModel.h"

#include "FormOutputHistogram.h"

RHistogramTableModel::RHistogramTableModel(TFormOutputHistogram* panel) : QAbstractTableModel(panel), fPanel(panel) {}

int RHistogramTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fPanel->GetRowCount();
}

int RHistogramTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TFormOutputHistogram::kColumns;
}

QVariant RHistogramTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return fPanel->GetHistogramCell(index.column(), index.row());
}

QVariant RHistogramTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeaders[TFormOutputHistogram::kColumns] = {"Dec", "Hex", "Char", "Count", "Percent"};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= TFormOutputHistogram::kColumns)
        return QVariant();
    return QString::fromLatin1(kHeaders[section]);
}

void RHistogramTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
