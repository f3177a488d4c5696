// The Tools menu's hex operations and Sort command, and the report of a sort's end.

#include "FormEdit.h"
#include "FormOperation.h"
#include "FormSort.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RDocumentWorker.h"
#include "RProgress.h"
#include "RThreadWorker.h"

namespace {

constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

void ReportSortFinished(QObject* receiver, int kind, int result)
{
    static_cast<TFormZyqEd*>(receiver)->On_SortFinished(kind, result);
}

} // namespace

void TFormZyqEd::RegisterOperationDialogs()
{
    gConfig->RegisterBlock(RConfigBlock::FormOperation,
                           {[](FILE* file, int version) { return TFormOperation::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormOperation::WriteOptions(file, version); }});
    gConfig->RegisterBlock(RConfigBlock::SortOptions,
                           {[](FILE* file, int version) { return TFormSort::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormSort::WriteOptions(file, version); }});
    RThreadWorker::SetFinishedReceiver(this, &ReportSortFinished);
}

void TFormZyqEd::PerformHexOperation(int op)
{
    if (!gEdit)
        return;
    if (!FormOperation) {
        QWidget* parent = GetFrameWindow() ? GetFrameWindow() : this;
        FormOperation = new TFormOperation(parent, kToolDialogFlags);
    }
    SaveFocus();
    FormOperation->Setup(op);
    if (FormOperation->exec() == QDialog::Accepted)
        FormOperation->PerformOperation();
    RestoreFocus(1);
}

void TFormZyqEd::on_ActionToolsOperationAssign_triggered()
{
    PerformHexOperation(0);
}

void TFormZyqEd::on_ActionToolsOperationAdd_triggered()
{
    PerformHexOperation(1);
}

void TFormZyqEd::on_ActionToolsOperationSubtract_triggered()
{
    PerformHexOperation(2);
}

void TFormZyqEd::on_ActionToolsOperationMultiply_triggered()
{
    PerformHexOperation(3);
}

void TFormZyqEd::on_ActionToolsOperationDivide_triggered()
{
    PerformHexOperation(4);
}

void TFormZyqEd::on_ActionToolsOperationNegate_triggered()
{
    PerformHexOperation(5);
}

void TFormZyqEd::on_ActionToolsOperationModulus_triggered()
{
    PerformHexOperation(6);
}

void TFormZyqEd::on_ActionToolsOperationMinimum_triggered()
{
    PerformHexOperation(7);
}

void TFormZyqEd::on_ActionToolsOperationMaximum_triggered()
{
    PerformHexOperation(8);
}

void TFormZyqEd::on_ActionToolsOperationSwap_triggered()
{
    PerformHexOperation(9);
}

void TFormZyqEd::on_ActionToolsOperationAnd_triggered()
{
    PerformHexOperation(10);
}

void TFormZyqEd::on_ActionToolsOperationOr_triggered()
{
    PerformHexOperation(11);
}

void TFormZyqEd::on_ActionToolsOperationXor_triggered()
{
    PerformHexOperation(12);
}

void TFormZyqEd::on_ActionToolsOperationInvert_triggered()
{
    PerformHexOperation(13);
}

void TFormZyqEd::on_ActionToolsOperationShiftLeft_triggered()
{
    PerformHexOperation(14);
}

void TFormZyqEd::on_ActionToolsOperationShiftRight_triggered()
{
    PerformHexOperation(15);
}

void TFormZyqEd::on_ActionToolsOperationBlockShiftLeft_triggered()
{
    PerformHexOperation(16);
}

void TFormZyqEd::on_ActionToolsOperationBlockShiftRight_triggered()
{
    PerformHexOperation(17);
}

void TFormZyqEd::on_ActionToolsOperationRotateLeft_triggered()
{
    PerformHexOperation(18);
}

void TFormZyqEd::on_ActionToolsOperationRotateRight_triggered()
{
    PerformHexOperation(19);
}

void TFormZyqEd::on_ActionToolsOperationUpperCase_triggered() {}

void TFormZyqEd::on_ActionToolsOperationLowerCase_triggered() {}

void TFormZyqEd::on_ActionToolsOperations_triggered() {}

void TFormZyqEd::on_ActionToolsSort_triggered()
{
    if (!gEdit)
        return;
    if (!FormSort) {
        QWidget* parent = GetFrameWindow() ? GetFrameWindow() : this;
        FormSort = new TFormSort(parent, kToolDialogFlags);
    }
    // Sort during a sort stops it.
    if (gEdit->IsSortRunning()) {
        if (RDocumentWorker* worker = gEdit->FindWorkerThread(RDocumentWorker::kKindSort))
            worker->Cancel();
        return;
    }
    SaveFocus();
    FormSort->Setup(gEdit);
    if (FormSort->exec() == QDialog::Accepted && gEdit) {
        gEdit->SortStart(FormSort->GetOptions());
        UpdateMenuTools(0);
    }
    RestoreFocus(1);
}

void TFormZyqEd::On_SortFinished(int, int)
{
    UpdateMenuTools(0);
}
