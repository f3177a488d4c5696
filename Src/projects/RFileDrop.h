#pragma once

class QDragEnterEvent;
class QDropEvent;
class QString;
class RFileDropHost;
class RFloatingDockWidget;

// Files dropped from outside onto the main window, a floating window or the title-bar tabs, and the desktop's open
// requests that arrive as "-finder:". Main thread only.
class RFileDrop
{
public:
    explicit RFileDrop(RFileDropHost& host) : fHost(host) {}

    // Accepts a drag that carries a local name to open: a folder alone is not one.
    static void DragEnter(QDragEnterEvent* event);
    // Opens every dropped local file (folders and names that are not there open nothing), then raises the window.
    void Drop(QDropEvent* event, RFloatingDockWidget* floating);
    // One file dropped on the main window (floating null) or on a floating window, or named by "-finder:": a
    // project or workspace opens as such, Intel Hex and Motorola files are imported when the drop settings say
    // so, anything else opens, into the floating window's first group when there is one. 0.
    int DropFile(const QString& name, RFloatingDockWidget* floating);

private:
    RFileDropHost& fHost;
};
