#pragma once

#include "RHook.h"

#include <QString>

class QAction;
class QMenu;
class QWidget;

// What user menus need of the main window, which lives in a higher layer and registers itself here once it exists
// (tests register a fake). Main thread only.
class RCustomMenuHost
{
public:
    virtual ~RCustomMenuHost() = default;

    // The window whose descendants hold the actions that entries name; built menus are its children.
    virtual QWidget* GetCustomMenuWindow() = 0;
    // The editor's right-click menu, which the menu "Editor Right-Click Menu" fills; null before it is made.
    virtual QMenu* GetEditorPopupMenu() = 0;
    // A new action for a list-item entry (object name = entry name) that runs the item when triggered.
    virtual QAction* CreateCustomMenuAction(const QString& name) = 0;
};

// Null until the main window (or a test) registers itself.
inline void R_SetCustomMenuHost(RCustomMenuHost* host)
{
    RHook<RCustomMenuHost>::instance = host;
}
inline RCustomMenuHost* R_GetCustomMenuHost()
{
    return RHook<RCustomMenuHost>::instance;
}
