// The workspace tree's file sections: open files, recent files, recent projects, favourites and files with
// bookmarks, the sorted insertion they share and the commands on their rows.

#include "FormEdit.h"
#include "RBookmark.h"
#include "RConfig.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProject.h"
#include "RTreeWorkspace.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RWorkspaceLink.h"
#include "RWorkspaceTreeWidgetItem.h"

#include <QMessageBox>

namespace {

bool IsOpen(const QString& name)
{
    return RTreeWorkspace::fLink && RTreeWorkspace::fLink->FindFilePtr(name);
}

TFormEdit* PageOf(const QTreeWidgetItem* item)
{
    return RTreeWorkspace::fLink ? RTreeWorkspace::fLink->FindEditPtr(item->text(0)) : nullptr;
}

int SortKey(const QTreeWidgetItem* item)
{
    return item->data(0, RTreeWorkspace::kSortKeyRole).toInt();
}

int RecentCount()
{
    return gConfig ? gConfig->fRecentListSize : 0;
}

} // namespace

int RTreeWorkspace::AddNodeSorted(QTreeWidgetItem* parent, const QString& name, int kind, int key)
{
    auto* item = new RWorkspaceTreeWidgetItem(kind);
    item->setText(0, name);
    item->setText(1, name);
    item->setData(0, kSortKeyRole, key);
    int at = 0;
    if (parent) {
        if (parent->flags() & Qt::ItemIsDropEnabled)
            item->setFlags(item->flags() | Qt::ItemIsDropEnabled);
        else
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        const int count = parent->childCount();
        at = count;
        if (key == -1) {
            const QString base = R_GetBaseName(name, 0);
            for (int i = 0; i < count; ++i) {
                if (R_GetBaseName(parent->child(i)->text(0), 0).compare(base, Qt::CaseSensitive) >= 0) {
                    at = i;
                    break;
                }
            }
        } else {
            for (int i = 0; i < count; ++i) {
                if (SortKey(parent->child(i)) >= key) {
                    at = i;
                    break;
                }
            }
        }
        if (count > 0) {
            parent->insertChild(at, item);
        } else {
            parent->insertChild(0, item);
            // An empty item forgets its expanded state; the header's flag remembers it.
            const int number = GetHeaderNodeType(parent);
            if (number > 0 && number != kNodeProject)
                parent->setExpanded(ExpandedFlag(number) != 0);
        }
    } else {
        addTopLevelItem(item);
        at = topLevelItemCount() - 1;
    }
    UpdateNodeIcon(item, name);
    return at;
}

// ---- Open Files ----

void RTreeWorkspace::UpdateOpenedList()
{
    QTreeWidgetItem* head = fHeaders[kNodeOpen];
    if (!head)
        return;
    setUpdatesEnabled(false);
    DeleteChildren(head);
    for (TFormEdit* page : std::as_const(gEditList))
        AddNodeSorted(head, page->GetCaption(), kNodeOpen, -1);
    ReapplyExpanded(head);
    setUpdatesEnabled(true);
}

void RTreeWorkspace::AddToOpenedList(const QString& caption)
{
    QTreeWidgetItem* head = fHeaders[kNodeOpen];
    if (!head)
        return;
    const int at = AddNodeSorted(head, caption, kNodeOpen, -1);
    for (TFormEdit* page : std::as_const(gEditList)) {
        const int index = page->GetWorkspaceIndex();
        if (index == -1)
            page->SetWorkspaceIndex(at);
        else if (index >= at)
            page->SetWorkspaceIndex(index + 1);
    }
}

void RTreeWorkspace::RemoveFromOpenedList(int index)
{
    QTreeWidgetItem* head = fHeaders[kNodeOpen];
    if (!head)
        return;
    if (index >= 0 && index < head->childCount())
        delete head->takeChild(index);
    for (TFormEdit* page : std::as_const(gEditList)) {
        const int stored = page->GetWorkspaceIndex();
        if (stored == index)
            page->SetWorkspaceIndex(-1);
        else if (stored > index)
            page->SetWorkspaceIndex(stored - 1);
    }
}

void RTreeWorkspace::UpdateOpenedList(int index, const QString& caption)
{
    QTreeWidgetItem* head = fHeaders[kNodeOpen];
    if (!head)
        return;
    if (index == -1) {
        AddToOpenedList(caption);
        viewport()->update();
        return;
    }
    const int count = head->childCount();
    if (index < 0 || index >= count)
        return;
    QTreeWidgetItem* row = head->child(index);
    if (row->text(0) == caption)
        return;
    const bool beforeWrong = index >= 1 && head->child(index - 1)->text(0).compare(caption, Qt::CaseSensitive) > 0;
    const bool afterWrong =
        index < count - 1 && head->child(index + 1)->text(0).compare(caption, Qt::CaseSensitive) < 0;
    if (beforeWrong || afterWrong) {
        RemoveFromOpenedList(index);
        AddToOpenedList(caption);
        return;
    }
    row->setText(0, caption);
    row->setText(1, caption);
    UpdateNodeIcon(row, caption);
}

