#pragma once

class QString;
class RCompile;
class RProgress;
class TFormEdit;

// What the Debug menu's commands and the debugger's stops need of the window that runs them, which lives in a
// higher layer and hands itself over when it makes the commands. Kinds are the open road's: 1 script, 2 template.
// Main thread only.
class RDebugCommandsHost
{
public:
    virtual ~RDebugCommandsHost() = default;

    // The document the commands act on; null when none is open.
    virtual TFormEdit* ActiveDocument() = 0;
    // The run on the interpreter thread (null without one), whether a run is on the thread, and its progress,
    // whose cancel flag stops it.
    virtual RCompile* CurrentRun() = 0;
    virtual bool IsRunning() = 0;
    virtual RProgress* RunProgress() = 0;
    // Starts a run of the current source document (kind) on its run target in the step mode.
    virtual void RunSource(int kind, int stepMode) = 0;
    // The first open document of the file; the file opened as kind and made current (negative when it failed);
    // a document made the current one (force also when it already is).
    virtual TFormEdit* FindDocument(const QString& fileName) = 0;
    virtual int OpenFile(const QString& fileName, int kind) = 0;
    virtual void SelectDocument(TFormEdit* document, int force) = 0;
    // The Debug menu's Enable Debugger setting, 1 or 0, which the window keeps with its options.
    virtual int IsDebugEnabled() = 0;
    virtual void SetDebugEnabled(int enabled) = 0;
    // The Debug menu's states; the run menus (Debug, Scripts, Templates); the floating file bars' buttons.
    virtual void UpdateDebugMenu() = 0;
    virtual void UpdateRunMenus() = 0;
    virtual void UpdateFloatingFileBars() = 0;
    // The panels that show a stopped run: variables, breakpoints, and the call stack with the breakpoints list
    // (null: the run goes on).
    virtual void RefreshVariables() = 0;
    virtual void RefreshBreakpoints() = 0;
    virtual void RefreshDebugPanels(RCompile* stopped) = 0;
    // Asks whether to delete the breakpoints of all files: true to delete.
    virtual bool AskDeleteAllBreakpoints() = 0;
    // The keyboard focus goes back to the document and the window repaints after the question.
    virtual void ReturnFocus() = 0;
};
