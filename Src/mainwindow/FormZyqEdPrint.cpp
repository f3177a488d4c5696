// File > Print, Print Preview and Page Setup: each acts on the active document and gives the focus back after.

#include "FormEdit.h"
#include "FormPageSetup.h"
#include "FormZyqEd.h"

void TFormZyqEd::on_ActionFilePrint_triggered()
{
    if (!gEdit)
        return;
    SaveFocus();
    TFormPageSetup::AllocatePageSetupDialog();
    FormPageSetup->ShowPrintDialog();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFilePrintPreview_triggered()
{
    if (!gEdit)
        return;
    SaveFocus();
    TFormPageSetup::ShowPrintPreviewDialog();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionFilePageSetup_triggered()
{
    if (!gEdit)
        return;
    SaveFocus();
    TFormPageSetup::ShowPageSetupDialog();
    RestoreFocus(1);
}
