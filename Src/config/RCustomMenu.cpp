#include "RCustomMenu.h"

#include "RConfig.h"
#include "RCustomMenuHost.h"
#include "RSettingsStream.h"
#include "RUtilPath.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// Every entry takes at least its name's count and its children's count.
constexpr int kMinEntryBytes = 8;

bool IsSeparatorName(const QString& name)
{
    return name.startsWith(QLatin1String("Separator"));
}

bool IsSubmenuName(const QString& name)
{
    return name.startsWith(QLatin1String("Submenu"));
}

QAction* FindWindowAction(const QString& objectName)
{
    RCustomMenuHost* host = R_GetCustomMenuHost();
    QWidget* window = host ? host->GetCustomMenuWindow() : nullptr;
    return window ? window->findChild<QAction*>(objectName) : nullptr;
}

} // namespace

RCustomMenu::RCustomMenu() = default;

RCustomMenu::~RCustomMenu()
{
    DeleteMadeActions();
}

std::unique_ptr<RCustomMenu> RCustomMenu::Copy() const
{
    auto copy = std::make_unique<RCustomMenu>();
    copy->name = name;
    copy->menu = menu;
    copy->recordsCreated = recordsCreated;
    copy->modified = modified;
    copy->isBuiltIn = isBuiltIn;
    copy->isCustomized = isCustomized;
    copy->spare = spare;
    CopyRecords(records, copy->records, nullptr, copy.get());
    CopyRecords(resetRecords, copy->resetRecords, nullptr, copy.get());
    return copy;
}

void RCustomMenu::CopyRecords(const RCustomMenuRecordList& source, RCustomMenuRecordList& target,
                              RCustomMenuRecord* parent, RCustomMenu* owner)
{
    RCustomMenuRecordList copies;
    copies.reserve(source.size());
    for (const auto& record : source) {
        auto copy = std::make_unique<RCustomMenuRecord>();
        copy->name = record->name;
        copy->action = record->action;
        copy->parent = parent;
        copy->owner = owner;
        if (record->children) {
            copy->children = std::make_unique<RCustomMenuRecordList>();
            CopyRecords(*record->children, *copy->children, copy.get(), owner);
        }
        copies.push_back(std::move(copy));
    }
    // Built apart first: the source may be the target itself.
    target = std::move(copies);
}

void RCustomMenu::CopyChildren(const RCustomMenuRecordList& source, RCustomMenuRecord* record)
{
    if (!record) {
        CopyRecords(source, records, nullptr, this);
        return;
    }
    if (!record->children)
        record->children = std::make_unique<RCustomMenuRecordList>();
    CopyRecords(source, *record->children, record, this);
}

int RCustomMenu::AddRecord(std::unique_ptr<RCustomMenuRecord> record)
{
    records.push_back(std::move(record));
    return 0;
}

int RCustomMenu::InsertRecord(int index, std::unique_ptr<RCustomMenuRecord> record)
{
    index = std::clamp(index, 0, int(records.size()));
    records.insert(records.begin() + index, std::move(record));
    return 0;
}

RCustomMenuRecordList& RCustomMenu::ListOf(RCustomMenuRecord* parent)
{
    if (!parent)
        return records;
    if (!parent->children)
        parent->children = std::make_unique<RCustomMenuRecordList>();
    return *parent->children;
}

int RCustomMenu::DeleteRecord(RCustomMenuRecord* parent, int index)
{
    RCustomMenuRecordList& list = ListOf(parent);
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
    return 0;
}

int RCustomMenu::FindAction(const QString& name, const RCustomMenuRecordList& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->name == name)
            return int(i);
    return -1;
}

RCustomMenuRecord* RCustomMenu::InsertAction(int index, const QString& entryName, RCustomMenuRecord* parent,
                                             RCustomMenuRecordList* list)
{
    CheckCreateRecords();
    auto record = std::make_unique<RCustomMenuRecord>();
    record->name = entryName;
    record->parent = parent;
    record->owner = this;
    LocateRecordPointers(record.get());
    RCustomMenuRecordList& target = parent ? ListOf(parent) : list ? *list : records;
    index = std::clamp(index, 0, int(target.size()));
    RCustomMenuRecord* inserted = record.get();
    target.insert(target.begin() + index, std::move(record));
    return inserted;
}

