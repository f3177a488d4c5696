#pragma once

#include "RHook.h"

#include <QString>

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

// What toolbar layouts need of the main window, which registers itself at start-up (R_SetToolBarHost). Without a
// host, layouts are plain data: they find no toolbar or action and build nothing.
//
// To add a call: declare it pure here, answer it in the main window, and keep it about toolbars.
//
// Main thread only.
class RToolBarHost
{
public:
    virtual ~RToolBarHost() = default;

    // The window the layouts' actions and buttons live in; user toolbars are made with it as parent.
    virtual QWidget* ToolBarWindow() = 0;
    // The built-in toolbar of that window title, or null.
    virtual QToolBar* FindBuiltInToolBar(const QString& title) = 0;
    // The new-file command that an entry "ActionFileNewHotkey" stands for.
    virtual QAction* NewFileAction() = 0;
    // A new button for an entry beginning with "Button" (connectSpecial 0) or naming a list item (1); null when the
    // window cannot make one.
    virtual QToolButton* CreateToolbarButton(const QString& name, int connectSpecial) = 0;
    // Puts a newly made user toolbar into the window's top toolbar area.
    virtual void AddUserToolBar(QToolBar* toolBar) = 0;
};

inline void R_SetToolBarHost(RToolBarHost* host)
{
    RHook<RToolBarHost>::instance = host;
}
inline RToolBarHost* R_GetToolBarHost()
{
    return RHook<RToolBarHost>::instance;
}
