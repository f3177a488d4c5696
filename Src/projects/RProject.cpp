#include "RProject.h"

#include "RFileFactory.h"
#include "RMessages.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilPath.h"
#include "RWorkspace.h"

#include <QDir>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const char* const kLiveFolderRefusal = "Could not move item into a live folder. Use a new folder instead.";

bool IsLive(const RProjectRecord* record)
{
    return record && record->IsLive();
}

// Calls visit(list, index, record) for every record below start, depth first, until it returns true; returns
// whether it did.
template <class Visit> bool VisitRecords(RList* start, Visit visit)
{
    std::vector<RList*> pending;
    if (start)
        pending.push_back(start);
    while (!pending.empty()) {
        RList* list = pending.back();
        pending.pop_back();
        for (int i = 0; i < list->GetCount(); ++i) {
            auto* child = static_cast<RProjectRecord*>(list->Get(i));
            if (visit(list, i, child))
                return true;
            if (child->children)
                pending.push_back(child->children);
        }
    }
    return false;
}

QString SortKey(const RProjectRecord* record)
{
    return record->IsFolder() ? record->name : R_GetBaseName(record->name);
}

// Paths here are POSIX ones; asking QDir would build a file-info object per path.
bool IsAbsolute(const QString& path)
{
    return path.startsWith(QLatin1Char('/'));
}

// Nothing for cleaning to change after a folder's slash: no dot segment, doubled or trailing slash.
// One pass over the characters, since this runs for every path of a large project.
bool HasNoDotSegmentOrDoubleSlash(QStringView text)
{
    const char16_t* at = text.utf16();
    const char16_t* end = at + text.size();
    for (; at + 1 < end; ++at)
        if (at[0] == u'/' && (at[1] == u'.' || at[1] == u'/'))
            return false;
    return true;
}

bool IsCleanRest(QStringView rest)
{
    return !rest.isEmpty() && rest.front() != u'.' && rest.back() != u'/' && HasNoDotSegmentOrDoubleSlash(rest);
}

// The root keeps its slash: an empty directory would read back as a plain folder.
QString WithoutTrailingSlashes(QString path)
{
    const bool root = !path.isEmpty();
    R_EnsureSlash(path, false);
    return root && path.isEmpty() ? QStringLiteral("/") : path;
}

RProjectRecord* AppendChild(RProjectRecord* parent, int kind, const QString& name)
{
    auto* record = new RProjectRecord;
    record->kind = uint8_t(kind);
    record->name = name;
    if (!parent->children)
        parent->children = new RList;
    parent->children->Add(record);
    return record;
}

void ScanLiveFolder(RProjectRecord* record)
{
    if (!record || !record->IsLive())
        return;
    std::unique_ptr<RList> old(std::exchange(record->children, nullptr));
    RList types;
    // The root directory already ends in its slash.
    const QString base =
        record->directory.endsWith(QLatin1Char('/')) ? record->directory : record->directory + QLatin1Char('/');
    const QStringList names = R_ScanDirectory(base + QLatin1Char('*'), 1, 0, &types);
    QStringList files;
    QStringList folders;
    for (qsizetype i = 0; i < names.size(); ++i)
        (types.Get(int(i)) ? folders : files).append(names.at(i));
    const auto byName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);

    if (record->includeSubFolders) {
        for (const QString& name : folders) {
            RProjectRecord* sub = AppendChild(record, RProjectRecord::kLiveSubFolder, name);
            sub->directory = base + name;
            sub->filter = record->filter;
        }
    }
    for (const QString& name : files) {
        if (record->filter.isEmpty() || R_MatchMaskMultiple(record->filter, name, true, 1))
            AppendChild(record, RProjectRecord::kFile, base + name);
    }
    RProject::RestoreOpenNodes(record->children, old.get());
    if (old) {
        for (int i = 0; i < old->GetCount(); ++i)
            delete static_cast<RProjectRecord*>(old->Get(i));
    }
    record->scanned = 1;
}

} // namespace

RProject::RProject() : fRecords(std::make_unique<RList>()) {}

