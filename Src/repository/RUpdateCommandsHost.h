#pragma once

// What the update checks need of the window that runs them, which lives in a higher layer and hands itself over when
// it makes the checks. Main thread only.
class RUpdateCommandsHost
{
public:
    virtual ~RUpdateCommandsHost() = default;
    // The active window is the frame, one of its floating windows or the splash: a notice would be in no dialog's
    // way.
    virtual bool IsNoDialogActive() = 0;
    // Gives the keyboard focus back to the document after a command that went through a menu.
    virtual void ReturnFocus() = 0;
};