void RCustomMenu::InsertNewAction(const QString& entryName, const QString& after, int placeAfter)
{
    for (RCustomMenuRecordList* list : {&records, &resetRecords}) {
        if (list->empty() || FindAction(entryName, *list) >= 0)
            continue;
        const int at = FindAction(after, *list);
        if (at < 0)
            continue;
        auto record = std::make_unique<RCustomMenuRecord>();
        record->name = entryName;
        record->owner = this;
        LocateRecordPointers(record.get());
        list->insert(list->begin() + at + (placeAfter ? 1 : 0), std::move(record));
    }
}

int RCustomMenu::RenameIn(RCustomMenuRecordList& list, const QString& oldName, const QString& newName)
{
    int changed = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        RCustomMenuRecord& record = **it;
        if (record.children)
            changed |= RenameIn(*record.children, oldName, newName);
        if (record.name == oldName) {
            record.name = newName;
            changed = 1;
        }
    }
    return changed;
}

template <typename Doomed> int RCustomMenu::DeleteIn(RCustomMenuRecordList& list, const Doomed& doomed)
{
    int changed = 0;
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        RCustomMenuRecord& record = *list[size_t(i)];
        if (record.children)
            changed |= DeleteIn(*record.children, doomed);
        if (doomed(record.name)) {
            list.erase(list.begin() + i);
            changed = 1;
        }
    }
    return changed;
}

int RCustomMenu::RenameRecords(const QString& oldName, const QString& newName, RCustomMenuRecord* parent)
{
    return RenameIn(ListOf(parent), oldName, newName);
}

int RCustomMenu::DeleteRecord(const QString& entryName, RCustomMenuRecord* parent)
{
    return DeleteIn(ListOf(parent), [&entryName](const QString& n) { return n == entryName; });
}

int RCustomMenu::CheckOrphanActions(const QString& prefix, const QStringList& names, RCustomMenuRecord* parent)
{
    return DeleteIn(ListOf(parent),
                    [&](const QString& n) { return n.startsWith(prefix) && !names.contains(n.mid(prefix.size())); });
}

void RCustomMenu::LocateRecordPointers(RCustomMenuRecord* record)
{
    record->action = nullptr;
    if (record->name.startsWith(QLatin1String("Action")))
        record->action = FindWindowAction(record->name);
}

void RCustomMenu::FindMenuPointer()
{
    if (name != QLatin1String(kEditorMenuName))
        return;
    RCustomMenuHost* host = R_GetCustomMenuHost();
    menu = host ? host->GetEditorPopupMenu() : nullptr;
}

void RCustomMenu::DeleteMadeActions()
{
    for (const QPointer<QAction>& action : fMadeActions)
        delete action.data();
    fMadeActions.clear();
}

