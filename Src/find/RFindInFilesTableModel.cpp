#include "RFindInFilesTableModel.h"

#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RFindRanges.h"
#include "RTableView.h"

RFindInFilesTableModel::RFindInFilesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

RFindInFilesTableModel::~RFindInFilesTableModel() = default;

int RFindInFilesTableModel::rowCount(const QModelIndex&) const
{
    RFindRanges* ranges = FormOutputFindInFiles ? FormOutputFindInFiles->GetFindRanges() : nullptr;
    const int rows = ranges ? ranges->GetNumFindViews() : 0;
    return rows > 0 ? rows : 1;
}

int RFindInFilesTableModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant RFindInFilesTableModel::data(const QModelIndex& index, int role) const
{
    RFindRanges* ranges = FormOutputFindInFiles ? FormOutputFindInFiles->GetFindRanges() : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return TFormOutputFind::GetFindCell(ranges, index.column(), index.row(), 2, 0);
    case RTableView::kExportRole:
        return TFormOutputFind::GetFindCell(ranges, index.column(), index.row(), 2, 1);
    case RTableView::kFindStringRole:
        return TFormOutputFind::GetFindCellEncoded(ranges, index.column(), index.row(), 2);
    default:
        return QVariant();
    }
}

QVariant RFindInFilesTableModel::headerData(int section, Qt::Orientation, int role) const
{
    static const char* const kTitles[] = {"File", "Address", "Size", "Value"};
    if (role != Qt::DisplayRole || section < 0 || section >= 4)
        return QVariant();
    return QString::fromLatin1(kTitles[section]);
}

void RFindInFilesTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
