// The Workspace panel and the Project tab: their creation, and the window's bookkeeping that they mirror (open
// pages, recent files and projects, bookmarked files).

#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormOutputProject.h"
#include "FormWindowList.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RMainWorkspaceLink.h"
#include "RTabToolTip.h"
#include "RTreeWorkspace.h"

#include <QDockWidget>

void TFormZyqEd::CreateWorkspacePanels()
{
    fWorkspaceLink = std::make_unique<RMainWorkspaceLink>(this);
    RTreeWorkspace::fLink = fWorkspaceLink.get();
    FormWorkspace = new TFormWorkspace(DockWorkspace);
    DockWorkspace->setWidget(FormWorkspace);
    FormOutputProject = new TFormOutputProject(DockProject);
    DockProject->setWidget(FormOutputProject);
    TFormWindowList::fUpdateNodeIcon = [](QTreeWidgetItem* item, const QString& key, int kind) {
        TFormWorkspace::UpdateNodeIcon(item, kind, key);
    };
    TFormFileBarList::fDecorate = [](QTreeWidgetItem* item, const QString& file, int kind) {
        TFormWorkspace::UpdateNodeIcon(item, kind, file);
        const QString value = item->data(0, Qt::UserRole).toString();
        if (!value.isEmpty())
            item->setToolTip(0, TFormWorkspace::CreateToolTip(value));
    };
    // Tabs and the lists of files beside them show the workspace's tool tip of a file.
    R_SetTabToolTipMaker([](const QString& path) { return TFormWorkspace::CreateToolTip(path); });
    gConfig->RegisterBlock(
        RConfigBlock::FormWorkspace,
        {[](FILE* file, int version) { return FormWorkspace ? FormWorkspace->ReadOptions(file, version) : 0; },
         [](FILE* file, int version) { return FormWorkspace ? FormWorkspace->WriteOptions(file, version) : 0; }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputProject,
        {[](FILE* file, int version) { return FormOutputProject ? FormOutputProject->ReadOptions(file, version) : 0; },
         [](FILE* file, int version) {
             return FormOutputProject ? FormOutputProject->WriteOptions(file, version) : 0;
         }});
}

void TFormZyqEd::UpdateOpenedList(TFormEdit* document, const QString& title)
{
    // A window titles itself once before it joins the page list; its row comes with the title it gets there.
    if (FormWorkspace && document && gEditList.contains(document))
        FormWorkspace->UpdateOpenedList(document->GetWorkspaceIndex(), title);
}

void TFormZyqEd::UpdateBookmarkedFiles()
{
    if (FormWorkspace)
        FormWorkspace->UpdateBookmarks();
}
