#include "RMainTabHost.h"

#include "FormZyqEd.h"

RTabWidget* RMainTabHost::AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active)
{
    return fWindow->AddTabWidget(stack, index, floating, active);
}

void RMainTabHost::DragEnterEvent(QDragEnterEvent* event)
{
    RFileDrop::DragEnter(event);
}

void RMainTabHost::DropEvent(QDropEvent* event, RFloatingDockWidget* floating)
{
    fWindow->FileDrop()->Drop(event, floating);
}

void RMainTabHost::ActivateWindow()
{
    QWidget* frame = fWindow->window();
    frame->raise();
    frame->activateWindow();
}

QWidget* RMainTabHost::GetMainWindow()
{
    return fWindow->window();
}

QMenuBar* RMainTabHost::GetMenuBar()
{
    return fWindow->menuBar();
}

void RMainTabHost::TearOffTab(const QPoint& topLeft)
{
    fWindow->TearOffTab(topLeft);
}

bool RMainTabHost::CloseFloatingDocuments(RFloatingDockWidget* floating)
{
    return fWindow->CloseFloatingDocuments(floating);
}
