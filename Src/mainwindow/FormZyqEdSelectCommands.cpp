// The select bar the Select menu's Range shows (its commands are RSelectCommands), and Go to Definition and
// Declaration.

#include "FormEdit.h"
#include "FormSelectBar.h"
#include "FormZyqEd.h"

TFormSelectBar* TFormZyqEd::AllocateSelectBar()
{
    if (!FormSelectBar) {
        FormSelectBar = new TFormSelectBar(this);
        FormSelectBar->hide();
    }
    return FormSelectBar;
}

void TFormZyqEd::on_ActionViewGotoDefinition_triggered()
{
    if (gEdit)
        gEdit->GotoDefinition(1);
}

void TFormZyqEd::on_ActionViewGotoDeclaration_triggered()
{
    if (gEdit)
        gEdit->GotoDefinition(0);
}