RProject::~RProject()
{
    for (int i = fRecords->GetCount() - 1; i >= 0; --i)
        delete static_cast<RProjectRecord*>(fRecords->Get(i));
}

RList* RProject::ListOf(const RProjectRecord* parent) const
{
    return parent ? parent->children : fRecords.get();
}

RList* RProject::EnsureList(RProjectRecord* parent)
{
    if (!parent)
        return fRecords.get();
    if (!parent->children)
        parent->children = new RList;
    return parent->children;
}

int RProject::GetNumRecords(const RProjectRecord* parent) const
{
    const RList* list = ListOf(parent);
    return list ? list->GetCount() : 0;
}

RProjectRecord* RProject::GetRecord(int index, const RProjectRecord* parent) const
{
    const RList* list = ListOf(parent);
    if (!list || index < 0 || index >= list->GetCount())
        return nullptr;
    return static_cast<RProjectRecord*>(list->Get(index));
}

int RProject::FindFile(const QString& name, const RProjectRecord* parent, int kind) const
{
    const RList* list = ListOf(parent);
    if (!list)
        return -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto* record = static_cast<const RProjectRecord*>(list->Get(i));
        if (record->kind == kind && record->name == name)
            return i;
    }
    return -1;
}

RList* RProject::FindList(const RProjectRecord* record, const RProjectRecord* parent, int* index) const
{
    RList* found = nullptr;
    VisitRecords(ListOf(parent), [&](RList* list, int i, const RProjectRecord* child) {
        if (child != record)
            return false;
        found = list;
        if (index)
            *index = i;
        return true;
    });
    return found;
}

RProjectRecord* RProject::GetParent(const RProjectRecord* record) const
{
    std::vector<RProjectRecord*> pending;
    for (int i = 0; i < fRecords->GetCount(); ++i)
        pending.push_back(static_cast<RProjectRecord*>(fRecords->Get(i)));
    while (!pending.empty()) {
        RProjectRecord* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->GetNumChildren(); ++i) {
            RProjectRecord* child = node->GetChild(i);
            if (child == record)
                return node;
            pending.push_back(child);
        }
    }
    return nullptr;
}

int RProject::FindRecord(const RProjectRecord* record, const RProjectRecord* parent) const
{
    int index = -1;
    return FindList(record, parent, &index) ? index : -1;
}

bool RProject::IsInSubtree(const RProjectRecord* root, const RProjectRecord* record)
{
    std::vector<const RProjectRecord*> pending{root};
    while (!pending.empty()) {
        const RProjectRecord* node = pending.back();
        pending.pop_back();
        if (node == record)
            return true;
        for (int i = 0; i < node->GetNumChildren(); ++i)
            pending.push_back(node->GetChild(i));
    }
    return false;
}

RProjectRecord* RProject::AddFile(const QString& name, RProjectRecord* parent, int kind, int open, int sorted,
                                  int index)
{
    auto* record = new RProjectRecord;
    record->kind = uint8_t(kind);
    record->open = open ? 1 : 0;
    record->name = name;
    RList* list = EnsureList(parent);
    if (kind == RProjectRecord::kLiveFolder)
        fHasLiveFolders = 1;
    if (sorted)
        AddChildSorted(list, record);
    else if (index < 0 || index > list->GetCount())
        list->Add(record);
    else
        list->Insert(index, record);
    return record;
}

RProjectRecord* RProject::AddFileSorted(const QString& name, RProjectRecord* parent, int kind, int open)
{
    return AddFile(name, parent, kind, open, 1, -1);
}

void RProject::AddRecord(RProjectRecord* record)
{
    fRecords->Add(record);
}

void RProject::InsertRecord(int index, RProjectRecord* record)
{
    fRecords->Insert(std::clamp(index, 0, fRecords->GetCount()), record);
}

int RProject::CompareRecord(const RProjectRecord* a, const RProjectRecord* b)
{
    if (a->IsFolder() != b->IsFolder())
        return a->IsFolder() ? 1 : -1;
    return SortKey(b).compare(SortKey(a), Qt::CaseSensitive);
}

