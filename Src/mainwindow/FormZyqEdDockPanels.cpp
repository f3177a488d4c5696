// Escape's hiding of panels and floating windows; the docks themselves are RMainDocks'.

#include "FormZyqEd.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainDocks.h"
#include "RProgress.h"

#include <QDockWidget>
#include <QKeyEvent>

void TFormZyqEd::DoHideSubWindow(QWidget* widget)
{
    if (gProgressMain && gProgressMain->depth.load() > 0)
        return;
    if (widget) {
        MainDocks()->HidePanel(widget);
        return;
    }
    if (DockOutput && DockOutput->isVisible()) {
        MainDocks()->ToggleDockVisible(DockOutput, false, true);
        return;
    }
    MainTabGroups()->HideFloatingDockWidgets();
    MainTabGroups()->ActivateWindow(GetFrameWindow());
}

void TFormZyqEd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        DoHideSubWindow(nullptr);
    QMainWindow::keyPressEvent(event);
}
