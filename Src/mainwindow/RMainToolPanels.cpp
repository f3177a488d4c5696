// The panels in their docks: the rooms make theirs (RToolsCommands, RFindCommands, RProjectCommands and the process
// panel register their option blocks too), the window's own are made here; the refresh of output panels by number
// and of the panels that show the active document.

#include "RMainToolPanels.h"

#include "FormBookmarks.h"
#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormDisasm.h"
#include "FormFileBarList.h"
#include "FormFunctions.h"
#include "FormInspector.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormOutputProject.h"
#include "FormVariables.h"
#include "FormWatches.h"
#include "FormWindowList.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RDebugCommands.h"
#include "RMainCompareHost.h"
#include "RMainGlobals.h"
#include "RMainPanelHost.h"
#include "RMainWorkspaceLink.h"
#include "RTabToolTip.h"
#include "RTreeWorkspace.h"

#include <QDockWidget>
#include <iterator>

RMainToolPanels::RMainToolPanels(TFormZyqEd& window) : fWindow(window) {}

RMainToolPanels::~RMainToolPanels()
{
    Unhook();
}

void RMainToolPanels::Unhook()
{
    if (RTreeWorkspace::fLink == fWorkspaceLink.get())
        RTreeWorkspace::fLink = nullptr;
    TFormWindowList::fUpdateNodeIcon = nullptr;
    TFormFileBarList::fDecorate = nullptr;
    R_SetTabToolTipMaker(nullptr);
}

void RMainToolPanels::CreatePanels()
{
    CreateToolPanels();
    CreateWorkspacePanels();
    CreateDisasmPanel();
    CreateResultsPanels();
    CreateWatchesPanel();
    CreateDebugPanels();
}

void RMainToolPanels::CreateToolPanels()
{
    TFormZyqEd& w = fWindow;
    fPanelHost = std::make_unique<RMainPanelHost>(&w);
    fCompareHost = std::make_unique<RMainCompareHost>(&w);
    RToolsCommands::CreatePanels({w.DockOutput, w.DockOutputChecksum, w.DockOutputCompare, w.DockOutputHistogram,
                                  w.DockVisualize, w.ActionToolsCompareNextDifference,
                                  w.ActionToolsComparePreviousDifference, w.ActionToolsCompareMergeLeft,
                                  w.ActionToolsCompareMergeRight},
                                 *gConfig);
    RFindCommands::CreatePanels(w.DockOutputFind, w.DockOutputFindInFiles, w.DockBookmarks, w.ActionSearchAddBookmark,
                                w.ActionSearchClearAllBookmarks, *gConfig);
    w.ProjectCommands()->CreateExplorerPanel(w.DockExplorer, *gConfig);
    TFormOutputProcess::CreateInDock(w.DockOutputProcess, *gConfig);
}

void RMainToolPanels::CreateWorkspacePanels()
{
    fWorkspaceLink = std::make_unique<RMainWorkspaceLink>(&fWindow);
    RTreeWorkspace::fLink = fWorkspaceLink.get();
    FormWorkspace = new TFormWorkspace(fWindow.DockWorkspace);
    fWindow.DockWorkspace->setWidget(FormWorkspace);
    FormOutputProject = new TFormOutputProject(fWindow.DockProject);
    fWindow.DockProject->setWidget(FormOutputProject);
    TFormWindowList::fUpdateNodeIcon = [](QTreeWidgetItem* item, const QString& key, int kind) {
        TFormWorkspace::UpdateNodeIcon(item, kind, key);
    };
    TFormFileBarList::fDecorate = [](QTreeWidgetItem* item, const QString& file, int kind) {
        TFormWorkspace::UpdateNodeIcon(item, kind, file);
        const QString value = item->data(0, Qt::UserRole).toString();
        if (!value.isEmpty())
            item->setToolTip(0, TFormWorkspace::CreateToolTip(value));
    };
    // Tabs and the lists of files beside them show the workspace's tool tip of a file.
    R_SetTabToolTipMaker([](const QString& path) { return TFormWorkspace::CreateToolTip(path); });
    gConfig->RegisterBlock(
        RConfigBlock::FormWorkspace,
        {[](FILE* file, int version) { return FormWorkspace ? FormWorkspace->ReadOptions(file, version) : 0; },
         [](FILE* file, int version) { return FormWorkspace ? FormWorkspace->WriteOptions(file, version) : 0; }});
    gConfig->RegisterBlock(
        RConfigBlock::FormOutputProject,
        {[](FILE* file, int version) { return FormOutputProject ? FormOutputProject->ReadOptions(file, version) : 0; },
         [](FILE* file, int version) {
             return FormOutputProject ? FormOutputProject->WriteOptions(file, version) : 0;
         }});
}

void RMainToolPanels::CreateDisasmPanel()
{
    FormOutputDisasm = new TFormOutputDisasm(fWindow.DockOutputDisasm);
    fWindow.DockOutputDisasm->setWidget(FormOutputDisasm);
    gConfig->RegisterBlock(RConfigBlock::FormDisasmOptions, R_OptionsBlock(TFormDisasm::fOptions));
    gConfig->RegisterBlock(RConfigBlock::FormOutputDisasm, R_PanelBlock(FormOutputDisasm));
}

