// View > Word Wrap.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RMainGlobals.h"

void TFormZyqEd::on_ActionViewWordWrap_triggered()
{
    EnsureFormFileBarHidden();
    if (gEdit && gEdit->HasTextInterface())
        gEdit->SetWordWrap(gEdit->GetWordWrap() ? 0 : 1);
    UpdateMenuView(0);
    RestoreFocus(1);
}
