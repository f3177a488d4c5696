#pragma once

#include <memory>

class QDockWidget;
class RCompile;
class RMainCompareHost;
class RMainPanelHost;
class RMainWorkspaceLink;
class TFormZyqEd;

// The panels the program has, each put into its dock with its options block, the hosts they reach the window
// through, and their refreshes. Owned by the dock manager. Main thread only.
class RMainToolPanels
{
public:
    explicit RMainToolPanels(TFormZyqEd& window);
    ~RMainToolPanels();

    // The window goes: the trees, window lists and tabs stop asking it.
    void Unhook();
    // Makes every panel into its dock: the rooms' (tools, find, bookmarks, Explorer, process), the workspace's,
    // the disassembly, results, watch and debugger panels.
    void CreatePanels();

    // Refreshes the dock's panel when it is visible; Find in Files is left alone on purpose.
    void RefreshDockWidget(QDockWidget* dock);
    // Refreshes the output panel of that number (see On_ShowOutput) when it is visible.
    void RefreshOutput(int index);
    // The Inspector and Variables panels after another document became active, a run ended, or an undo or redo.
    void RefreshResultsPanels();
    // The result panels that show the active document, after another document became active.
    void RefreshDocumentPanels();
    // A debugged run stopped (the run) or goes on (null): the call stack shows the stopped run's frames or lets go
    // of it, the breakpoints panel reads its document again. Call with null before the run resumes or is freed.
    void RefreshDebugPanels(RCompile* stopped);

private:
    // Hands the tool, find, bookmark, Explorer and process panels their docks (their rooms make them).
    void CreateToolPanels();
    // The Workspace panel and the Project tab, the window as the trees' link and the window list's row icons.
    void CreateWorkspacePanels();
    // The disassembly panel and the options of the Disassembler dialog, whose command is RToolsCommands'.
    void CreateDisasmPanel();
    void CreateResultsPanels();
    void CreateWatchesPanel();
    // Call Stack and Breakpoints, their signals joined to the debugger's commands.
    void CreateDebugPanels();

    TFormZyqEd& fWindow;
    std::unique_ptr<RMainPanelHost> fPanelHost;
    std::unique_ptr<RMainWorkspaceLink> fWorkspaceLink;
    std::unique_ptr<RMainCompareHost> fCompareHost;
};
