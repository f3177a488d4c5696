// The Window menu: its list of open documents, refilled as it opens, and the tab-group entries that apply to the
// current page's group; and View > Floating Tab Groups, the list of floating windows.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainGlobals.h"
#include "RStringList.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"

#include <QIcon>
#include <QMenu>

void TFormZyqEd::on_MenuWindow_aboutToShow()
{
    QList<QAction*> entries = MenuWindow->actions();
    const int reset = int(entries.indexOf(ActionWindowsResetDocks));
    if (reset < 0)
        return;
    // The entries of the last opening go: from after the separator that follows Reset Docks to More Windows.
    for (int i = reset + 2; i < entries.size() && entries[i] != ActionWindowsMoreWindows; ++i) {
        MenuWindow->removeAction(entries[i]);
        entries[i]->deleteLater();
    }
    int number = 0;
    for (TFormEdit* edit = fEditOrder; edit && number < 9; edit = edit->GetNextEdit()) {
        const QString caption = edit->GetCaption();
        const QString shown = R_ConvertAmpersands(R_ShortenFilename(caption, MenuWindow->font(), -1, 80));
        auto* action = new QAction(QStringLiteral("&%1 ").arg(++number) + shown, this);
        action->setToolTip(caption);
        action->setCheckable(true);
        action->setChecked(edit == gEdit);
        MenuWindow->insertAction(ActionWindowsMoreWindows, action);
    }
}

void TFormZyqEd::UpdateMenuWindows(int)
{
    REditPage* page = gEditPage;
    RTabWidget* group = page ? page->GetTabWidget() : nullptr;
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    const bool floating = group && IsFloatingTabWidget(group);
    const int tabs = group ? group->count() : 0;
    const int index = stack ? stack->FindTabWidget(group) : -1;
    const int groups = stack ? stack->GetNumTabWidgets() : 0;

    bool previous = index > 0;
    bool next = index >= 0 && index < groups - 1;
    if (floating) {
        const int windows = GetNumFloatingDockWidgets();
        previous = !(index == 0 && stack == GetFloatingTabWidgetStack(0));
        next = !(index == groups - 1 && stack == GetFloatingTabWidgetStack(windows - 1));
    }
    SetActionVisible(ActionWindowsPreviousTabGroup, previous);
    SetActionVisible(ActionWindowsNextTabGroup, next);
    SetActionVisible(ActionWindowsHorizontalTabGroup, tabs > 1);
    SetActionVisible(ActionWindowsVerticalTabGroup, tabs > 1);
    SetActionVisible(ActionWindowsMainGroup, floating);
    SetActionVisible(ActionWindowsFloatingTabGroup, !floating);
    // A floating window holding documents can take a new group from the main window.
    const RTabWidgetStack* first = GetNumFloatingDockWidgets() > 0 ? GetFloatingTabWidgetStack(0) : nullptr;
    SetActionVisible(ActionWindowsFloatingTabGroupNew,
                     (tabs > 1 && floating) || (!floating && first && !first->IsEmpty()));

    for (QAction* action : {ActionWindowsPreviousTabGroup, ActionWindowsHorizontalTabGroup,
                            ActionWindowsVerticalTabGroup, ActionWindowsNextTabGroup, ActionWindowsNextTab,
                            ActionWindowsPreviousTab, ActionWindowsMainGroup, ActionWindowsFloatingTabGroup,
                            ActionWindowsFloatingTabGroupNew, ActionWindowsMergeAll, ActionWindowsMoreWindows})
        SetActionEnabled(action, page != nullptr);
    for (QAction* action : {ActionWindowsDuplicateWindow, ActionWindowsSplitWindow, ActionWindowsSynchronize,
                            ActionWindowsSynchronizeTemplate})
        SetActionEnabled(action, gEdit != nullptr);

    // The icons follow the stack's own word for how its groups lie.
    const bool horizontal = stack && groups > 0 ? stack->IsTabsHorizontal() : true;
    if (horizontal != fTabGroupIconsHorizontal) {
        fTabGroupIconsHorizontal = horizontal;
        ActionWindowsPreviousTabGroup->setIcon(
            QIcon(horizontal ? QStringLiteral(":/Icons/resources/horizontal_previous_20.png")
                             : QStringLiteral(":/Icons/resources/vertical_previous_20.png")));
        ActionWindowsNextTabGroup->setIcon(QIcon(horizontal
                                                     ? QStringLiteral(":/Icons/resources/horizontal_next_20.png")
                                                     : QStringLiteral(":/Icons/resources/vertical_next_20.png")));
    }
}

void TFormZyqEd::on_MenuViewFloatingTabs_aboutToShow()
{
    RStringList titles;
    const int count = GetNumFloatingDockWidgets();
    for (int i = 0; i < count; ++i)
        titles.Add(GetFloatingDockWidget(i)->Window()->windowTitle());
    // The entries pass their check state, which the fill's plain slots cannot.
    FillMenu(MenuViewFloatingTabs, 2, &titles, this, nullptr, count, nullptr, false, nullptr, 1, nullptr, nullptr, 0);
    const QList<QAction*> entries = MenuViewFloatingTabs->actions();
    for (int i = 2; i < entries.size(); ++i) {
        const RFloatingDockWidget* floating = i - 2 < count ? GetFloatingDockWidget(i - 2) : nullptr;
        entries[i]->setChecked(floating && floating->Window()->isVisible());
        connect(entries[i], &QAction::triggered, this, &TFormZyqEd::On_ActionViewFloating_triggered);
        entries[i]->setEnabled(floating != nullptr);
    }
}