void RProject::AddChildSorted(RList* list, RProjectRecord* record)
{
    const int count = list->GetCount();
    int at = count;
    if (record->IsFolder()) {
        // Before the first record that sorts strictly after it.
        for (int i = 0; i < count; ++i) {
            if (CompareRecord(record, static_cast<RProjectRecord*>(list->Get(i))) > 0) {
                at = i;
                break;
            }
        }
    } else {
        // After the last record that sorts strictly before it.
        at = 0;
        for (int i = count - 1; i >= 0; --i) {
            if (CompareRecord(static_cast<RProjectRecord*>(list->Get(i)), record) > 0) {
                at = i + 1;
                break;
            }
        }
    }
    list->Insert(at, record);
}

QString RProject::GetUniqueName(const QString& name, const RProjectRecord* parent, int kind, int numbered) const
{
    if (!numbered && FindFile(name, parent, kind) < 0)
        return name;
    for (int number = 1;; ++number) {
        const QString candidate = name + QString::number(number);
        if (FindFile(candidate, parent, kind) < 0)
            return candidate;
    }
}

int RProject::AddRecord(const QString& name, RProjectRecord* dropTarget, int index, RProjectRecord* dropParent)
{
    if (IsLive(dropTarget) || IsLive(dropParent)) {
        R_ShowStatusWarning(QLatin1String(kLiveFolderRefusal), -1, 0);
        return -1;
    }
    R_ClearStatusMessage();
    RProjectRecord* folder = nullptr;
    if (dropTarget && dropTarget->IsFolder()) {
        folder = dropTarget;
    } else if (dropTarget) {
        folder = dropParent;
        const RList* list = ListOf(folder);
        const int position = list ? list->Find(dropTarget) : -1;
        index = position >= 0 ? position + 1 : -1;
    }
    if (FindFile(name, folder, RProjectRecord::kFile) < 0)
        AddFile(name, folder, RProjectRecord::kFile, 0, 0, index);
    if (folder)
        folder->open = 1;
    return 0;
}

void RProject::SortFileRecord(RProjectRecord* parent, RProjectRecord* record)
{
    RList* list = ListOf(parent);
    if (!list || list->Remove(record) < 0)
        return;
    AddChildSorted(list, record);
}

int RProject::MoveRecord(RProjectRecord* record, RProjectRecord* dropTarget, int index, RProjectRecord* dropParent)
{
    if (IsLive(dropTarget) || IsLive(dropParent)) {
        R_ShowStatusWarning(QLatin1String(kLiveFolderRefusal), -1, 0);
        return -1;
    }
    R_ClearStatusMessage();
    // Dropped onto itself, the record would be taken out of the very list it is meant to go into.
    if (!record || dropTarget == record)
        return -1;
    RProjectRecord* folder = nullptr;
    if (!dropTarget) {
        folder = nullptr;
    } else if (!dropTarget->IsFolder()) {
        folder = dropParent;
        RList* holder = ListOf(folder);
        const int position = holder ? holder->Find(dropTarget) : -1;
        if (position < 0)
            return -1;
        index = position + 1;
    } else {
        folder = dropTarget;
    }
    if (folder && IsInSubtree(record, folder))
        return -1;
    RList* destination = EnsureList(folder);
    int from = -1;
    RList* source = FindList(record, nullptr, &from);
    if (!source)
        return -1;
    if (source == destination && from < index)
        --index;
    source->Delete(from);
    destination->Insert(std::clamp(index, 0, destination->GetCount()), record);
    return 0;
}

int RProject::RemoveRecord(RProjectRecord* record, RProjectRecord* parent, int free)
{
    int index = -1;
    RList* list = FindList(record, parent, &index);
    if (!list)
        return 0;
    list->Delete(index);
    if (free)
        DeleteRecord(record);
    return 1;
}

int RProject::DeleteRecord(int index, RProjectRecord* parent, int free)
{
    RList* list = ListOf(parent);
    if (!list)
        return 0;
    if (index >= 0 && index < list->GetCount()) {
        auto* record = static_cast<RProjectRecord*>(list->Get(index));
        list->Delete(index);
        if (free)
            DeleteRecord(record);
    }
    return 1;
}

