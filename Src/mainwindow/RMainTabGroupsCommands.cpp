// The tab groups' changes, moves and drops, the Window menu's state and the tab bars' menus, and the Window menu's
// tab commands.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainDocumentOpen.h"
#include "RMainGlobals.h"
#include "RMainTabGroups.h"
#include "RTabBar.h"
#include "RTabDropData.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>

// ---- Tab changes, moves and drops ----

void RMainTabGroups::On_TabChanged(int index)
{
    ChangeTab(qobject_cast<RTabWidget*>(sender()), index);
}

void RMainTabGroups::On_TabBarChanged(int index)
{
    ChangeTab(GetTabWidgetFromBar(qobject_cast<RTabBar*>(sender()), true), index);
}

void RMainTabGroups::On_TabMoved(int from, int to)
{
    auto* bar = qobject_cast<RTabBar*>(sender());
    RTabBar* partner = bar ? bar->fLinkedBar : nullptr;
    if (!partner)
        return;
    {
        const QSignalBlocker blocker(partner);
        partner->moveTab(from, to);
    }
    // A drag in the title bar: the group's pages follow the order of its tabs.
    if (auto* group = qobject_cast<RTabWidget*>(partner->parentWidget())) {
        const QSignalBlocker blocker(group);
        group->_q_tabMoved(from, to);
    }
}

void RMainTabGroups::On_TabDragged(int mode, int index, QByteArray& data)
{
    auto* group = qobject_cast<RTabWidget*>(sender());
    auto* bar = qobject_cast<RTabBar*>(sender());
    if (!group && !bar)
        return;
    if (!group)
        group = GetTabWidgetFromBar(bar, true);
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    RList recoveryList;
    if (stack) {
        // Without data the dragged tab is the current page; damaged data names nothing.
        QStringList names;
        const bool fromData = !data.isEmpty();
        if (fromData)
            RTabDropData::ReadNames(data, &names);
        else
            names << QString();
        for (const QString& name : std::as_const(names)) {
            REditPage* page = fromData ? fWindow.FindEditPtrFromFilename(name, 0) : gEditPage;
            if (!page && fromData && !name.isEmpty()) {
                int stackIndex = 0;
                int groupIndex = 0;
                LocateTabWidget(group, stackIndex, groupIndex);
                TFormEdit* opened = nullptr;
                fWindow.MainDocumentOpen()->OpenFile(true, name, &recoveryList, false, 0, true, true, nullptr,
                                                     stackIndex, groupIndex, -1, -1, 1, -1, &opened, 0, 1, 0);
                page = opened;
            }
            if (!page)
                break;
            RTabWidget* own = page->GetTabWidget();
            if (mode == 2 || mode == 3) {
                if (group->count() == 0) {
                    MoveEditWindow(page, group, 0, 1);
                    fWindow.SelectFile(page, 1);
                } else if (!own || own->count() > 1 || own->fTabWidgetStack != stack) {
                    stack->SetTabsHorizontal(mode == 2 ? 1 : 0);
                    SplitTabWidget(group, page);
                } else if (own != group) {
                    // Alone in its group of this stack: the whole group moves after the target.
                    MoveTabWidget(own, stack->FindTabWidget(group) + 1);
                }
                // The rest of the records follow it into its group.
                if (page->GetTabWidget())
                    group = page->GetTabWidget();
                mode = 1;
                continue;
            }
            const int current = own == group ? page->CalculateTabIndex() : -1;
            int at = index == -1 ? (own == group ? current : group->count()) : index;
            if (own == group && current == at)
                continue;
            if (own == group && current < at)
                --at;
            MoveEditWindow(page, group, at, 1);
            fWindow.SelectFile(page, 1);
        }
    }
    if (!data.isEmpty())
        fWindow.MainDocumentOpen()->ShowRecoveryDialog(&recoveryList);
    fWindow.UpdateMenuFile(0);
}

// ---- Window menu and the tab bars' menus ----

