#include "RFindTableModel.h"

#include "FormOutputFind.h"
#include "RFindRanges.h"
#include "RTableView.h"

RFindTableModel::RFindTableModel(QObject* parent) : QAbstractTableModel(parent) {}

RFindTableModel::~RFindTableModel() = default;

int RFindTableModel::rowCount(const QModelIndex&) const
{
    RFindRanges* ranges = FormOutputFind ? FormOutputFind->GetFindRanges() : nullptr;
    const int rows = ranges ? ranges->GetNumFindViews() : 0;
    // The grid always has a row to put its current cell in.
    return rows > 0 ? rows : 1;
}

int RFindTableModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant RFindTableModel::data(const QModelIndex& index, int role) const
{
    RFindRanges* ranges = FormOutputFind ? FormOutputFind->GetFindRanges() : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return TFormOutputFind::GetFindCell(ranges, index.column(), index.row(), 1, 0);
    case RTableView::kExportRole:
        return TFormOutputFind::GetFindCell(ranges, index.column(), index.row(), 1, 1);
    case RTableView::kFindStringRole:
        return TFormOutputFind::GetFindCellEncoded(ranges, index.column(), index.row(), 1);
    default:
        return QVariant();
    }
}

QVariant RFindTableModel::headerData(int section, Qt::Orientation, int role) const
{
    static const char* const kTitles[] = {"Address", "Size", "Value"};
    if (role != Qt::DisplayRole || section < 0 || section >= 3)
        return QVariant();
    return QString::fromLatin1(kTitles[section]);
}

void RFindTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