// ---- Recent Files ----

void RTreeWorkspace::UpdateRecentFiles()
{
    const int byName = gConfig ? gConfig->fWorkspaceFileOrder : 0;
    fRecentSortMode = byName;
    QTreeWidgetItem* head = fHeaders[kNodeRecent];
    if (!head || !gConfig)
        return;
    setUpdatesEnabled(false);
    DeleteChildren(head);
    const int limit = RecentCount();
    const RHistoryList& list = gConfig->fRecentFiles;
    int rows = 0;
    for (int i = 0; i < list.GetCount() && rows < limit; ++i) {
        const QString name = list.Get(i);
        if (IsOpen(name))
            continue;
        AddNodeSorted(head, name, kNodeRecent, byName ? -1 : i);
        ++rows;
    }
    ReapplyExpanded(head);
    setUpdatesEnabled(true);
}

int RTreeWorkspace::FindRecentNode(const QString& name) const
{
    const QTreeWidgetItem* head = fHeaders[kNodeRecent];
    if (!head)
        return -1;
    for (int i = 0; i < head->childCount(); ++i) {
        if (head->child(i)->text(0) == name)
            return i;
    }
    return -1;
}

void RTreeWorkspace::UpdateRecentFile(const QString& name)
{
    QTreeWidgetItem* head = fHeaders[kNodeRecent];
    if (fRecentLock || !head || !gConfig)
        return;
    const int byName = gConfig->fWorkspaceFileOrder;
    if (!byName)
        UpdateRecentFileTimes();
    const RHistoryList& list = gConfig->fRecentFiles;
    const int listed = list.Find(name);
    const int limit = RecentCount();
    if (listed != -1 && !IsOpen(name)) {
        if (FindRecentNode(name) != -1)
            return;
        AddNodeSorted(head, name, kNodeRecent, byName ? -1 : listed);
        if (head->childCount() > limit) {
            for (int i = list.GetCount() - 1; i >= 0; --i) {
                const int row = FindRecentNode(list.Get(i));
                if (row != -1) {
                    delete head->takeChild(row);
                    break;
                }
            }
        }
        return;
    }
    const int row = FindRecentNode(name);
    if (row == -1)
        return;
    delete head->takeChild(row);
    for (int i = 0; i < list.GetCount(); ++i) {
        const QString entry = list.Get(i);
        if (FindRecentNode(entry) == -1 && !IsOpen(entry)) {
            AddNodeSorted(head, entry, kNodeRecent, byName ? -1 : i);
            break;
        }
    }
}

