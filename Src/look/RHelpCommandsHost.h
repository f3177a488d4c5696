#pragma once

// What the Help menu's commands need of the window that runs them, which lives in a higher layer and hands itself
// over when it makes the commands. Main thread only.
class RHelpCommandsHost
{
public:
    virtual ~RHelpCommandsHost() = default;
    // The about box, modal over the window.
    virtual void ShowAbout() = 0;
    // Help on what the current document or the functions panel is pointing at: false when neither has any.
    virtual bool ShowContextHelp() = 0;
};
