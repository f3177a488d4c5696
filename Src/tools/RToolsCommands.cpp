#include "RToolsCommands.h"

#include "FormCheckSum.h"
#include "FormCompare.h"
#include "FormEdit.h"
#include "FormOperation.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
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

void RToolsCommands::AllocateCompareDialog()
{
    if (FormCompare)
        return;
    FormCompare = new TFormCompare(fHost.DialogParent(), kToolDialogFlags);
    QObject::connect(FormCompare, &TFormCompare::ShowOutput, &fReceiver,
                     [this](int index) { fHost.ShowOutput(index); });
    QObject::connect(FormCompare, &TFormCompare::RefreshOutput, &fReceiver,
                     [this](int index, int) { fHost.RefreshOutput(index); });
}

void RToolsCommands::CompareFiles()
{
    AllocateCompareDialog();
    fHost.SaveFocus();
    FormCompare->Setup(QString(), QString(), -1, -1);
    if (FormCompare->exec() == QDialog::Accepted) {
        FormCompare->PerformComparison();
        if (FormOutputCompare)
            FormOutputCompare->FocusGrid();
    } else {
        fHost.ReturnFocus();
    }
}

void RToolsCommands::ClearComparison()
{
    if (FormOutputCompare)
        FormOutputCompare->on_ActionClear_triggered();
}

void RToolsCommands::NextDifference()
{
    if (FormOutputCompare)
        FormOutputCompare->NextDifference(1);
}

void RToolsCommands::PreviousDifference()
{
    if (FormOutputCompare)
        FormOutputCompare->NextDifference(-1);
}

void RToolsCommands::MergeLeft()
{
    if (FormOutputCompare)
        FormOutputCompare->MergeDifference(0);
}

void RToolsCommands::MergeRight()
{
    if (FormOutputCompare)
        FormOutputCompare->MergeDifference(1);
}

void RToolsCommands::CheckSum()
{
    if (!fHost.ActiveDocument())
        return;
    if (!FormCheckSum) {
        FormCheckSum = new TFormCheckSum(fHost.DialogParent(), kToolDialogFlags);
        QObject::connect(FormCheckSum, &TFormCheckSum::ShowOutput, &fReceiver,
                         [this](int index) { fHost.ShowOutput(index); });
    }
    fHost.SaveFocus();
    FormCheckSum->Setup();
    const int result = FormCheckSum->exec();
    if (FormOutputChecksum)
        FormOutputChecksum->Refresh();
    if (result == QDialog::Accepted && FormOutputChecksum)
        FormOutputChecksum->FocusGrid();
    else
        fHost.ReturnFocus();
}