void RTreeWorkspace::UpdateRecentFileTimes()
{
    QTreeWidgetItem* head = fHeaders[kNodeRecent];
    if (!head || !gConfig)
        return;
    const RHistoryList& list = gConfig->fRecentFiles;
    const int count = head->childCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* row = head->child(i);
        const int key = SortKey(row);
        if (key >= 0 && key < list.GetCount() && list.Get(key) == row->text(0))
            continue;
        row->setData(0, kSortKeyRole, list.Find(row->text(0)));
    }
    for (int pass = 0; pass < count - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            if (SortKey(head->child(i + 1)) < SortKey(head->child(i))) {
                QTreeWidgetItem* right = head->takeChild(i + 1);
                head->insertChild(i, right);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

int RTreeWorkspace::DeleteRecentNode(QTreeWidgetItem* item)
{
    if (GetNodeType(item) != kNodeRecent || !gConfig)
        return 0;
    gConfig->fRecentFiles.Delete(item->text(0));
    return 1;
}

int RTreeWorkspace::DeleteRecentProjectNode(QTreeWidgetItem* item)
{
    if (GetNodeType(item) != kNodeRecentProject || !gConfig)
        return 0;
    gConfig->fRecentProjects.Delete(item->text(0));
    return 1;
}

void RTreeWorkspace::SetSortRecentByName(int flag)
{
    if (!gConfig || gConfig->fWorkspaceFileOrder == flag)
        return;
    gConfig->fWorkspaceFileOrder = flag;
    UpdateRecentFiles();
}

void RTreeWorkspace::SetSortRecentProjectByName(int flag)
{
    if (!gConfig || gConfig->fWorkspaceProjectOrder == flag)
        return;
    gConfig->fWorkspaceProjectOrder = flag;
    UpdateRecentProjects();
}

// ---- Recent Projects ----

void RTreeWorkspace::UpdateRecentProjects()
{
    const int byName = gConfig ? gConfig->fWorkspaceProjectOrder : 0;
    fRecentProjectSortMode = byName;
    QTreeWidgetItem* head = fHeaders[kNodeRecentProject];
    if (!head || !gConfig)
        return;
    setUpdatesEnabled(false);
    DeleteChildren(head);
    const int limit = RecentCount();
    const RHistoryList& list = gConfig->fRecentProjects;
    const QString loaded = fProject ? fProject->fFilename : QString();
    int rows = 0;
    for (int i = 0; i < list.GetCount() && rows < limit; ++i) {
        const QString name = list.Get(i);
        if (fProject && name == loaded)
            continue;
        AddNodeSorted(head, name, kNodeRecentProject, byName ? -1 : i);
        ++rows;
    }
    ReapplyExpanded(head);
    setUpdatesEnabled(true);
}

// ---- Row commands of these sections ----

void RTreeWorkspace::on_ActionActivate_triggered()
{
    QTreeWidgetItem* row = currentItem();
    if (GetNodeType(row) != kNodeOpen || !fLink)
        return;
    if (TFormEdit* page = PageOf(row))
        fLink->SelectFile(page);
}

void RTreeWorkspace::on_ActionProperties_triggered()
{
    QTreeWidgetItem* row = currentItem();
    if (GetNodeType(row) != kNodeOpen || !fLink)
        return;
    if (TFormEdit* page = PageOf(row))
        fLink->ShowFileProperties(page);
}

QList<TFormEdit*> RTreeWorkspace::SelectedOpenPages() const
{
    QList<TFormEdit*> pages;
    for (QTreeWidgetItem* row : SelectedItemsInOrder()) {
        if (GetNodeType(row) == kNodeOpen) {
            if (TFormEdit* page = PageOf(row))
                pages << page;
        }
    }
    return pages;
}

QStringList RTreeWorkspace::SelectedTexts(int kind) const
{
    QStringList names;
    for (QTreeWidgetItem* row : SelectedItemsInOrder()) {
        if (GetNodeType(row) == kind)
            names << row->text(0);
    }
    return names;
}

void RTreeWorkspace::on_ActionClose_triggered()
{
    // Closing changes the rows: every page is found first, and one closed meanwhile is left alone.
    for (TFormEdit* page : SelectedOpenPages()) {
        if (fLink && gEditList.contains(page))
            fLink->CloseFile(page);
    }
}

void RTreeWorkspace::on_ActionSave_triggered()
{
    for (TFormEdit* page : SelectedOpenPages()) {
        if (fLink && gEditList.contains(page))
            fLink->SaveFile(page);
    }
}

void RTreeWorkspace::on_ActionOpen_triggered()
{
    if (!fLink)
        return;
    QStringList names;
    for (QTreeWidgetItem* row : SelectedItemsInOrder()) {
        const int kind = GetNodeType(row);
        if (kind < kNodeFavorite)
            continue;
        // Project folders are not files.
        if (kind == kNodeProject && GetProjectNodeType(row) != RProjectRecord::kFile)
            continue;
        names << row->text(0);
    }
    for (const QString& name : std::as_const(names))
        fLink->ShowFile(name);
}

void RTreeWorkspace::on_ActionOpenProject_triggered()
{
    QTreeWidgetItem* row = currentItem();
    if (GetNodeType(row) != kNodeRecentProject || !fLink)
        return;
    const QString name = row->text(0);
    if (fProject && fProject->fFilename == name)
        return;
    if (fLink->ProjectOpen(name) == 0 && fHeaders[kNodeProject] && !fHeaders[kNodeProject]->isHidden())
        setCurrentItem(fHeaders[kNodeProject]);
}

void RTreeWorkspace::on_ActionRecentRemove_triggered()
{
    int removed = 0;
    for (QTreeWidgetItem* row : SelectedItemsInOrder())
        removed += DeleteRecentNode(row);
    if (removed && fLink)
        fLink->RunCommand(RWorkspaceLink::kUpdateRecentFiles);
}

void RTreeWorkspace::on_ActionRecentRemoveProject_triggered()
{
    int removed = 0;
    for (QTreeWidgetItem* row : SelectedItemsInOrder())
        removed += DeleteRecentProjectNode(row);
    if (removed && fLink)
        fLink->RunCommand(RWorkspaceLink::kUpdateRecentProjects);
}

// ---- Favorite Files ----

int RTreeWorkspace::FindFavorite(const QString& name)
{
    if (!gConfig)
        return -1;
    const RStringList& list = gConfig->fFavorites;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (*list.Get(i) == name)
            return i;
    }
    return -1;
}

void RTreeWorkspace::AddToFavorites(const QString& name)
{
    QTreeWidgetItem* head = fHeaders[kNodeFavorite];
    if (!head || !gConfig)
        return;
    if (FindFavorite(name) == -1) {
        const int at = AddNodeSorted(head, name, kNodeFavorite, -1);
        gConfig->fFavorites.Insert(at, &name);
    }
    ReapplyExpanded(head);
}

void RTreeWorkspace::RemoveFromFavorites(const QString& name)
{
    QTreeWidgetItem* head = fHeaders[kNodeFavorite];
    if (!head || !gConfig)
        return;
    const int at = FindFavorite(name);
    if (at != -1) {
        gConfig->fFavorites.Delete(at);
        if (at < head->childCount())
            delete head->takeChild(at);
    }
    ReapplyExpanded(head);
}

void RTreeWorkspace::UpdateFavorites()
{
    QTreeWidgetItem* head = fHeaders[kNodeFavorite];
    if (!head || !gConfig)
        return;
    setUpdatesEnabled(false);
    DeleteChildren(head);
    const RStringList& list = gConfig->fFavorites;
    for (int i = 0; i < list.GetCount(); ++i)
        AddNodeSorted(head, *list.Get(i), kNodeFavorite, -1);
    ReapplyExpanded(head);
    setUpdatesEnabled(true);
}

void RTreeWorkspace::on_ActionAddToFavorites_triggered()
{
    QStringList names;
    for (QTreeWidgetItem* row : SelectedItemsInOrder()) {
        const int kind = GetNodeType(row);
        if (kind == kNodeOpen) {
            TFormEdit* page = PageOf(row);
            if (page && page->GetFile())
                names << page->GetFile()->GetName();
        } else if (kind == kNodeRecent || kind == kNodeBookmark) {
            names << row->text(0);
        }
    }
    for (const QString& name : std::as_const(names))
        AddToFavorites(name);
}

void RTreeWorkspace::on_ActionRemoveFromFavorites_triggered()
{
    for (const QString& name : SelectedTexts(kNodeFavorite))
        RemoveFromFavorites(name);
}

// ---- Bookmarked Files ----

void RTreeWorkspace::UpdateBookmarks()
{
    QTreeWidgetItem* head = fHeaders[kNodeBookmark];
    if (!head || !gConfig)
        return;
    setUpdatesEnabled(false);
    DeleteChildren(head);
    for (const auto& bookmark : gConfig->fBookmarks)
        AddNodeSorted(head, bookmark->name, kNodeBookmark, -1);
    ReapplyExpanded(head);
    setUpdatesEnabled(true);
}

void RTreeWorkspace::ClearBookmarksOf(const QString& name)
{
    if (!gConfig)
        return;
    RBookmark* bookmark = gConfig->FindBookmark(name);
    if (!bookmark)
        return;
    if (auto* view = qobject_cast<TFormEdit*>(bookmark->owner)) {
        // The view brings this section up to date itself.
        view->ClearBookmarks();
        return;
    }
    gConfig->DeleteBookmark(bookmark);
    UpdateBookmarks();
}

void RTreeWorkspace::on_ActionClearBookmarks_triggered()
{
    for (const QString& name : SelectedTexts(kNodeBookmark))
        ClearBookmarksOf(name);
}

void RTreeWorkspace::on_ActionOpenBookmark_triggered()
{
    if (!fLink)
        return;
    QStringList names;
    for (QTreeWidgetItem* row : SelectedItemsInOrder()) {
        if (GetNodeType(row) >= kNodeFavorite)
            names << row->text(0);
    }
    for (const QString& name : std::as_const(names)) {
        if (RFile* file = fLink->FindFilePtr(name)) {
            if (TFormEdit* view = TFormEdit::GetFirstFileView(file))
                fLink->SelectFile(view);
            continue;
        }
        if (R_ExtendedFileExists(name)) {
            fLink->OpenFile(name);
            continue;
        }
        const int answer = R_MessageBox(QMessageBox::Question,
                                        QStringLiteral("File '") + name +
                                            QStringLiteral("' does not exist. Would you like to remove the bookmarks "
                                                           "for this file?"),
                                        QStringLiteral("&Remove"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                        QMessageBox::RejectRole);
        if (answer == QMessageBox::AcceptRole)
            ClearBookmarksOf(name);
    }
}
