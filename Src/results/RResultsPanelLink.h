#pragma once

#include "RHook.h"

class RCompileConnect;

// What the Inspector, Variables and Functions panels ask of the main window. The main window registers itself at
// start-up; tests register their own. Without a link the panels do what they can alone (no dock is toggled, the
// custom inspector runs without a bridge). Main thread only.
class RResultsPanelLink
{
public:
    virtual ~RResultsPanelLink() = default;

    // View > Inspector, as the menu toggles its dock.
    virtual void ToggleInspectorDock() = 0;
    // View > Template, which shows the active document's template results.
    virtual void ShowTemplateResultsPanel() = 0;
    // True while the main window prepares a run of a template or script.
    virtual bool IsPreparingRun() = 0;
    // The interpreter thread's bridge, the thread made first when there is none.
    virtual RCompileConnect* GetCompileConnect() = 0;
    // Whether the options dialog exists to be opened at a page, and opening it there.
    virtual bool CanShowOptions() = 0;
    virtual void ShowOptions(int page) = 0;
};

inline void R_SetResultsPanelLink(RResultsPanelLink* link)
{
    RHook<RResultsPanelLink>::instance = link;
}
inline RResultsPanelLink* R_GetResultsPanelLink()
{
    return RHook<RResultsPanelLink>::instance;
}
