#pragma once

class QString;
class RCompileWindowLink;
class RFile;
class ROutputPanelLink;
class TFormEdit;

// What the run engine needs of the window that owns it, which lives in a higher layer and hands itself over when
// it makes the engine. Main thread only.
class RRunEngineHost
{
public:
    virtual ~RRunEngineHost() = default;

    // The bridge's receivers: the window's requests, and the Output panel (null while there is none).
    virtual RCompileWindowLink* WindowLink() = 0;
    virtual ROutputPanelLink* OutputPanel() = 0;
    // The open file of that name, or null.
    virtual RFile* FindOpenFile(const QString& fileName) = 0;
    // Makes the document the current one; null: the first visible document.
    virtual void SelectDocument(TFormEdit* document) = 0;
    // The menus and bars follow the interface the run may have changed on the current document.
    virtual void CheckInterface(TFormEdit* document) = 0;
    // Remembers the keyboard focus before a script runs, so that it can come back once the runs have ended.
    virtual void SaveFocus() = 0;
    // The Debug menu's Enable Debugger setting, 1 or 0.
    virtual int IsDebugEnabled() = 0;
    // The Stop command's shortcut as the user reads it; empty without one.
    virtual QString StopKeyText() = 0;
    // The run menus (Debug, Scripts, Templates) and the floating file bars follow a run that started or ended.
    virtual void UpdateRunMenus() = 0;
    // Every results panel shows the results of the run that ended.
    virtual void RefreshResultsPanels() = 0;
    // A failed run without a window: its error lines go to stderr.
    virtual void ReportFailedRun() = 0;
    // The last queued run has ended: the focus goes back, and a program without a window may end.
    virtual void QueueDrained() = 0;
    // A run asked the program to end: ask first as File > Exit does (when ask), then end it.
    virtual void EndProgram(bool ask) = 0;
};