void RMainToolPanels::CreateResultsPanels()
{
    FormInspector = new TFormInspector(fWindow.DockInspector);
    fWindow.DockInspector->setWidget(FormInspector);
    FormVariables = new TFormVariables(fWindow.DockVariables);
    fWindow.DockVariables->setWidget(FormVariables);
    FormFunctions = new TFormFunctions(fWindow.DockFunctions);
    fWindow.DockFunctions->setWidget(FormFunctions);
    gConfig->RegisterBlock(RConfigBlock::FormInspector, R_PanelBlock(FormInspector));
    gConfig->RegisterBlock(RConfigBlock::FormVariables, R_PanelBlock(FormVariables));
}

void RMainToolPanels::CreateWatchesPanel()
{
    FormWatches = new TFormWatches(fWindow.DockWatches);
    fWindow.DockWatches->setWidget(FormWatches);
    gConfig->RegisterBlock(RConfigBlock::FormWatches, R_PanelBlock(FormWatches));
}

void RMainToolPanels::CreateDebugPanels()
{
    FormCallStack = new TFormCallStack(fWindow.DockCallStack);
    fWindow.DockCallStack->setWidget(FormCallStack);
    FormBreakpoints = new TFormBreakpoints(fWindow.DockBreakpoints);
    fWindow.DockBreakpoints->setWidget(FormBreakpoints);
    // A frame's line opens like a stop's: the debugger's go-to-line answers both.
    TFormZyqEd* window = &fWindow;
    QObject::connect(FormCallStack, &TFormCallStack::onGotoLine, window,
                     [window](int line, const QString& fileName, int kind, int checkModified, int reason) {
                         window->DebugCommands()->On_GotoLine(line, fileName, kind, checkModified, reason);
                     });
    QObject::connect(FormBreakpoints, &TFormBreakpoints::onBreakpointsModified, window,
                     [window] { window->DebugCommands()->On_BreakpointsModified(); });
    QObject::connect(
        FormBreakpoints, &TFormBreakpoints::onBreakpointToggle, window,
        [window](Rint64 line, int setOnly) { window->DebugCommands()->On_BreakpointToggle(line, setOnly); });
    // Another frame chosen: the watches are evaluated again in its scope.
    if (FormWatches)
        QObject::connect(FormCallStack, &TFormCallStack::onCallStackActivated, FormWatches,
                         &TFormWatches::On_CallStackActivated);
    gConfig->RegisterBlock(RConfigBlock::FormBreakpoints, R_PanelBlock(FormBreakpoints));
    gConfig->RegisterBlock(RConfigBlock::FormCallStack, R_PanelBlock(FormCallStack));
}

void RMainToolPanels::RefreshDockWidget(QDockWidget* dock)
{
    const TFormZyqEd& w = fWindow;
    // Find in Files is left alone on purpose.
    if (dock == w.DockOutput && FormOutput)
        FormOutput->RefreshIfVisible();
    else if (dock == w.DockOutputChecksum && FormOutputChecksum)
        FormOutputChecksum->RefreshIfVisible();
    else if (dock == w.DockOutputProcess && FormOutputProcess)
        FormOutputProcess->RefreshIfVisible();
    else if (dock == w.DockOutputHistogram && FormOutputHistogram)
        FormOutputHistogram->RefreshIfVisible();
    else if (dock == w.DockOutputFind && FormOutputFind)
        FormOutputFind->RefreshIfVisible();
    else if (dock == w.DockOutputCompare && FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
    else if (dock == w.DockBookmarks && FormBookmarks)
        FormBookmarks->RefreshIfVisible();
    else if (dock == w.DockOutputDisasm && FormOutputDisasm)
        FormOutputDisasm->RefreshIfVisible();
    else if (dock == w.DockInspector && FormInspector)
        FormInspector->RefreshIfVisible();
    else if (dock == w.DockVariables && FormVariables)
        FormVariables->RefreshIfVisible();
    else if (dock == w.DockWatches && FormWatches)
        FormWatches->RefreshIfVisible();
    else if (dock == w.DockCallStack && FormCallStack)
        FormCallStack->RefreshIfVisible();
    else if (dock == w.DockBreakpoints && FormBreakpoints)
        FormBreakpoints->RefreshIfVisible();
}

void RMainToolPanels::RefreshOutput(int index)
{
    const TFormZyqEd& w = fWindow;
    QDockWidget* const docks[] = {w.DockOutput,        w.DockOutputFind,      w.DockOutputFindInFiles,
                                  w.DockOutputCompare, w.DockOutputHistogram, w.DockOutputChecksum,
                                  w.DockOutputProcess, w.DockOutputDisasm};
    if (index < 0 || index >= int(std::size(docks)))
        return;
    // Find in Files refreshes on request here, though showing its dock leaves it alone.
    if (docks[index] == w.DockOutputFindInFiles) {
        if (FormOutputFindInFiles)
            FormOutputFindInFiles->RefreshIfVisible();
        return;
    }
    RefreshDockWidget(docks[index]);
}

void RMainToolPanels::RefreshResultsPanels()
{
    if (FormInspector)
        FormInspector->RefreshIfVisible();
    if (FormVariables)
        FormVariables->RefreshIfVisible();
}

void RMainToolPanels::RefreshDocumentPanels()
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

void RMainToolPanels::RefreshDebugPanels(RCompile* stopped)
{
    if (FormCallStack)
        FormCallStack->SetCompile(stopped);
    if (FormBreakpoints)
        FormBreakpoints->RefreshIfVisible();
}