void RCustomMenu::BuildMenu()
{
    if (!menu) {
        RCustomMenuHost* host = R_GetCustomMenuHost();
        QWidget* window = host ? host->GetCustomMenuWindow() : nullptr;
        auto* made = new QMenu(name, window);
        made->setObjectName(QStringLiteral("MenuCustom") + name);
        if (!window)
            fOwnedMenu.reset(made);
        menu = made;
    }
    menu->clear();
    // The submenus and list-item actions of the last build go with it.
    for (QMenu* sub : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete sub;
    DeleteMadeActions();
    BuildMenu(menu, records);
}

void RCustomMenu::BuildMenu(QMenu* target, const RCustomMenuRecordList& list)
{
    for (const auto& record : list) {
        const QString& entry = record->name;
        if (IsSeparatorName(entry)) {
            target->addSeparator();
        } else if (IsSubmenuName(entry)) {
            auto* sub = new QMenu(entry.mid(7), target);
            if (record->children)
                BuildMenu(sub, *record->children);
            target->addMenu(sub);
        } else if (entry == QLatin1String("ActionFileNewHotkey")) {
            if (QAction* action = FindWindowAction(QStringLiteral("ActionFileNew")))
                target->addAction(action);
        } else if (entry.startsWith(QLatin1String("Action"))) {
            if (!record->action)
                LocateRecordPointers(record.get());
            if (record->action)
                target->addAction(record->action);
        } else {
            const QString item = RConfig::IdentifySpecialAction(entry);
            RCustomMenuHost* host = R_GetCustomMenuHost();
            if (item.isEmpty() || !host)
                continue;
            if (QAction* action = host->CreateCustomMenuAction(entry)) {
                action->setText(R_RemoveAmpersand(item));
                target->addAction(action);
                fMadeActions.emplace_back(action);
            }
        }
    }
}

void RCustomMenu::CreateRecords(QMenu* source, RCustomMenuRecordList& list, RCustomMenuRecord* parent)
{
    for (QAction* action : source->actions()) {
        auto record = std::make_unique<RCustomMenuRecord>();
        record->parent = parent;
        record->owner = this;
        if (action->isSeparator()) {
            record->name = QStringLiteral("Separator");
        } else if (QMenu* sub = action->menu()) {
            record->name = QStringLiteral("Submenu") + action->text();
            record->children = std::make_unique<RCustomMenuRecordList>();
            CreateRecords(sub, *record->children, record.get());
        } else {
            record->name = action->objectName();
            record->action = action;
        }
        list.push_back(std::move(record));
    }
}

void RCustomMenu::CheckCreateRecords()
{
    if (!menu || !records.empty() || recordsCreated || isBuiltIn != 1)
        return;
    CreateRecords(menu, records, nullptr);
    recordsCreated = 1;
}

void RCustomMenu::SaveResetActions()
{
    CheckCreateRecords();
    CopyRecords(records, resetRecords, nullptr, this);
}

void RCustomMenu::ResetActions()
{
    CopyRecords(resetRecords, records, nullptr, this);
}

void RCustomMenu::SetIsCustomized(int value)
{
    if (isBuiltIn == 1 && isCustomized == 0)
        SaveResetActions();
    isCustomized = value;
}

int RCustomMenu::WriteRecords(const RCustomMenuRecordList& list, FILE* file)
{
    int ok = R_WriteInt(int(list.size()), file);
    for (const auto& record : list) {
        ok &= R_WriteString(record->name, file);
        if (record->children)
            ok &= WriteRecords(*record->children, file) == 0 ? 1 : 0;
        else
            ok &= R_WriteInt(0, file);
    }
    return ok ? 0 : -1;
}

int RCustomMenu::Write(FILE* file) const
{
    int ok = R_WriteString(name, file) & R_WriteInt(isBuiltIn, file) & R_WriteInt(isCustomized, file) &
             R_WriteInt(spare, file);
    if (isBuiltIn == 0 || isCustomized != 0) {
        ok &= WriteRecords(records, file) == 0 ? 1 : 0;
        ok &= WriteRecords(resetRecords, file) == 0 ? 1 : 0;
    } else {
        ok &= R_WriteInt(0, file) & R_WriteInt(0, file);
    }
    return ok ? 0 : -1;
}

namespace {

Rint64 BytesLeft(FILE* file, Rint64 end)
{
    const long at = std::ftell(file);
    return at < 0 || at > end ? 0 : end - at;
}

// A string whose count fits in the bytes left; false when it cannot be read whole.
bool ReadBoundedString(QString& value, FILE* file, Rint64 end)
{
    const long at = std::ftell(file);
    int count = 0;
    if (!R_ReadInt(&count, file) || Rint64(count) * 2 > BytesLeft(file, end))
        return false;
    std::fseek(file, at, SEEK_SET);
    return R_ReadString(&value, file) != 0;
}

} // namespace

int RCustomMenu::ReadRecords(RCustomMenuRecordList& list, RCustomMenuRecord* parent, FILE* file, Rint64 end, int depth)
{
    list.clear();
    if (depth > kMaxDepth)
        return -1;
    int count = 0;
    if (!R_ReadInt(&count, file))
        return -1;
    if (count <= 0)
        return 0;
    if (Rint64(count) * kMinEntryBytes > BytesLeft(file, end))
        return -1;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<RCustomMenuRecord>();
        record->parent = parent;
        record->owner = this;
        int children = 0;
        if (!ReadBoundedString(record->name, file, end) || !R_ReadInt(&children, file))
            return -1;
        RCustomMenuRecord* added = record.get();
        list.push_back(std::move(record));
        if (children != 0) {
            // The count just read is the children list's own.
            std::fseek(file, -4, SEEK_CUR);
            added->children = std::make_unique<RCustomMenuRecordList>();
            if (ReadRecords(*added->children, added, file, end, depth + 1) < 0)
                return -1;
        }
    }
    return 0;
}

int RCustomMenu::Read(FILE* file, int)
{
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const Rint64 end = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    if (!ReadBoundedString(name, file, end) || !R_ReadInt(&isBuiltIn, file) || !R_ReadInt(&isCustomized, file) ||
        !R_ReadInt(&spare, file))
        return -1;
    menu = nullptr;
    FindMenuPointer();
    if (ReadRecords(records, nullptr, file, end, 1) < 0 || ReadRecords(resetRecords, nullptr, file, end, 1) < 0)
        return -1;
    return 0;
}
