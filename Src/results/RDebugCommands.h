#pragma once

#include "RTypes.h"

#include <QString>
#include <memory>

class RBreakpointControl;
class RBreakpointManager;
class RBreakpoints;
class RCompile;
class RDebugCommandsHost;
class RDebugHint;
class TFormEdit;

// The Debug menu's commands and the window's side of a debugged run: starting, stepping, pausing and stopping it,
// the stops the interpreter thread reports, and the breakpoints of the sources. The window's command slots
// forward here (tools/catalogue/commands.tsv). Main thread only: the interpreter thread reaches these through the
// bridge's queued onBreakpoint and onGotoLine and waits in the breakpoint control meanwhile.
class RDebugCommands
{
public:
    explicit RDebugCommands(RDebugCommandsHost& host);
    ~RDebugCommands();

    RBreakpointManager* GetBreakpointManager() const { return fBreakpointManager.get(); }
    RBreakpointControl* GetBreakpointControl() const { return fBreakpointControl.get(); }
    // The thread's current run, null without one; with onlyStopped also null unless it is paused.
    RCompile* GetDebugCompile(int onlyStopped) const;
    // Whether the thread's run is paused at a breakpoint: 1 or 0.
    int IsCompileStopped() const;
    // Continues a paused run with the step mode: 1, or 0 when none is paused.
    int CheckContinueExecution(int stepMode);
    // Lets a paused run go on in the step mode already set; quiet leaves out the modified-source warning.
    void ContinueExecution(int quiet);
    // Continues a paused run in the step mode, or starts a debug run of the current source; 0.
    int DebugStartContinue(int stepMode);

    // The Debug menu. Step Over and Step Out act only on a paused run; Pause stops the run at its next statement;
    // Pause/Stop stops a paused run (or any, with the debugger off), else pauses.
    void Continue();
    void StepInto();
    void StepOver();
    void StepOut();
    void RunToCursor();
    void Pause();
    void Stop();
    void PauseStop();
    // Enable Debugger, as the menu's check says: every document follows, and a paused run stops when it goes off.
    void Enable(bool checked);
    void ToggleBreakpointAtCursor();
    void DeleteAllBreakpoints();

    // Stops the interpreter thread reports. Line numbers are 0-based; kind is the file kind for opening the file.
    void On_BreakpointHit(const QString& fileName, int line);
    void On_GotoLine(int line, const QString& fileName, int kind, int checkModified, int reason);
    // The document's breakpoint list, taken from the manager (created there with create); null when it has none.
    RBreakpoints* LoadBreakpointsForFile(TFormEdit* window, int create);
    // Toggles the breakpoint at a 0-based line of the current source; with setOnly an existing one stays.
    void On_BreakpointToggle(Rint64 line, int setOnly);
    // After any change of breakpoints: repaint, menus, the Breakpoints panel and the running run's marks.
    void On_BreakpointsModified();
    // A click on a source's address column toggles the line's breakpoint.
    void On_EditorAddressClicked(Rint64 line);
    // The hover hint over a paused run's variable.
    QString GetDebugHint(TFormEdit* document, Rint64 position, Rint64 selStart, Rint64 selSize);

private:
    // The open document of the file, else the file opened as kind and made current; null when that failed.
    TFormEdit* OpenDebugFile(const QString& fileName, int kind);
    // The run's kind for opening its files: 1 script, 2 template (also when no run is known).
    int GetDebugFileKind() const;
    void RefreshDebugMenus();
    // The running run takes the manager's breakpoints again.
    void ReapplyBreakpoints();

    RDebugCommandsHost& fHost;
    std::unique_ptr<RBreakpointManager> fBreakpointManager;
    std::unique_ptr<RBreakpointControl> fBreakpointControl;
    // The hover hint's cache is good for one stop; the Watches panel takes it over once it exists.
    std::unique_ptr<RDebugHint> fDebugHint;
};
