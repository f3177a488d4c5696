// View > Word Wrap and View > Show Old File Bar.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RMainGlobals.h"

void TFormZyqEd::on_ActionViewWordWrap_triggered()
{
    EnsureFormFileBarHidden();
    if (gEdit && gEdit->HasTextInterface())
        gEdit->SetWordWrap(gEdit->GetWordWrap() ? 0 : 1);
    UpdateMenuView(0);
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionViewFileBarOld_triggered()
{
    if (!gEdit || !gConfig)
        return;
    int& shown = gEdit->IsScript() || gEdit->IsTemplate() ? gConfig->fOldFileBarScripts : gConfig->fOldFileBar;
    shown = shown ? 0 : 1;
    ApplyAllInterfaces();
    UpdateMenuView(0);
    RestoreFocus(1);
}
