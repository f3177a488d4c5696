#pragma once

#include "RTabHost.h"

class TFormZyqEd;

// The main window as the tab groups, title-bar tabs, floating windows and tab drags see it: its frame, its menu bar,
// and the window's own tab-group, drop and tear-off operations. The window owns one and registers it at start-up.
// Main thread only.
class RMainTabHost : public RTabHost
{
public:
    explicit RMainTabHost(TFormZyqEd* window) : fWindow(window) {}

    RTabWidget* AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active) override;
    void DragEnterEvent(QDragEnterEvent* event) override;
    void DropEvent(QDropEvent* event, RFloatingDockWidget* floating) override;
    void ActivateWindow() override;
    QWidget* GetMainWindow() override;
    QMenuBar* GetMenuBar() override;
    void TearOffTab(const QPoint& topLeft) override;
    bool CloseFloatingDocuments(RFloatingDockWidget* floating) override;

private:
    TFormZyqEd* fWindow;
};
