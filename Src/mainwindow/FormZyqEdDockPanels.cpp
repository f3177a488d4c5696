// Showing and hiding the dock panels, alone or with the docks tabbed with them, and Escape's hiding of panels and
// floating windows.

#include "FormBookmarks.h"
#include "FormInspector.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RDockHeader.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainGlobals.h"
#include "RProgress.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QTabBar>

QDockWidget* TFormZyqEd::FindDockWidget(const QString& title) const
{
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        auto* dock = static_cast<QDockWidget*>(fDockWidgets.Get(i));
        if (dock && dock->windowTitle() == title)
            return dock;
    }
    return nullptr;
}

QList<QDockWidget*> TFormZyqEd::TabifiedDockWidgets(QDockWidget* dock, QDockWidget** current) const
{
    if (current)
        *current = nullptr;
    QList<QDockWidget*> docks;
    QWidget* holder = dock ? dock->parentWidget() : nullptr;
    if (!holder)
        return docks;
    const QString title = dock->windowTitle();
    // The toolkit keeps the tab bars of tabbed docks to itself; they are found by the docks' titles on their tabs.
    for (QTabBar* bar : holder->findChildren<QTabBar*>()) {
        bool holdsDock = false;
        for (int i = 0; i < bar->count() && !holdsDock; ++i)
            holdsDock = bar->tabText(i) == title;
        if (!holdsDock)
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == title)
                continue;
            if (QDockWidget* other = FindDockWidget(bar->tabText(i)))
                docks << other;
        }
        if (current && bar->currentIndex() >= 0)
            *current = FindDockWidget(bar->tabText(bar->currentIndex()));
    }
    return docks;
}

void TFormZyqEd::ToggleDockVisible(QDockWidget* dock, bool checked, bool wholeGroup)
{
    // The dock's own visibility decides, not the menu entry's check mark.
    (void)checked;
    if (!dock)
        return;
    // One panel from the View menu, as its check marks see it: a panel behind another tab of its dock area is not
    // visible, and is brought to the front rather than hidden. A whole group goes by the dock's own visibility.
    QDockWidget* front = nullptr;
    const bool behindTab =
        !wholeGroup && dock->isVisible() && !TabifiedDockWidgets(dock, &front).isEmpty() && front && front != dock;
    if (dock->isVisible() && !behindTab) {
        RestoreFocus(1);
        // Read the tab bar before hiding: once the layout follows, a hidden dock's tab leaves it.
        QDockWidget* current = nullptr;
        const QList<QDockWidget*> group = wholeGroup ? TabifiedDockWidgets(dock, &current) : QList<QDockWidget*>();
        dock->hide();
        for (QDockWidget* other : group) {
            other->hide();
            if (!current)
                continue;
            if (other == DockWorkspace)
                fWorkspaceGroupTab = current->windowTitle();
            else if (other == DockInspector)
                fInspectorGroupTab = current->windowTitle();
            else if (other == DockOutput)
                fOutputGroupTab = current->windowTitle();
        }
    } else {
        dock->show();
        RefreshDockWidget(dock);
        if (wholeGroup) {
            for (QDockWidget* other : tabifiedDockWidgets(dock)) {
                other->show();
                RefreshDockWidget(other);
            }
        }
        dock->raise();
    }
    UpdateMenuView(0);
    if (!dock->isVisible())
        RestoreFocus(1);
}

void TFormZyqEd::RefreshDockWidget(QDockWidget* dock)
{
    // The other output panels refresh themselves once they exist; Find in Files is left alone on purpose.
    if (dock == DockOutputFind && FormOutputFind)
        FormOutputFind->RefreshIfVisible();
    else if (dock == DockOutputCompare && FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
    else if (dock == DockBookmarks && FormBookmarks)
        FormBookmarks->RefreshIfVisible();
    else if (dock == DockOutputDisasm && FormOutputDisasm)
        FormOutputDisasm->RefreshIfVisible();
    else if (dock == DockInspector && FormInspector)
        FormInspector->RefreshIfVisible();
    else if (dock == DockVariables && FormVariables)
        FormVariables->RefreshIfVisible();
}

void TFormZyqEd::RenameDockWidget(QWidget* widget, const QString& text)
{
    auto* dock = qobject_cast<QDockWidget*>(widget);
    if (!dock || dock->windowTitle() == text)
        return;
    dock->setWindowTitle(text);
    if (auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget()))
        header->setText(text);
}

void TFormZyqEd::DoHideSubWindow(QWidget* widget)
{
    if (gProgressMain && gProgressMain->depth.load() > 0)
        return;
    if (widget) {
        for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
            auto* dock = static_cast<QDockWidget*>(fDockWidgets.Get(i));
            if (dock && dock->widget() == widget) {
                if (dock->isVisible())
                    ToggleDockVisible(dock, false, true);
                return;
            }
        }
        return;
    }
    if (DockOutput && DockOutput->isVisible()) {
        ToggleDockVisible(DockOutput, false, true);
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
