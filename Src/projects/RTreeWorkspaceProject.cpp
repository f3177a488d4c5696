// The workspace tree's project rows: building them from the project's records, finding and selecting rows,
// renaming folders in place, the close-project button on the "Project" row and the project commands of the
// context menu. Rows are walked with explicit stacks, so that a deeply nested project cannot exhaust the stack.

#include "FormEdit.h"
#include "FormProjectFolder.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProject.h"
#include "RTheme.h"
#include "RToolButton.h"
#include "RTreeWorkspace.h"
#include "RUtilPath.h"
#include "RWorkspaceLink.h"
#include "RWorkspaceTreeWidgetItem.h"

#include <QEvent>
#include <QHoverEvent>
#include <utility>
#include <vector>

namespace {

constexpr int kCloseButtonWidth = 16;
// Deeper folders show closed: the view and the rows' own destructors recurse once per level.
constexpr int kMaxRowDepth = 256;
constexpr int kCurrentButtonSlot = 87;
constexpr int kHoverButtonSlot = 119;

QString PathColumnText(const RProjectRecord* record)
{
    return record->IsLive() ? record->directory + QLatin1Char('/') : record->name;
}

template <typename Value> void SetIfDiffers(QTreeWidgetItem* item, int column, int role, const Value& value)
{
    if (item->data(column, role) != QVariant(value))
        item->setData(column, role, value);
}

} // namespace

void RTreeWorkspace::UpdateProject(RProject* project)
{
    fProject = project;
    QTreeWidgetItem* head = fHeaders[kNodeProject];
    if (!head)
        return;
    const QString base = project ? R_GetBaseNameNoExt(project->fFilename) : QString();
    QString title = QStringLiteral("Project");
    if (project) {
        title += QStringLiteral(": ") + base;
        if (project->fModified)
            title += QLatin1Char('*');
    }
    if (head->text(0) != title)
        head->setText(0, title);
    UpdateProjectNodes(head, nullptr);
    if (!project)
        fCloseProjectButton->hide();
    if (QTreeWidgetItem* open = fHeaders[kNodeOpen]) {
        QString openTitle = QStringLiteral("Open Files");
        if (project && project->fIncludeWorkspace)
            openTitle += QStringLiteral(": ") + base;
        if (open->text(0) != openTitle)
            open->setText(0, openTitle);
    }
}

void RTreeWorkspace::UpdateProjectNodes(QTreeWidgetItem* row, RProjectRecord* record)
{
    if (!row)
        return;
    const bool wasOff = fUpdatesOff;
    const bool updates = updatesEnabled();
    fUpdatesOff = true;
    setUpdatesEnabled(false);
    int rowDepth = 0;
    for (const QTreeWidgetItem* up = row->parent(); up; up = up->parent())
        ++rowDepth;
    bool tooDeep = false;
    struct Pending
    {
        QTreeWidgetItem* row;
        RProjectRecord* record;
        int depth;
    };
    std::vector<Pending> pending{{row, record, rowDepth}};
    while (!pending.empty()) {
        auto [w, r, depth] = pending.back();
        pending.pop_back();
        int n = fProject ? fProject->GetNumRecords(r) : 0;
        if (r && r->kind != RProjectRecord::kFile) {
            if (r->IsLive() && r->open && !r->scanned && fProject) {
                fProject->ScanFolderForFiles(r);
                n = fProject->GetNumRecords(r);
            }
            SetIfDiffers(w, 0, Qt::DisplayRole, r->name);
            w->setFlags(w->flags() | Qt::ItemIsEditable);
            w->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            UpdateNodeIcon(w, r->name);
            if (!r->open)
                n = 0;
        }
        if (depth >= kMaxRowDepth && n > 0) {
            n = 0;
            tooDeep = true;
        }
        while (w->childCount() > n)
            delete w->takeChild(w->childCount() - 1);
        QList<QTreeWidgetItem*> added;
        const int existing = w->childCount();
        for (int i = 0; i < n; ++i) {
            RProjectRecord* child = fProject->GetRecord(i, r);
            QTreeWidgetItem* q = nullptr;
            if (i < existing) {
                q = w->child(i);
            } else {
                q = new RWorkspaceTreeWidgetItem(kNodeProject);
                added << q;
            }
            static_cast<RWorkspaceTreeWidgetItem*>(q)->fRecord = child;
            SetIfDiffers(q, 0, Qt::DisplayRole, child->name);
            SetIfDiffers(q, 1, Qt::DisplayRole, PathColumnText(child));
            if (child->kind == RProjectRecord::kFile) {
                UpdateNodeIcon(q, child->name);
                q->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                const Qt::ItemFlags flags = (q->flags() & ~Qt::ItemIsEditable) | Qt::ItemIsDragEnabled;
                if (q->flags() != flags)
                    q->setFlags(flags);
                if (q->childCount() > 0)
                    qDeleteAll(q->takeChildren());
            }
        }
        // One insertion for all new rows: a live folder of many files would otherwise pay per row.
        if (!added.isEmpty())
            w->addChildren(added);
        for (int i = 0; i < n; ++i) {
            RProjectRecord* child = fProject->GetRecord(i, r);
            if (child->kind != RProjectRecord::kFile)
                pending.push_back({w->child(i), child, depth + 1});
        }
        // Expanding needs the children in place.
        if (r && r->kind != RProjectRecord::kFile && w->isExpanded() != (r->open != 0))
            w->setExpanded(r->open != 0);
    }
    if (QTreeWidgetItem* head = fHeaders[kNodeProject]) {
        if (head->isExpanded() != (ExpandedFlag(kNodeProject) != 0))
            head->setExpanded(ExpandedFlag(kNodeProject) != 0);
    }
    setUpdatesEnabled(updates);
    fUpdatesOff = wasOff;
    if (tooDeep)
        R_ShowStatusWarning(
            QStringLiteral("Project folders nested deeper than %1 levels are not shown.").arg(kMaxRowDepth));
}

