// The panels' docks handed to their rooms (RToolsCommands, RFindCommands, RProjectCommands and the process panel
// make the panels and register their option blocks), the refresh of output panels by number and of the panels that
// show the active document.

#include "FormBreakpoints.h"
#include "FormOutputChecksum.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RMainCompareHost.h"
#include "RMainPanelHost.h"

#include <QDockWidget>
#include <iterator>

void TFormZyqEd::CreateToolPanels()
{
    fPanelHost = std::make_unique<RMainPanelHost>(this);
    fCompareHost = std::make_unique<RMainCompareHost>(this);
    RToolsCommands::CreatePanels({DockOutput, DockOutputChecksum, DockOutputCompare, DockOutputHistogram, DockVisualize,
                                  ActionToolsCompareNextDifference, ActionToolsComparePreviousDifference,
                                  ActionToolsCompareMergeLeft, ActionToolsCompareMergeRight},
                                 *gConfig);
    RFindCommands::CreatePanels(DockOutputFind, DockOutputFindInFiles, DockBookmarks, ActionSearchAddBookmark,
                                ActionSearchClearAllBookmarks, *gConfig);
    fProjectCommands->CreateExplorerPanel(DockExplorer, *gConfig);
    TFormOutputProcess::CreateInDock(DockOutputProcess, *gConfig);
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