void RMainTabGroups::UpdateMenuWindows(int)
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
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsPreviousTabGroup, previous);
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsNextTabGroup, next);
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsHorizontalTabGroup, tabs > 1);
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsVerticalTabGroup, tabs > 1);
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsMainGroup, floating);
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsFloatingTabGroup, !floating);
    // A floating window holding documents can take a new group from the main window.
    const RTabWidgetStack* first = GetNumFloatingDockWidgets() > 0 ? GetFloatingTabWidgetStack(0) : nullptr;
    TFormZyqEd::SetActionVisible(fWindow.ActionWindowsFloatingTabGroupNew,
                                 (tabs > 1 && floating) || (!floating && first && !first->IsEmpty()));

    for (QAction* action :
         {fWindow.ActionWindowsPreviousTabGroup, fWindow.ActionWindowsHorizontalTabGroup,
          fWindow.ActionWindowsVerticalTabGroup, fWindow.ActionWindowsNextTabGroup, fWindow.ActionWindowsNextTab,
          fWindow.ActionWindowsPreviousTab, fWindow.ActionWindowsMainGroup, fWindow.ActionWindowsFloatingTabGroup,
          fWindow.ActionWindowsFloatingTabGroupNew, fWindow.ActionWindowsMergeAll, fWindow.ActionWindowsMoreWindows})
        fWindow.SetActionEnabled(action, page != nullptr);
    for (QAction* action : {fWindow.ActionWindowsDuplicateWindow, fWindow.ActionWindowsSplitWindow,
                            fWindow.ActionWindowsSynchronize, fWindow.ActionWindowsSynchronizeTemplate})
        fWindow.SetActionEnabled(action, gEdit != nullptr);

    // The icons follow the stack's own word for how its groups lie.
    const bool horizontal = stack && groups > 0 ? stack->IsTabsHorizontal() : true;
    if (horizontal != fTabGroupIconsHorizontal) {
        fTabGroupIconsHorizontal = horizontal;
        fWindow.ActionWindowsPreviousTabGroup->setIcon(
            QIcon(horizontal ? QStringLiteral(":/Icons/resources/horizontal_previous_20.png")
                             : QStringLiteral(":/Icons/resources/vertical_previous_20.png")));
        fWindow.ActionWindowsNextTabGroup->setIcon(
            QIcon(horizontal ? QStringLiteral(":/Icons/resources/horizontal_next_20.png")
                             : QStringLiteral(":/Icons/resources/vertical_next_20.png")));
    }
}

void RMainTabGroups::FillFloatingMenu()
{
    RStringList titles;
    const int count = GetNumFloatingDockWidgets();
    for (int i = 0; i < count; ++i)
        titles.Add(GetFloatingDockWidget(i)->Window()->windowTitle());
    // The entries pass their check state, which the fill's plain slots cannot.
    TFormZyqEd::FillMenu(fWindow.MenuViewFloatingTabs, 2, &titles, &fWindow, nullptr, count, nullptr, false, nullptr, 1,
                         nullptr, nullptr, 0);
    const QList<QAction*> entries = fWindow.MenuViewFloatingTabs->actions();
    for (int i = 2; i < entries.size(); ++i) {
        const RFloatingDockWidget* floating = i - 2 < count ? GetFloatingDockWidget(i - 2) : nullptr;
        entries[i]->setChecked(floating && floating->Window()->isVisible());
        connect(entries[i], &QAction::triggered, this, &RMainTabGroups::On_ActionViewFloating_triggered);
        entries[i]->setEnabled(floating != nullptr);
    }
}

void RMainTabGroups::On_TabContextMenu(const QPoint& point)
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
            if (auto* action = fWindow.findChild<QAction*>(QLatin1String(name)))
                fTabContextMenu->addAction(action);
        }
    }
    auto* bar = qobject_cast<QWidget*>(sender());
    fTabContextMenu->popup(bar ? bar->mapToGlobal(point) : point);
}

void RMainTabGroups::On_BackgroundContextMenu(const QPoint& point)
{
    if (!fBackgroundContextMenu) {
        fBackgroundContextMenu = new QMenu;
        fBackgroundContextMenu->addAction(fWindow.ActionViewStartupPage);
    }
    fBackgroundContextMenu->popup(point);
}

void RMainTabGroups::SlideCurrentPage(int direction)
{
    SlideToTabWidget(gEditPage, direction);
}

void RMainTabGroups::SplitCurrentPage(int horizontal)
{
    if (!gEditPage)
        return;
    RTabWidgetStack* stack = gEdit ? gEdit->GetTabWidgetStack() : fWindow.fTabWidgetStack;
    if (stack)
        stack->SetTabsHorizontal(horizontal);
    SplitTabWidget(gEditPage->GetTabWidget(), gEditPage);
}

void RMainTabGroups::MoveCurrentPageToMain()
{
    MoveCurrentPageTo(GetMainTabWidget());
}

void RMainTabGroups::MoveCurrentPageTo(RTabWidget* group)
{
    REditPage* page = gEditPage;
    if (!page || !group)
        return;
    MoveEditWindow(page, group, group->count(), 1);
    fWindow.SelectFile(page, 1);
}

void RMainTabGroups::MergeAll()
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
        fWindow.SelectFile(current, 1);
}

void RMainTabGroups::DuplicateWindow()
{
    if (!gEdit || !gFile)
        return;
    const QString active = gEdit->GetActiveTemplate();
    RTemplate* record = gConfig && !active.isEmpty() ? gConfig->FindTemplateByFilename(active, 1, 0) : nullptr;
    TFormEdit* window = fWindow.CreateEditWindow(gFile, true);
    if (window && record)
        fWindow.TemplateCommands()->LoadTemplate(window, record, 1, 0);
}
