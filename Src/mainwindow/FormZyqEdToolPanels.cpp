// The tool panels in their docks (Output, Checksum, Find Results, Find in Files), the refresh of output panels by
// number, and the Tools menu's Check Sum command.

#include "FormBaseConverter.h"
#include "FormBookmarks.h"
#include "FormCheckSum.h"
#include "FormConverter.h"
#include "FormEdit.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormVisualize.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RConfig.h"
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
    FormOutputFind = new TFormOutputFind(DockOutputFind);
    DockOutputFind->setWidget(FormOutputFind);
    FormOutputFindInFiles = new TFormOutputFindInFiles(DockOutputFindInFiles);
    DockOutputFindInFiles->setWidget(FormOutputFindInFiles);
    FormVisualize = new TFormVisualize(DockVisualize);
    DockVisualize->setWidget(FormVisualize);

    gConfig->RegisterBlock(RConfigBlock::FormOutput,
                           {[](FILE* file, int version) { return TFormOutput::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormOutput::WriteOptions(file, version); }});
    gConfig->RegisterBlock(RConfigBlock::FormBaseConverter,
                           {[](FILE* file, int version) { return TFormBaseConverter::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormBaseConverter::WriteOptions(file, version); }});
    gConfig->RegisterBlock(RConfigBlock::FormConverter,
                           {[](FILE* file, int version) { return TFormConverter::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormConverter::WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormVisualize,
        {[](FILE* file, int version) { return TFormVisualize::ReadOptions(file, version, FormVisualize); },
         [](FILE* file, int version) { return TFormVisualize::WriteOptions(file, version, FormVisualize); }});
    gConfig->RegisterBlock(RConfigBlock::FormCheckSum,
                           {[](FILE* file, int version) { return TFormCheckSum::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormCheckSum::WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputChecksum,
        {[](FILE* file, int version) { return TFormOutputChecksum::ReadOptions(file, version, FormOutputChecksum); },
         [](FILE* file, int version) { return TFormOutputChecksum::WriteOptions(file, version, FormOutputChecksum); }});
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
    else if (index == 1 || index == 3)
        RefreshDockWidget(index == 1 ? DockOutputFind : DockOutputCompare);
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