void RProject::DeleteRecord(RProjectRecord* record)
{
    delete record;
}

QString RProject::AbsoluteToRelativePath(const QString& path) const
{
    const QString folder = R_GetPathName(fFilename, true);
    if (folder.isEmpty() || !IsAbsolute(path) || RFileFactory::DetermineFileSource(path) != 0)
        return path;
    // A clean path below the folder is the rest of it; anything else takes the general, slower way.
    if (path.startsWith(folder)) {
        const QStringView rest = QStringView(path).mid(folder.size());
        if (IsCleanRest(rest))
            return rest.toString();
    }
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative == path ? path : WithoutTrailingSlashes(relative);
}

QString RProject::RelativeToAbsolutePath(const QString& path) const
{
    return ResolvePath(path, R_GetPathName(fFilename, true));
}

QString RProject::ResolvePath(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || RFileFactory::DetermineFileSource(path) != 0)
        return path;
    // Joining a clean rest to a clean absolute folder gives what cleaning would; most stored paths are such.
    if (!IsAbsolute(path) && IsCleanRest(path) && IsAbsolute(folder) && folder.back() == u'/' &&
        HasNoDotSegmentOrDoubleSlash(folder))
        return folder + path;
    const QString absolute = QDir::cleanPath(IsAbsolute(path) ? path : folder + path);
    return absolute == path ? path : WithoutTrailingSlashes(absolute);
}

QString RProject::ConvertFilePath(const QString& path) const
{
    return fAbsolutePaths ? path : AbsoluteToRelativePath(path);
}

void RProject::ScanFolderForFiles(RProjectRecord* record)
{
    ScanLiveFolder(record);
}

void RProject::RestoreOpenNodes(RList* newChildren, RList* oldChildren)
{
    std::vector<std::pair<RList*, RList*>> pending{{newChildren, oldChildren}};
    while (!pending.empty()) {
        auto [fresh, old] = pending.back();
        pending.pop_back();
        if (!fresh || !old)
            continue;
        for (int i = 0; i < old->GetCount(); ++i) {
            auto* before = static_cast<RProjectRecord*>(old->Get(i));
            if (before->kind != RProjectRecord::kLiveSubFolder || !before->open)
                continue;
            for (int j = 0; j < fresh->GetCount(); ++j) {
                auto* after = static_cast<RProjectRecord*>(fresh->Get(j));
                if (after->kind != RProjectRecord::kLiveSubFolder || after->directory != before->directory)
                    continue;
                after->open = 1;
                // A scan of a childless record restores nothing itself; the pair below carries the state down.
                ScanLiveFolder(after);
                pending.emplace_back(after->children, before->children);
            }
        }
    }
}

void RProject::RefreshFolders(RProjectRecord* parent)
{
    VisitRecords(ListOf(parent), [](RList*, int, RProjectRecord* child) {
        if (child->kind == RProjectRecord::kLiveFolder)
            child->scanned = 0;
        return false;
    });
}

int RProject::RecordModifiedTime()
{
    fFileTime = R_GetFileModifiedTime(fFilename);
    return 0;
}

int RProject::CheckForChange()
{
    const Rint64 before = fFileTime;
    RecordModifiedTime();
    return fFileTime != before ? 1 : 0;
}

QString RProject::GetWorkspaceFilename() const
{
    return R_SetExtension(fFilename, QStringLiteral(".zwk"));
}

RWorkspace* RProject::CreateWorkspace()
{
    if (!fWorkspace)
        fWorkspace = std::make_unique<RWorkspace>();
    return fWorkspace.get();
}

int RProject::ReadWorkspace()
{
    if (!fIncludeWorkspace)
        return 0;
    RWorkspace* workspace = CreateWorkspace();
    workspace->SetWorkspaceFilename(GetWorkspaceFilename());
    if (workspace->ReadXML(0) < 0) {
        fWorkspace.reset();
        return -1;
    }
    return 1;
}
