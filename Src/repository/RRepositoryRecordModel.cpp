#include "RRepositoryRecordModel.h"

#include "RChangeRecord.h"
#include "RRepository.h"

#include <QBrush>
#include <QFont>

RRepositoryRecordModel::RRepositoryRecordModel(const QString& header, QObject* parent)
    : QAbstractItemModel(parent), fHeader(header)
{
}

const QIcon& RRepositoryRecordModel::RowIcon(uint32_t flags)
{
    static const QIcon kEmpty(QStringLiteral(":/Icons/resources/empty_16.png"));
    static const QIcon kInstalled(QStringLiteral(":/Icons/resources/Repository_16.png"));
    static const QIcon kUpdate(QStringLiteral(":/Icons/resources/RepositoryUpdate_16.png"));
    if (!(flags & RChangeRecord::kInstalled))
        return kEmpty;
    return (flags & RChangeRecord::kUpdateAvailable) ? kUpdate : kInstalled;
}

void RRepositoryRecordModel::BeginFill()
{
    beginResetModel();
    fRows.clear();
    fTop.clear();
    fCategories.clear();
    fCategory = -1;
    fCategoryText.clear();
    fText = QColor();
    fBack = QColor();
}

int RRepositoryRecordModel::Add(const RChangeRecord* record, bool categories)
{
    if (categories && record->category != fCategoryText) {
        fCategoryText = record->category;
        fCategory = int(fRows.size());
        Row category;
        category.row = int(fTop.size());
        category.category = int(fCategories.size());
        fCategories << fCategoryText;
        fTop.push_back(fCategory);
        fRows.push_back(category);
    }
    Row row;
    row.id = record->id;
    row.flags = record->flags;
    row.parent = categories ? fCategory : -1;
    const int position = int(fRows.size());
    if (row.parent >= 0) {
        row.row = fRows[size_t(row.parent)].children++;
    } else {
        row.row = int(fTop.size());
        fTop.push_back(position);
    }
    fRows.push_back(row);
    return position;
}

void RRepositoryRecordModel::EndFill()
{
    endResetModel();
}

void RRepositoryRecordModel::SetTopLevelColors(const QColor& text, const QColor& back)
{
    fText = text;
    fBack = back;
    if (!fTop.empty())
        emit dataChanged(index(0, 0), index(int(fTop.size()) - 1, 0), {Qt::ForegroundRole, Qt::BackgroundRole});
}

void RRepositoryRecordModel::SetFlags(const QModelIndex& index, uint32_t flags)
{
    if (!index.isValid() || index.model() != this)
        return;
    fRows[index.internalId()].flags = flags;
    emit dataChanged(index, index, {Qt::DecorationRole});
}

QModelIndex RRepositoryRecordModel::IndexOfID(int id) const
{
    if (id < 1)
        return {};
    for (size_t i = 0; i < fRows.size(); ++i)
        if (fRows[i].id == id)
            return IndexAt(int(i));
    return {};
}

QModelIndex RRepositoryRecordModel::IndexAt(int position) const
{
    if (position < 0 || position >= int(fRows.size()))
        return {};
    return createIndex(fRows[size_t(position)].row, 0, quintptr(position));
}

QModelIndex RRepositoryRecordModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(fTop.size()) ? createIndex(row, 0, quintptr(fTop[size_t(row)])) : QModelIndex();
    if (parent.model() != this)
        return {};
    // A category row's records follow it.
    const quintptr position = parent.internalId();
    return row < fRows[position].children ? createIndex(row, 0, position + 1 + quintptr(row)) : QModelIndex();
}

QModelIndex RRepositoryRecordModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.model() != this)
        return {};
    const int parent = fRows[child.internalId()].parent;
    return parent < 0 ? QModelIndex() : IndexAt(parent);
}

int RRepositoryRecordModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(fTop.size());
    if (parent.model() != this || parent.column() != 0)
        return 0;
    return fRows[parent.internalId()].children;
}

int RRepositoryRecordModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool RRepositoryRecordModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant RRepositoryRecordModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const Row& row = fRows[index.internalId()];
    switch (role) {
    case Qt::DisplayRole:
        if (row.id == 0)
            return fCategories.value(row.category);
        if (const RChangeRecord* record = gRepository ? gRepository->FindChangeRecord(row.id, 0) : nullptr)
            return record->filename;
        return QString();
    case kIDRole:
        return row.id > 0 ? QVariant(row.id) : QVariant();
    case Qt::DecorationRole:
        return row.id > 0 ? QVariant(RowIcon(row.flags)) : QVariant();
    case Qt::FontRole:
        if (row.id == 0) {
            // Only the italic attribute: the rest comes from the view's font.
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::ForegroundRole:
        return row.parent < 0 && fText.isValid() ? QVariant(QBrush(fText)) : QVariant();
    case Qt::BackgroundRole:
        return row.parent < 0 && fBack.isValid() ? QVariant(QBrush(fBack)) : QVariant();
    default:
        return {};
    }
}

QVariant RRepositoryRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fHeader;
    return {};
}

Qt::ItemFlags RRepositoryRecordModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
