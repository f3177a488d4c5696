#include "RToolsCommands.h"

#include "FormBaseConverter.h"
#include "FormCheckSum.h"
#include "FormCompare.h"
#include "FormConverter.h"
#include "FormDisasm.h"
#include "FormEdit.h"
#include "FormExport.h"
#include "FormHistogram.h"
#include "FormOperation.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputHistogram.h"
#include "FormSort.h"
#include "FormVisualize.h"
#include "RAppGlobals.h"
#include "RCharSet.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RConverter.h"
#include "RDocumentWorker.h"
#include "RExternal.h"
#include "RFile.h"
#include "RHistogram.h"
#include "RLinefeeds.h"
#include "RThreadWorker.h"
#include "RToolsCommandsHost.h"

#include <QDockWidget>
#include <cstdio>

namespace {

constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The dialog of a tool that works on the host's active document, made once, with the focus saved for its return;
// null when no document is open.
template <class Dialog> Dialog* OpenOnDocument(RToolsCommandsHost& host, Dialog*& dialog)
{
    if (!host.ActiveDocument())
        return nullptr;
    if (!dialog)
        dialog = new Dialog(host.DialogParent(), kToolDialogFlags);
    host.SaveFocus();
    return dialog;
}

} // namespace

void RToolsCommands::PerformHexOperation(int op)
{
    if (!OpenOnDocument(fHost, FormOperation))
        return;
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
    if (!OpenOnDocument(fHost, FormCheckSum))
        return;
    // Joined once, whichever commands made the dialog.
    QObject::disconnect(FormCheckSum, &TFormCheckSum::ShowOutput, &fReceiver, nullptr);
    QObject::connect(FormCheckSum, &TFormCheckSum::ShowOutput, &fReceiver,
                     [this](int index) { fHost.ShowOutput(index); });
    FormCheckSum->Setup();
    const int result = FormCheckSum->exec();
    if (FormOutputChecksum)
        FormOutputChecksum->Refresh();
    if (result == QDialog::Accepted && FormOutputChecksum)
        FormOutputChecksum->FocusGrid();
    else
        fHost.ReturnFocus();
}

void RToolsCommands::Histogram()
{
    if (!OpenOnDocument(fHost, FormHistogram))
        return;
    FormHistogram->Setup();
    if (FormHistogram->exec() != QDialog::Accepted) {
        fHost.ReturnFocus();
        return;
    }
    // The dialog may have closed the document behind it; only a live one is counted.
    TFormEdit* document = fHost.ActiveDocument();
    if (!document)
        return;
    Rint64 start = 0;
    Rint64 size = document->GetDataSize();
    if (TFormHistogram::fRange == 1 && document->GetSelSize() > 0) {
        start = document->GetSelStart();
        size = document->GetSelSize();
    }
    auto* histogram = dynamic_cast<RHistogram*>(document->CreateHistogram());
    const int result =
        histogram ? histogram->CalculateHistogram(
                        document->GetFile(), start, size, TFormHistogram::fType, TFormHistogram::GetNumBuckets(),
                        TFormHistogram::GetMinValue(), TFormHistogram::GetMaxValue(), document->GetOperatorEndian(),
                        document->GetCharSetID(), 1, TFormHistogram::fCalculateHistogram,
                        TFormHistogram::fCalculateEntropy, TFormHistogram::fBlockSize, TFormHistogram::fMaxBlocks)
                  : -1;
    if (result == 0) {
        fHost.ShowOutput(4);
        fHost.RefreshOutput(4);
        if (FormOutputHistogram) {
            // A dock shown behind another tab is not visible yet; its rows and title must still be the new ones.
            FormOutputHistogram->Refresh();
            FormOutputHistogram->FocusGrid();
        }
    } else {
        if (FormOutputHistogram)
            FormOutputHistogram->Refresh();
        fHost.ReturnFocus();
    }
}

void RToolsCommands::Disassemble()
{
    if (!OpenOnDocument(fHost, FormDisasm))
        return;
    FormDisasm->Setup();
    if (FormDisasm->exec() == QDialog::Accepted && FormDisasm->PerformDisasm() >= 0) {
        fHost.ShowOutput(7);
        if (FormOutputDisasm) {
            FormOutputDisasm->Refresh();
            // The instructions are what the user came for: the keyboard goes to them.
            FormOutputDisasm->GridDisasm->FocusGrid();
        }
    } else {
        fHost.ReturnFocus();
    }
}

void RToolsCommands::Calculator()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (document && document->IsCalculator()) {
        document->ExecuteCalculator();
        return;
    }
    if (TFormEdit* calculator = fHost.FindCalculator()) {
        calculator->SetIsCalculator(1);
        fHost.SelectDocument(calculator);
        return;
    }
    if (fHost.NewCalculatorDocument() && (document = fHost.ActiveDocument()))
        document->SetIsCalculator(1);
    fHost.ReturnFocus();
}

void RToolsCommands::BaseConverter()
{
    if (!FormBaseConverter) {
        FormBaseConverter = new TFormBaseConverter(fHost.DialogParent(), TFormBaseConverter::WindowFlags());
        FormBaseConverter->ApplyGeometry();
    }
    JoinBaseConverter();
    FormBaseConverter->setVisible(fHost.BaseConverterChecked());
    fHost.UpdateMenu();
}

void RToolsCommands::ShowBaseConverterAtStart()
{
    TFormBaseConverter::CheckForShow(fHost.DialogParent());
    if (FormBaseConverter)
        JoinBaseConverter();
    fHost.UpdateMenu();
}

void RToolsCommands::JoinBaseConverter()
{
    // Once, however often the command runs.
    QObject::disconnect(FormBaseConverter, &TFormBaseConverter::Hidden, &fReceiver, nullptr);
    QObject::connect(FormBaseConverter, &TFormBaseConverter::Hidden, &fReceiver, [this] { fHost.UpdateMenu(); });
}

