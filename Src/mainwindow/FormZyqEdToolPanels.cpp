// The tool panels in their docks (Output, Checksum, Compare, Find Results, Find in Files), the refresh of output
// panels by number, and the Tools menu's Check Sum and compare commands.

#include "FormBookmarks.h"
#include "FormCheckSum.h"
#include "FormCompare.h"
#include "FormEdit.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RMainCompareHost.h"
#include "RMainPanelHost.h"

#include <QDockWidget>

void TFormZyqEd::CreateToolPanels()
{
    fPanelHost = std::make_unique<RMainPanelHost>(this);
    // The panels replace the docks' empty contents; the docks delete them with themselves.
    FormOutput = new TFormOutput(DockOutput);
    DockOutput->setWidget(FormOutput);
    // Without a window, standard output is where the output panel's lines can be seen.
    if (gNoInterface)
        FormOutput->SetEcho(stdout);
    FormOutputChecksum = new TFormOutputChecksum(DockOutputChecksum);
    DockOutputChecksum->setWidget(FormOutputChecksum);
    fCompareHost = std::make_unique<RMainCompareHost>(this);
    FormOutputCompare = new TFormOutputCompare(DockOutputCompare);
    DockOutputCompare->setWidget(FormOutputCompare);
    FormOutputCompare->SetCompareActions(ActionToolsCompareNextDifference, ActionToolsComparePreviousDifference,
                                         ActionToolsCompareMergeLeft, ActionToolsCompareMergeRight);
    FormOutputFind = new TFormOutputFind(DockOutputFind);
    DockOutputFind->setWidget(FormOutputFind);
    FormOutputFindInFiles = new TFormOutputFindInFiles(DockOutputFindInFiles);
    DockOutputFindInFiles->setWidget(FormOutputFindInFiles);

    gConfig->RegisterBlock(RConfigBlock::FormOutput,
                           {[](FILE* file, int version) { return TFormOutput::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormOutput::WriteOptions(file, version); }});
    gConfig->RegisterBlock(RConfigBlock::FormCheckSum,
                           {[](FILE* file, int version) { return TFormCheckSum::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormCheckSum::WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputChecksum,
        {[](FILE* file, int version) { return TFormOutputChecksum::ReadOptions(file, version, FormOutputChecksum); },
         [](FILE* file, int version) { return TFormOutputChecksum::WriteOptions(file, version, FormOutputChecksum); }});
    gConfig->RegisterBlock(RConfigBlock::FormCompare,
                           {[](FILE* file, int version) { return TFormCompare::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormCompare::WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputCompare,
        {[](FILE* file, int version) { return TFormOutputCompare::ReadOptions(file, version, FormOutputCompare); },
         [](FILE* file, int version) { return TFormOutputCompare::WriteOptions(file, version, FormOutputCompare); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputFind,
        {[](FILE* file, int version) { return TFormOutputFind::ReadOptions(file, version, FormOutputFind); },
         [](FILE* file, int version) { return TFormOutputFind::WriteOptions(file, version, FormOutputFind); }});
    gConfig->RegisterBlock(RConfigBlock::FormOutputFindInFiles,
                           {[](FILE* file, int version) {
                                return TFormOutputFindInFiles::ReadOptions(file, version, FormOutputFindInFiles);
                            },
                            [](FILE* file, int version) {
                                return TFormOutputFindInFiles::WriteOptions(file, version, FormOutputFindInFiles);
                            }});
}

void TFormZyqEd::CreateBookmarksPanel()
{
    FormBookmarks = new TFormBookmarks(DockBookmarks);
    DockBookmarks->setWidget(FormBookmarks);
    TFormBookmarks::fAddBookmarkCommand = ActionSearchAddBookmark;
    TFormBookmarks::fClearAllBookmarksCommand = ActionSearchClearAllBookmarks;
    gConfig->RegisterBlock(
        RConfigBlock::FormBookmarks,
        {[](FILE* file, int version) { return TFormBookmarks::ReadOptions(file, version, FormBookmarks); },
         [](FILE* file, int version) { return TFormBookmarks::WriteOptions(file, version, FormBookmarks); }});
}

void TFormZyqEd::On_RefreshOutput(int index, int)
{
    if (index == 0 && FormOutput)
        FormOutput->RefreshIfVisible();
    else if (index == 5 && FormOutputChecksum)
        FormOutputChecksum->RefreshIfVisible();
    else if (index == 3 && FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
    else if (index == 1)
        RefreshDockWidget(DockOutputFind);
}

void TFormZyqEd::RefreshDocumentPanels()
{
    if (FormOutputChecksum)
        FormOutputChecksum->RefreshIfVisible();
}

void TFormZyqEd::on_ActionToolsCheckSum_triggered()
{
    if (!gEdit)
        return;
    if (!FormCheckSum) {
        QWidget* parent = GetFrameWindow() ? GetFrameWindow() : this;
        FormCheckSum = new TFormCheckSum(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint);
        connect(FormCheckSum, &TFormCheckSum::ShowOutput, this, &TFormZyqEd::On_ShowOutput);
    }
    SaveFocus();
    FormCheckSum->Setup();
    const int result = FormCheckSum->exec();
    if (FormOutputChecksum)
        FormOutputChecksum->Refresh();
    if (result == QDialog::Accepted && FormOutputChecksum)
        FormOutputChecksum->FocusGrid();
    else
        RestoreFocus(1);
}

void TFormZyqEd::AllocateCompareDialog()
{
    if (FormCompare)
        return;
    QWidget* parent = GetFrameWindow() ? GetFrameWindow() : this;
    FormCompare = new TFormCompare(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowCloseButtonHint);
    connect(FormCompare, &TFormCompare::ShowOutput, this, &TFormZyqEd::On_ShowOutput);
    connect(FormCompare, &TFormCompare::RefreshOutput, this, &TFormZyqEd::On_RefreshOutput);
}

void TFormZyqEd::on_ActionToolsCompareFiles_triggered()
{
    AllocateCompareDialog();
    SaveFocus();
    FormCompare->Setup(QString(), QString(), -1, -1);
    if (FormCompare->exec() == QDialog::Accepted) {
        FormCompare->PerformComparison();
        if (FormOutputCompare)
            FormOutputCompare->FocusGrid();
    } else {
        RestoreFocus(1);
    }
}

void TFormZyqEd::on_ActionToolsCompareClear_triggered()
{
    if (FormOutputCompare)
        FormOutputCompare->on_ActionClear_triggered();
}

void TFormZyqEd::on_ActionToolsCompareNextDifference_triggered()
{
    if (FormOutputCompare)
        FormOutputCompare->NextDifference(1);
}

void TFormZyqEd::on_ActionToolsComparePreviousDifference_triggered()
{
    if (FormOutputCompare)
        FormOutputCompare->NextDifference(-1);
}

void TFormZyqEd::on_ActionToolsCompareMergeLeft_triggered()
{
    if (FormOutputCompare)
        FormOutputCompare->MergeDifference(0);
}

void TFormZyqEd::on_ActionToolsCompareMergeRight_triggered()
{
    if (FormOutputCompare)
        FormOutputCompare->MergeDifference(1);
}