void RTreeWorkspace::UpdateProjectNode(RProjectRecord* record)
{
    QTreeWidgetItem* head = fHeaders[kNodeProject];
    if (!head)
        return;
    if (QTreeWidgetItem* row = FindProjectNode(record, head))
        UpdateProjectNodes(row, record);
}

QTreeWidgetItem* RTreeWorkspace::FindProjectNode(const RProjectRecord* record, QTreeWidgetItem* row)
{
    if (!row || !record)
        return nullptr;
    std::vector<std::pair<QTreeWidgetItem*, int>> pending{{row, 0}};
    while (!pending.empty()) {
        auto& [parent, next] = pending.back();
        if (next >= parent->childCount()) {
            pending.pop_back();
            continue;
        }
        QTreeWidgetItem* q = parent->child(next++);
        if (GetProjectRecord(q) == record)
            return q;
        if (q->childCount() > 0 && q->isExpanded())
            pending.emplace_back(q, 0);
    }
    return nullptr;
}

void RTreeWorkspace::SelectProjectNode(const RProjectRecord* record)
{
    QTreeWidgetItem* head = fHeaders[kNodeProject];
    if (!head || head->isHidden())
        return;
    if (!record) {
        setCurrentItem(head);
        return;
    }
    if (QTreeWidgetItem* row = FindProjectNode(record, head))
        setCurrentItem(row);
}

void RTreeWorkspace::EditProjectNode(const RProjectRecord* record)
{
    SelectProjectNode(record);
    QTreeWidgetItem* row = currentItem();
    if (row && GetProjectRecord(row) == record)
        editItem(row, 0);
}

RProjectRecord* RTreeWorkspace::GetProjectRecord(const QTreeWidgetItem* item)
{
    if (GetNodeType(item) != kNodeProject)
        return nullptr;
    return static_cast<const RWorkspaceTreeWidgetItem*>(item)->fRecord;
}

int RTreeWorkspace::GetProjectNodeType(const QTreeWidgetItem* item)
{
    const RProjectRecord* record = GetProjectRecord(item);
    return record ? record->kind : -1;
}

RProjectRecord* RTreeWorkspace::GetCurrentParentNode() const
{
    for (QTreeWidgetItem* row = currentItem(); row && GetNodeType(row) == kNodeProject; row = row->parent()) {
        RProjectRecord* record = GetProjectRecord(row);
        if (record && record->kind == RProjectRecord::kFolder)
            return record;
    }
    return nullptr;
}

void RTreeWorkspace::SetProjectNodeOpen(QTreeWidgetItem* item, int open)
{
    // Rebuilding rows expands and collapses them too; those are not the user's.
    if (fUpdatesOff)
        return;
    RProjectRecord* record = GetProjectRecord(item);
    if (!record || record->kind == RProjectRecord::kFile)
        return;
    record->open = open ? 1 : 0;
    if (fLink)
        fLink->UpdateProjectNode(record);
    else
        UpdateProjectNode(record);
}

QTreeWidgetItem* RTreeWorkspace::ProjectParentRow(QTreeWidgetItem* item) const
{
    return item ? item->parent() : nullptr;
}

void RTreeWorkspace::On_ItemChanged(QTreeWidgetItem* item, int column)
{
    if (fUpdatesOff || column != 0 || !fProject)
        return;
    RProjectRecord* record = GetProjectRecord(item);
    if (!record || (record->kind != RProjectRecord::kFolder && record->kind != RProjectRecord::kLiveFolder))
        return;
    const QString text = item->text(0);
    if (text == record->name)
        return;
    RProjectRecord* folder = GetProjectRecord(ProjectParentRow(item));
    const int found = fProject->FindFile(text, folder, record->kind);
    if (found < 0 || fProject->GetRecord(found, folder) == record) {
        record->name = text;
        R_ClearStatusMessage();
    } else {
        R_ShowStatusWarning(QStringLiteral("Folder name '%1' alread exists.").arg(text));
        record->name = fProject->GetUniqueName(text + QLatin1Char('_'), folder, record->kind, 1);
    }
    fProject->SortFileRecord(folder, record);
    if (fLink) {
        fLink->ProjectSetModified(1, 1);
        // The record moved among its siblings: their rows follow.
        if (folder)
            fLink->UpdateProjectNode(folder);
        else
            fLink->UpdateProject();
    } else {
        UpdateProject(fProject);
    }
    SelectProjectNode(record);
}