void RToolsCommands::Convert()
{
    TFormEdit* document = fHost.ActiveDocument();
    if (!OpenOnDocument(fHost, FormConverter))
        return;
    FormConverter->Setup();
    const int result = FormConverter->exec();
    if (result != 0 && fHost.ActiveDocument() == document) {
        Rint64 start = 0;
        Rint64 size = document->GetDataSize();
        if (TFormConverter::fRange == 1 && document->GetSelSize() > 0) {
            start = document->GetSelStart();
            size = document->GetSelSize();
        }
        ConvertFile(document, start, size, FormConverter->GetSourceCharSet(), FormConverter->GetSourceEndian(),
                    FormConverter->GetTargetCharSet(), FormConverter->GetTargetEndian(),
                    FormConverter->GetTargetLinefeeds(), TFormConverter::fByteValue, FormConverter->GetIncludeBOM());
    }
    fHost.ReturnFocus();
}

int RToolsCommands::ConvertFile(TFormEdit* document, Rint64 start, Rint64 size, RCharSet* sourceSet, int sourceEndian,
                                RCharSet* targetSet, int targetEndian, int linefeedKind, int replacement,
                                int includeBOM)
{
    if (!document || !document->GetFile())
        return -1;
    const bool whole = size == document->GetDataSize();
    const int result = RConverter::Convert(document, document->GetFile(), start, size, sourceSet, sourceEndian,
                                           targetSet, targetEndian, linefeedKind, replacement, includeBOM);

    // A text document without linefeeds takes the new kind for the lines the user types.
    if (result >= 0 && linefeedKind != 0 && whole && document->HasTextInterface())
        if (RLinefeeds* linefeeds = document->GetLinefeeds())
            if (linefeeds->GetFoundType() == 0)
                linefeeds->SetPreferredType(linefeedKind);

    const bool setChanged =
        targetSet && (sourceSet != targetSet || (targetEndian != -1 && targetEndian != sourceEndian));
    if (result > 0 && setChanged && whole)
        fHost.ShowInCharSet(document, targetSet, targetEndian);
    if (result > 0 && targetSet && gConfig)
        gConfig->MoveCharSetToRecentTop(targetSet);
    fHost.UpdateStatusBar();
    return result;
}

void RToolsCommands::CreatePanels(const PanelDocks& docks, RConfig& config)
{
    FormOutput = new TFormOutput(docks.output);
    docks.output->setWidget(FormOutput);
    if (gNoInterface)
        FormOutput->SetEcho(stdout);
    FormOutputChecksum = new TFormOutputChecksum(docks.checksum);
    docks.checksum->setWidget(FormOutputChecksum);
    FormOutputCompare = new TFormOutputCompare(docks.compare);
    docks.compare->setWidget(FormOutputCompare);
    FormOutputCompare->SetCompareActions(docks.nextDifference, docks.previousDifference, docks.mergeLeft,
                                         docks.mergeRight);
    FormOutputHistogram = new TFormOutputHistogram(docks.histogram);
    docks.histogram->setWidget(FormOutputHistogram);
    FormVisualize = new TFormVisualize(docks.visualize);
    docks.visualize->setWidget(FormVisualize);

    config.RegisterBlock(RConfigBlock::FormOutput, R_FormBlock<TFormOutput>());
    config.RegisterBlock(RConfigBlock::FormExport, R_FormBlock<TFormExport>());
    config.RegisterBlock(RConfigBlock::FormBaseConverter, R_FormBlock<TFormBaseConverter>());
    config.RegisterBlock(RConfigBlock::FormConverter, R_FormBlock<TFormConverter>());
    config.RegisterBlock(RConfigBlock::FormVisualize, R_PanelBlock(FormVisualize));
    config.RegisterBlock(RConfigBlock::FormCheckSum, R_FormBlock<TFormCheckSum>());
    config.RegisterBlock(RConfigBlock::FormOutputChecksum, R_PanelBlock(FormOutputChecksum));
    config.RegisterBlock(RConfigBlock::FormCompare, R_FormBlock<TFormCompare>());
    config.RegisterBlock(RConfigBlock::FormOutputCompare, R_PanelBlock(FormOutputCompare));
    config.RegisterBlock(RConfigBlock::FormHistogram, R_FormBlock<TFormHistogram>());
    config.RegisterBlock(RConfigBlock::FormOutputHistogram, R_PanelBlock(FormOutputHistogram));
}

void RToolsCommands::RegisterOperationDialogs(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormOperation, R_FormBlock<TFormOperation>());
    config.RegisterBlock(RConfigBlock::SortOptions, R_FormBlock<TFormSort>());
    RThreadWorker::SetFinishedReceiver(
        &fReceiver, [](QObject* receiver, int, int) { static_cast<Receiver*>(receiver)->fCommands->SortFinished(); });
}

void RToolsCommands::SortFinished()
{
    fHost.UpdateMenu();
}

int RToolsCommands::ActivateExternal(const QString& name)
{
    const RExternal* external = gConfig ? gConfig->FindExternalProgram(name) : nullptr;
    return external ? external->LaunchProgram() : 0;
}

void RToolsCommands::InstallExternalDocumentSource()
{
    RExternal::SetDocumentSource([] {
        RExternal::Document document;
        RFile* file = gEdit ? gEdit->GetFile() : nullptr;
        if (!file)
            return document;
        document.open = true;
        document.fileName = file->GetName();
        document.cursor = gEdit->GetCursorPos();
        document.selStart = gEdit->GetSelStart();
        document.selSize = gEdit->GetSelSize();
        return document;
    });
}
