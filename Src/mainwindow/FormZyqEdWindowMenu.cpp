// The Window menu's tab-group entries that apply to the current page's group and the commands that move between
// and merge groups; the tab bars' context menus; and View > Floating Tab Groups, the list of floating windows.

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
#include <QPointer>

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

// ---- Context menus and the Window menu ----

void TFormZyqEd::On_TabContextMenu(const QPoint& point)
{
    if (!fTabContextMenu) {
        fTabContextMenu = new QMenu;
        const char* const entries[] = {
            "ActionFileClose",
            "ActionFileCloseAllExceptThis",
            nullptr,
            "ActionFileSave",
            "ActionFileSaveAs",
            "ActionFileRenameFile",
            "ActionFileExportHex",
            nullptr,
            "ActionEditCopyFilePath",
            nullptr,
            "ActionEditReadOnly",
            "ActionEditKeepFileTime",
            nullptr,
            "ActionEditProperties",
            nullptr,
            "ActionWindowsMainGroup",
            "ActionWindowsPreviousTabGroup",
            "ActionWindowsHorizontalTabGroup",
            "ActionWindowsVerticalTabGroup",
            "ActionWindowsNextTabGroup",
            "ActionWindowsFloatingTabGroup",
            "ActionWindowsFloatingTabGroupNew",
        };
        for (const char* name : entries) {
            if (!name) {
                fTabContextMenu->addSeparator();
                continue;
            }
            if (auto* action = findChild<QAction*>(QLatin1String(name)))
                fTabContextMenu->addAction(action);
        }
    }
    auto* bar = qobject_cast<QWidget*>(sender());
    fTabContextMenu->popup(bar ? bar->mapToGlobal(point) : point);
}

void TFormZyqEd::On_BackgroundContextMenu(const QPoint& point)
{
    if (!fBackgroundContextMenu) {
        fBackgroundContextMenu = new QMenu;
        fBackgroundContextMenu->addAction(ActionViewStartupPage);
    }
    fBackgroundContextMenu->popup(point);
}

void TFormZyqEd::On_FormFileListSelect(const QString& name)
{
    SelectFile(name);
}

// ---- Window commands ----

void TFormZyqEd::on_ActionWindowsNextTab_triggered()
{
    SelectNextWindow(1);
}

void TFormZyqEd::on_ActionWindowsPreviousTab_triggered()
{
    SelectNextWindow(-1);
}

void TFormZyqEd::on_ActionWindowsNextTabGroup_triggered()
{
    SlideToTabWidget(gEditPage, 1);
}

void TFormZyqEd::on_ActionWindowsPreviousTabGroup_triggered()
{
    SlideToTabWidget(gEditPage, -1);
}

void TFormZyqEd::SplitCurrentPage(int horizontal)
{
    if (!gEditPage)
        return;
    RTabWidgetStack* stack = gEdit ? gEdit->GetTabWidgetStack() : fTabWidgetStack;
    if (stack)
        stack->SetTabsHorizontal(horizontal);
    SplitTabWidget(gEditPage->GetTabWidget(), gEditPage);
}

void TFormZyqEd::on_ActionWindowsHorizontalTabGroup_triggered()
{
    SplitCurrentPage(1);
}

void TFormZyqEd::on_ActionWindowsVerticalTabGroup_triggered()
{
    SplitCurrentPage(0);
}

void TFormZyqEd::on_ActionWindowsMainGroup_triggered()
{
    REditPage* page = gEditPage;
    RTabWidget* main = GetMainTabWidget();
    if (!page || !main)
        return;
    MoveEditWindow(page, main, main->count(), 1);
    SelectFile(page, 1);
}

void TFormZyqEd::on_ActionWindowsMergeAll_triggered()
{
    RTabWidget* main = GetMainTabWidget();
    if (!gEditPage || !main)
        return;
    const QPointer<REditPage> current = gEdit ? static_cast<REditPage*>(gEdit) : gEditPage;
    const QList<TFormEdit*> edits = gEditList;
    for (TFormEdit* edit : edits) {
        if (edit->GetTabWidget() != main)
            MoveEditWindow(edit, main, main->count(), 1);
    }
    if (current)
        SelectFile(current, 1);
}
