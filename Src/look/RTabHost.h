#pragma once

#include "RHook.h"

class QDragEnterEvent;
class QDropEvent;
class QMenuBar;
class QPoint;
class QWidget;
class RFloatingDockWidget;
class RTabWidget;
class RTabWidgetStack;

// What the tab groups, title-bar tabs, floating windows and tab drags need of the main window, which lives in a
// higher layer and registers its host object here (tests register a recording fake). Unregistered, these calls do
// nothing. Main thread only.
class RTabHost
{
public:
    virtual ~RTabHost() = default;

    // Appends or inserts a new tab group into the stack at the index and returns it.
    virtual RTabWidget* AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active) = 0;
    // A drag of local files entering a window or title bar; accepts it when it carries a file to open.
    virtual void DragEnterEvent(QDragEnterEvent* event) = 0;
    // Opens the dropped files in the floating window of that content widget, or in the main window for null.
    virtual void DropEvent(QDropEvent* event, RFloatingDockWidget* floating) = 0;
    // Brings the main window's frame to the front.
    virtual void ActivateWindow() = 0;
    // The main window's top-level widget and its menu bar; either may be null.
    virtual QWidget* GetMainWindow() = 0;
    virtual QMenuBar* GetMenuBar() = 0;
    // Moves the dragged tab into a new floating window whose top-left corner is at the global point.
    virtual void TearOffTab(const QPoint& topLeft) = 0;
    // The user closes a floating window: its documents close with the usual questions. False when one stays open
    // (the user cancelled, or it is busy), and the window with it.
    virtual bool CloseFloatingDocuments(RFloatingDockWidget* floating) = 0;
};

inline void R_SetTabHost(RTabHost* host)
{
    RHook<RTabHost>::instance = host;
}
inline RTabHost* R_GetTabHost()
{
    return RHook<RTabHost>::instance;
}
