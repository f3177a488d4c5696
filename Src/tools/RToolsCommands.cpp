#include "RToolsCommands.h"

#include "FormEdit.h"
#include "FormOperation.h"
#include "FormSort.h"
#include "RDocumentWorker.h"
#include "RToolsCommandsHost.h"

namespace {

constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

void RToolsCommands::PerformHexOperation(int op)
{
    if (!fHost.ActiveDocument())
        return;
    if (!FormOperation)
        FormOperation = new TFormOperation(fHost.DialogParent(), kToolDialogFlags);
    fHost.SaveFocus();
    FormOperation->Setup(op);
    if (FormOperation->exec() == QDialog::Accepted)
        FormOperation->PerformOperation();
    fHost.ReturnFocus();
}

void RToolsCommands::Sort()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    if (!FormSort)
        FormSort = new TFormSort(fHost.DialogParent(), kToolDialogFlags);
    if (document->IsSortRunning()) {
        if (RDocumentWorker* worker = document->FindWorkerThread(RDocumentWorker::kKindSort))
            worker->Cancel();
        return;
    }
    fHost.SaveFocus();
    FormSort->Setup(document);
    // The dialog's own loop may have changed the current document.
    if (FormSort->exec() == QDialog::Accepted && (document = fHost.ActiveDocument())) {
        document->SortStart(FormSort->GetOptions());
        fHost.UpdateMenu();
    }
    fHost.ReturnFocus();
}
