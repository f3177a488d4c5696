// The window's bookkeeping that the Workspace panel and the Project tab mirror (open pages, recent files and
// projects, bookmarked files); RMainToolPanels makes the panels.

#include "FormEdit.h"
#include "FormOutputProject.h"
#include "FormStartup.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RMainGlobals.h"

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

void TFormZyqEd::UpdateRecentFile(const QString& name)
{
    if (FormWorkspace)
        FormWorkspace->UpdateRecentFile(name);
    if (FormStartup)
        FormStartup->UpdateRecentFiles();
}

void TFormZyqEd::UpdateRecentFiles()
{
    if (FormWorkspace)
        FormWorkspace->UpdateRecentFiles();
    if (FormStartup)
        FormStartup->UpdateRecentFiles();
}

void TFormZyqEd::UpdateRecentProjects()
{
    if (FormWorkspace)
        FormWorkspace->UpdateRecentProjects();
    if (FormOutputProject)
        FormOutputProject->UpdateRecentProjects();
}
