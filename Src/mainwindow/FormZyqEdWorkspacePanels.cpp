// The window's bookkeeping that the Workspace panel and the Project tab mirror (open pages and bookmarked
// files); RMainToolPanels makes the panels.

#include "FormEdit.h"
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
