#pragma once

class RInterface;

// What the welcome wizard needs of the main window, which registers itself at start-up (TFormWelcome::SetHost):
// every choice takes effect on the running window at once. Main thread only.
class RWelcomeHost
{
public:
    virtual ~RWelcomeHost() = default;
    // gTheme has changed: the whole window takes it, repainted.
    virtual void ApplyTheme() = 0;
    // The profile has changed: every open editor that uses it takes it again.
    virtual void ApplyInterface(RInterface* profile) = 0;
    // The tab-location setting has changed: with exactly one document open it becomes current first, then the tab
    // bars, the start page and the title follow the setting.
    virtual void UpdateTabsLocation() = 0;
};
