#include "RCustomMenuTreeModel.h"

#include "RConfig.h"
#include "RCustomMenu.h"
#include "RCustomMenuTree.h"
#include "RUtilPath.h"

#include <QAction>
#include <QIcon>

namespace {

// The list that holds the record: its parent's children or its menu's top level.
const RCustomMenuRecordList* SiblingsOf(const RCustomMenuRecord* record)
{
    if (record->parent)
        return record->parent->children.get();
    return record->owner ? &record->owner->records : nullptr;
}

int RowIn(const RCustomMenuRecordList* list, const RCustomMenuRecord* record)
{
    if (!list)
        return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == record)
            return int(i);
    return 0;
}

} // namespace

RCustomMenuTreeModel::RCustomMenuTreeModel(RCustomMenuTree* tree) : QAbstractItemModel(tree), fTree(tree) {}

RCustomMenu* RCustomMenuTreeModel::MenuOf(const QModelIndex& index) const
{
    RCustomMenuList* menus = fTree->customMenus;
    if (!menus || !index.isValid())
        return nullptr;
    if (RCustomMenuTree::IsTopLevelItem(index)) {
        const size_t at = index.internalId() - 1;
        return at < menus->size() ? (*menus)[at].get() : nullptr;
    }
    return RCustomMenuTree::RecordOf(index)->owner;
}

int RCustomMenuTreeModel::rowCount(const QModelIndex& parent) const
{
    RCustomMenuList* menus = fTree->customMenus;
    if (!menus)
        return 0;
    if (!parent.isValid())
        return int(std::min<size_t>(menus->size(), kMaxMenuId - 1));
    if (RCustomMenuTree::IsTopLevelItem(parent)) {
        RCustomMenu* menu = MenuOf(parent);
        if (!menu)
            return 0;
        menu->CheckCreateRecords();
        return int(menu->records.size());
    }
    const RCustomMenuRecord* record = RCustomMenuTree::RecordOf(parent);
    return record->children ? int(record->children->size()) : 0;
}

int RCustomMenuTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QModelIndex RCustomMenuTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, quintptr(row + 1));
    if (RCustomMenuTree::IsTopLevelItem(parent))
        return createIndex(row, column, MenuOf(parent)->records[row].get());
    return createIndex(row, column, (*RCustomMenuTree::RecordOf(parent)->children)[row].get());
}

QModelIndex RCustomMenuTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || RCustomMenuTree::IsTopLevelItem(child))
        return QModelIndex();
    const RCustomMenuRecord* record = RCustomMenuTree::RecordOf(child);
    if (RCustomMenuRecord* up = record->parent)
        return createIndex(RowIn(SiblingsOf(up), up), 0, up);
    RCustomMenuList* menus = fTree->customMenus;
    for (size_t i = 0; menus && i < menus->size(); ++i)
        if ((*menus)[i].get() == record->owner)
            return createIndex(int(i), 0, quintptr(i + 1));
    return QModelIndex();
}

Qt::ItemFlags RCustomMenuTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (RCustomMenuTree::IsSubMenuItem(index))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RCustomMenuTreeModel::headerData(int section, Qt::Orientation, int role) const
{
    return section == 0 && role == Qt::DisplayRole ? QVariant(QStringLiteral("Menus")) : QVariant();
}

QVariant RCustomMenuTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !fTree->customMenus)
        return QVariant();
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    if (RCustomMenuTree::IsTopLevelItem(index)) {
        const RCustomMenu* menu = MenuOf(index);
        return text && menu ? QVariant(menu->name) : QVariant();
    }
    RCustomMenuRecord* record = RCustomMenuTree::RecordOf(index);
    if (role == Qt::DecorationRole) {
        if (record->action && !record->action->icon().isNull())
            return record->action->icon();
        return QIcon(QStringLiteral(":/Icons/resources/empty_16.png"));
    }
    if (!text)
        return QVariant();
    if (!record->action && record->name.startsWith(QLatin1String("Action")) && record->owner)
        record->owner->LocateRecordPointers(record);
    if (record->action)
        return R_RemoveAmpersand(record->action->text());
    if (record->name.startsWith(QLatin1String("Submenu")))
        return R_RemoveAmpersand(record->name.mid(7));
    const QString special = R_RemoveAmpersand(RConfig::IdentifySpecialAction(record->name));
    return special.isEmpty() ? record->name : special;
}

bool RCustomMenuTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || RCustomMenuTree::IsTopLevelItem(index))
        return false;
    RCustomMenuRecord* record = RCustomMenuTree::RecordOf(index);
    RCustomMenu* menu = record->owner;
    if (!menu)
        return false;
    menu->SetIsCustomized(1);
    record->name = QStringLiteral("Submenu") + value.toString();
    menu->modified = 1;
    emit dataChanged(index, index);
    return true;
}

void RCustomMenuTreeModel::Reset()
{
    beginResetModel();
    endResetModel();
}
