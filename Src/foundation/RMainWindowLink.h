#pragma once

#include <QString>

class QObject;
class QWidget;

// What the foundation needs of the main window, which lives in a higher layer and registers itself here once
// it exists (tests register a fake). All calls are made on the main thread.
class RMainWindowLink
{
public:
    virtual ~RMainWindowLink() = default;

    // The main window as a QObject: its thread is the main thread, and progress signals connect to it.
    virtual QObject* GetObject() = 0;
    // The top-level frame window, the parent of message boxes; may be null.
    virtual QWidget* GetFrameWindow() = 0;

    // Status bar.
    virtual void ShowStatusMessage(const QString& text, int hold) = 0;
    virtual void ShowStatusWarning(const QString& text, int holdMs, int wait) = 0;
    virtual void ShowStatusOverride(const QString& text) = 0;
    virtual void ReplaceStatusMessage(const QString& text, int hold) = 0;
    virtual void ClearStatusMessage() = 0;
    virtual QString GetStatusMessage() = 0;
    virtual bool GetHighlightStatusBar() = 0;

    // Progress and focus around long operations.
    virtual void SaveFocus() = 0;
    virtual void RestoreFocus(int again) = 0;
    virtual bool IsProgressVisible() = 0;
    virtual void On_UpdateProgressBar() = 0;
    virtual void EnableTitleBarMasks(bool on) = 0;
};

// Null until the main window (or a test) registers itself. Registering also makes its thread the main thread
// for R_InMainThread.
void R_SetMainWindowLink(RMainWindowLink* link);
RMainWindowLink* R_GetMainWindowLink();
