#include "ROptionsToolbarsPage.h"

#include "FormOptions.h"
#include "ROptionsHost.h"
#include "RToolBarList.h"
#include "RToolBarTree.h"

#include <QTreeWidget>

void ROptionsToolbarsPage::Load(const RConfig&)
{
    TFormOptions& d = fDialog;
    // The command tree is rebuilt on the next showing, with the lists as they are now.
    TFormOptions::SaveTreeState(d.TreeToolbarActions, d.fToolbarTreeState);
    d.TreeToolbarActions->clear();
    d.fToolBars->CopyToolBars(R_ToolBarLayouts());
    d.TreeToolbars->SetToolBars(d.fToolBars.get());
}

void ROptionsToolbarsPage::Store(RConfig&)
{
    R_ToolBarLayouts().CopyToolBars(*fDialog.fToolBars);
    if (ROptionsHost* host = TFormOptions::GetHost())
        host->ApplyToolbars(0);
}

void ROptionsToolbarsPage::Reset()
{
    RToolBarList& layouts = *fDialog.fToolBars;
    // Walked from the end, so that a layout moved there is not met again.
    for (int i = layouts.GetCount() - 1; i >= 0; --i) {
        RToolBarInfo* layout = layouts.Get(i);
        if (!layout->isBuiltIn && !layout->isDeleted) {
            layout->isDeleted = 1;
            layouts.MoveToEnd(i);
        } else if (layout->isBuiltIn && layout->isCustomized) {
            layout->ResetActions();
            layout->modified = 1;
            layout->SetIsCustomized(0);
        }
    }
    fDialog.TreeToolbars->CalculateTextWidth();
    fDialog.TreeToolbars->Refresh();
}
