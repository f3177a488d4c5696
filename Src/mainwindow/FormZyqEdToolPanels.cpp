// The tool panels in their docks (Output, Checksum, Compare, Histogram, Find Results, Find in Files), the refresh of
// output panels by number and the import and export dialogs' owner; the commands that fill the panels and the
// panels' option blocks are RToolsCommands' and RFindCommands'.

#include "FormBookmarks.h"
#include "FormBreakpoints.h"
#include "FormEdit.h"
#include "FormExplorer.h"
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
#include "RConfigBlocks.h"
#include "RImportExportFiles.h"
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

    RToolsCommands::RegisterPanelOptions(*gConfig);
    RFindCommands::RegisterPanelOptions(*gConfig);
    gConfig->RegisterBlock(RConfigBlock::FormOutputProcess, R_PanelBlock(FormOutputProcess));
    TFormOpenProcess::RegisterOptions(*gConfig);
}

void TFormZyqEd::CreateBookmarksPanel()
{
    FormBookmarks = new TFormBookmarks(DockBookmarks);
    DockBookmarks->setWidget(FormBookmarks);
    TFormBookmarks::fAddBookmarkCommand = ActionSearchAddBookmark;
    TFormBookmarks::fClearAllBookmarksCommand = ActionSearchClearAllBookmarks;
    gConfig->RegisterBlock(RConfigBlock::FormBookmarks, R_PanelBlock(FormBookmarks));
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

RImportExportFiles* TFormZyqEd::ImportExportFiles()
{
    if (!fImportExportFiles)
        fImportExportFiles = std::make_unique<RImportExportFiles>(this, *this);
    return fImportExportFiles.get();
}
