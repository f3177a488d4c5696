// The tool panels in their docks (Output, Checksum, Compare, Histogram, Find Results, Find in Files) and the refresh
// of output panels by number; the Tools menu's commands that fill them are RToolsCommands'.

#include "FormBaseConverter.h"
#include "FormBookmarks.h"
#include "FormBreakpoints.h"
#include "FormCheckSum.h"
#include "FormCompare.h"
#include "FormConverter.h"
#include "FormEdit.h"
#include "FormExplorer.h"
#include "FormExport.h"
#include "FormHistogram.h"
#include "FormOpenProcess.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormVisualize.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RConfig.h"
#include "RMainCompareHost.h"
#include "RMainPanelHost.h"

#include <QDockWidget>
#include <iterator>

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
    FormOutputProcess = new TFormOutputProcess(DockOutputProcess);
    DockOutputProcess->setWidget(FormOutputProcess);
    fCompareHost = std::make_unique<RMainCompareHost>(this);
    FormOutputCompare = new TFormOutputCompare(DockOutputCompare);
    DockOutputCompare->setWidget(FormOutputCompare);
    FormOutputCompare->SetCompareActions(ActionToolsCompareNextDifference, ActionToolsComparePreviousDifference,
                                         ActionToolsCompareMergeLeft, ActionToolsCompareMergeRight);
    FormOutputHistogram = new TFormOutputHistogram(DockOutputHistogram);
    DockOutputHistogram->setWidget(FormOutputHistogram);
    FormOutputFind = new TFormOutputFind(DockOutputFind);
    DockOutputFind->setWidget(FormOutputFind);
    FormOutputFindInFiles = new TFormOutputFindInFiles(DockOutputFindInFiles);
    DockOutputFindInFiles->setWidget(FormOutputFindInFiles);
    FormVisualize = new TFormVisualize(DockVisualize);
    DockVisualize->setWidget(FormVisualize);

    gConfig->RegisterBlock(RConfigBlock::FormOutput,
                           {[](FILE* file, int version) { return TFormOutput::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormOutput::WriteOptions(file, version); }});
    gConfig->RegisterBlock(RConfigBlock::FormExport,
                           {[](FILE* file, int version) { return TFormExport::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormExport::WriteOptions(file, version); }});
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
        RConfigBlock::FormOutputProcess,
        {[](FILE* file, int version) { return TFormOutputProcess::ReadOptions(file, version, FormOutputProcess); },
         [](FILE* file, int version) { return TFormOutputProcess::WriteOptions(file, version, FormOutputProcess); }});
    TFormOpenProcess::RegisterOptions(*gConfig);
    gConfig->RegisterBlock(RConfigBlock::FormCompare,
                           {[](FILE* file, int version) { return TFormCompare::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormCompare::WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputCompare,
        {[](FILE* file, int version) { return TFormOutputCompare::ReadOptions(file, version, FormOutputCompare); },
         [](FILE* file, int version) { return TFormOutputCompare::WriteOptions(file, version, FormOutputCompare); }});
    gConfig->RegisterBlock(RConfigBlock::FormHistogram,
                           {[](FILE* file, int version) { return TFormHistogram::ReadOptions(file, version); },
                            [](FILE* file, int version) { return TFormHistogram::WriteOptions(file, version); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputHistogram,
        {[](FILE* file, int version) { return TFormOutputHistogram::ReadOptions(file, version, FormOutputHistogram); },
         [](FILE* file, int version) {
             return TFormOutputHistogram::WriteOptions(file, version, FormOutputHistogram);
         }});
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

void TFormZyqEd::CreateExplorerPanel()
{
    FormExplorer = new TFormExplorer(DockExplorer);
    DockExplorer->setWidget(FormExplorer);
    TFormExplorer::fShowFile = [this](const QString& name) { ShowFile(name); };
    gConfig->RegisterBlock(
        RConfigBlock::FormExplorer,
        {[](FILE* file, int version) { return FormExplorer ? FormExplorer->ReadOptions(file, version) : 0; },
         [](FILE* file, int version) { return FormExplorer ? FormExplorer->WriteOptions(file, version) : 0; }});
}

void TFormZyqEd::On_RefreshOutput(int index, int)
{
    QDockWidget* const docks[] = {DockOutput,          DockOutputFind,     DockOutputFindInFiles, DockOutputCompare,
                                  DockOutputHistogram, DockOutputChecksum, DockOutputProcess,     DockOutputDisasm};
    if (index < 0 || index >= int(std::size(docks)))
        return;
    // Find in Files refreshes on request here, though showing its dock leaves it alone.
    if (docks[index] == DockOutputFindInFiles) {
        if (FormOutputFindInFiles)
            FormOutputFindInFiles->RefreshIfVisible();
        return;
    }
    RefreshDockWidget(docks[index]);
}

void TFormZyqEd::RefreshDocumentPanels()
{
    if (FormOutputChecksum)
        FormOutputChecksum->RefreshIfVisible();
    if (FormOutputHistogram)
        FormOutputHistogram->RefreshIfVisible();
    if (FormOutputProcess)
        FormOutputProcess->RefreshIfVisible();
    if (FormBreakpoints)
        FormBreakpoints->RefreshIfVisible();
}

void TFormZyqEd::AllocateCompareDialog()
{
    ToolsCommands()->AllocateCompareDialog();
}
