#include "ROptionsToolbarsPage.h"

#include "ROptionsCopies.h"
#include "ROptionsHost.h"
#include "RToolBarList.h"
#include "RToolBarTree.h"
#include "ui_FormOptionsToolbars.h"

#include <QTreeWidget>

void ROptionsToolbarsPage::Load(const RConfig&)
{
    // The command tree is rebuilt on the next showing, with the lists as they are now.
    fCopies.fToolbarTreeState.Save(fForm.TreeToolbarActions);
    fForm.TreeToolbarActions->clear();
    fCopies.fToolBars->CopyToolBars(R_ToolBarLayouts());
    fForm.TreeToolbars->SetToolBars(fCopies.fToolBars.get());
}

void ROptionsToolbarsPage::Store(RConfig&)
{
    R_ToolBarLayouts().CopyToolBars(*fCopies.fToolBars);
    if (ROptionsHost* host = ROptionsHost::Installed())
        host->ApplyToolbars(0);
}

void ROptionsToolbarsPage::Reset()
{
    RToolBarList& layouts = *fCopies.fToolBars;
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
    fForm.TreeToolbars->CalculateTextWidth();
    fForm.TreeToolbars->Refresh();
}
