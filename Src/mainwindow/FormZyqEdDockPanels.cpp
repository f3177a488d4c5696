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
    HideFloatingDockWidgets();
    ActivateWindow(GetFrameWindow());
}

bool TFormZyqEd::HideFloatingDockWidgets()
{
    bool hidden = false;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        RFloatingDockWidget* floating = GetFloatingDockWidget(i);
        if (floating && floating->Window()->isVisible()) {
            floating->Window()->hide();
            hidden = true;
        }
    }
    return hidden;
}

void TFormZyqEd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        DoHideSubWindow(nullptr);
    QMainWindow::keyPressEvent(event);
}
