#include "RPrintCommands.h"

#include "FormEdit.h"
#include "FormPageSetup.h"
#include "RPrintHost.h"

namespace {

// Runs one printing dialog chain when a document is open, with the focus saved before and given back after.
template <typename Run> void WithDocument(RPrintHost& host, Run run)
{
    if (!gEdit)
        return;
    host.SaveFocus();
    run();
    host.ReturnFocus();
}

} // namespace

void RPrintCommands::Print()
{
    WithDocument(fHost, [] {
        TFormPageSetup::AllocatePageSetupDialog();
        FormPageSetup->ShowPrintDialog();
    });
}

void RPrintCommands::PrintPreview()
{
    WithDocument(fHost, [] { TFormPageSetup::ShowPrintPreviewDialog(); });
}

void RPrintCommands::PageSetup()
{
    WithDocument(fHost, [] { TFormPageSetup::ShowPageSetupDialog(); });
}