bool RTreeWorkspace::event(QEvent* e)
{
    if (e->type() == QEvent::HoverLeave) {
        fCloseProjectButton->hide();
    } else if (e->type() == QEvent::HoverMove && fHeaders[kNodeProject]) {
        const QPoint at = static_cast<QHoverEvent*>(e)->position().toPoint();
        const QPoint inViewport = viewport()->mapFrom(this, at);
        QTreeWidgetItem* head = fHeaders[kNodeProject];
        if (fProject && itemAt(inViewport) == head) {
            const QRect row = visualItemRect(head);
            fCloseProjectButton->setGeometry(row.left() + row.width() - kCloseButtonWidth, row.top(), kCloseButtonWidth,
                                             row.height());
            fCloseProjectButton->show();
            ColorProjectIcons();
            fCloseProjectButton->raise();
        } else {
            fCloseProjectButton->hide();
        }
    }
    return RTreeWidget::event(e);
}

void RTreeWorkspace::ColorProjectIcons()
{
    if (!fCloseProjectButton->isVisible() || !gTheme)
        return;
    const bool current = currentItem() == fHeaders[kNodeProject] && hasFocus();
    QPalette palette = fCloseProjectButton->palette();
    palette.setColor(QPalette::All, QPalette::Window,
                     gTheme->GetQColor(current ? kCurrentButtonSlot : kHoverButtonSlot));
    fCloseProjectButton->setPalette(palette);
}

void RTreeWorkspace::On_ItemSelected(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    QTreeWidgetItem* head = fHeaders[kNodeProject];
    if (head && (current == head || previous == head))
        ColorProjectIcons();
}

void RTreeWorkspace::On_CloseProjectButton_clicked()
{
    fCloseProjectButton->hide();
    if (fLink)
        fLink->RunCommand(RWorkspaceLink::kProjectClose);
}

void RTreeWorkspace::on_ActionProjectRename_triggered()
{
    QTreeWidgetItem* row = currentItem();
    const int kind = GetProjectNodeType(row);
    if (fProject && (kind == RProjectRecord::kFolder || kind == RProjectRecord::kLiveFolder))
        editItem(row, 0);
}

void RTreeWorkspace::on_ActionProjectFolderOptions_triggered()
{
    RProjectRecord* record = GetProjectRecord(currentItem());
    if (!record || record->kind != RProjectRecord::kLiveFolder)
        return;
    if (!fFolderDialog)
        fFolderDialog = new TFormProjectFolder(window(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                             Qt::WindowCloseButtonHint);
    fFolderDialog->Setup(1, record);
    if (fFolderDialog->exec() != QDialog::Accepted || !fFolderDialog->GetChanged())
        return;
    record->scanned = 0;
    if (fLink) {
        fLink->ProjectSetModified(1, 1);
        fLink->UpdateProjectNode(record);
    }
}

void RTreeWorkspace::on_ActionProjectRemove_triggered()
{
    const QList<QTreeWidgetItem*> selection = SelectedItemsInOrder();
    QList<RProjectRecord*> records;
    for (QTreeWidgetItem* row : selection) {
        RProjectRecord* record = GetProjectRecord(row);
        if (!record)
            continue;
        bool underSelected = false;
        for (QTreeWidgetItem* up = row->parent(); up && !underSelected; up = up->parent())
            underSelected = up->isSelected();
        if (!underSelected)
            records << record;
    }
    int removed = 0;
    if (fLink) {
        for (RProjectRecord* record : std::as_const(records))
            removed += fLink->ProjectRemove(fProject, record);
    }
    if (removed > 0)
        R_ShowStatusMessage(QStringLiteral("Removed file from project."));
    else
        R_ShowStatusMessage(QStringLiteral("Could not remove file from project."));
}

void RTreeWorkspace::on_ActionAddToProject_triggered()
{
    QStringList names;
    for (QTreeWidgetItem* row : SelectedItemsInOrder()) {
        const int kind = GetNodeType(row);
        if (kind == kNodeOpen) {
            TFormEdit* page = fLink ? fLink->FindEditPtr(row->text(0)) : nullptr;
            if (page && page->GetFile())
                names << page->GetFile()->GetName();
        } else if (kind >= kNodeFavorite && kind <= kNodeBookmark) {
            names << row->text(0);
        }
    }
    if (!fProject)
        return;
    int added = 0;
    RProjectRecord* last = nullptr;
    for (const QString& name : std::as_const(names)) {
        if (fProject->FindFile(name, nullptr, RProjectRecord::kFile) != -1)
            continue;
        last = fProject->AddFileSorted(name, nullptr, RProjectRecord::kFile, 0);
        ++added;
    }
    if (!added)
        return;
    if (fLink) {
        fLink->ProjectSetModified(1, 1);
        fLink->UpdateProject();
    }
    SelectProjectNode(last);
}
