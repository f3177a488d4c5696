// The window's tab groups: making, deleting, splitting and moving groups, the pages' moves between them and the
// lookups over every stack. The floating windows are in RMainTabGroupsFloating.cpp, the tab drops, menus and
// commands in RMainTabGroupsCommands.cpp.

#include "RMainTabGroups.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RFileDrop.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainDocumentOpen.h"
#include "RMainGlobals.h"
#include "RMainSaveClose.h"
#include "RSettings.h"
#include "RStringList.h"
#include "RTabBar.h"
#include "RTabDropData.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTemplate.h"
#include "RTitleBarTabs.h"
#include "RUtilInterface.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

void SetBarsActive(RTabWidget* group, int active)
{
    group->tabBar()->SetActive(active);
    if (RTabBar* linked = group->tabBar()->fLinkedBar)
        linked->SetActive(active);
}

} // namespace

RMainTabGroups::RMainTabGroups(TFormZyqEd& window) : fWindow(window) {}

RMainTabGroups::~RMainTabGroups()
{
    ReleaseWindows();
}

void RMainTabGroups::ReleaseWindows()
{
    delete fTabContextMenu;
    fTabContextMenu = nullptr;
    delete fBackgroundContextMenu;
    fBackgroundContextMenu = nullptr;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i)
        delete static_cast<RFloatingDockWidget*>(fFloatingDockWidgets.Get(i))->Window();
    fFloatingDockWidgets.Clear();
}

void RMainTabGroups::DetachGroup(RTabWidget* group)
{
    for (QObject* receiver : {static_cast<QObject*>(&fWindow), static_cast<QObject*>(this)}) {
        disconnect(group, nullptr, receiver, nullptr);
        disconnect(group->tabBar(), nullptr, receiver, nullptr);
        if (RTabBar* linked = group->tabBar()->fLinkedBar)
            disconnect(linked, nullptr, receiver, nullptr);
    }
}

// ---- What the tab groups ask of the window ----

void RMainTabGroups::DragEnterEvent(QDragEnterEvent* event)
{
    RFileDrop::DragEnter(event);
}

void RMainTabGroups::DropEvent(QDropEvent* event, RFloatingDockWidget* floating)
{
    fWindow.FileDrop()->Drop(event, floating);
}

void RMainTabGroups::ActivateWindow()
{
    QWidget* frame = fWindow.window();
    frame->raise();
    frame->activateWindow();
}

QWidget* RMainTabGroups::GetMainWindow()
{
    return fWindow.window();
}

QMenuBar* RMainTabGroups::GetMenuBar()
{
    return fWindow.menuBar();
}

bool RMainTabGroups::CloseFloatingDocuments(RFloatingDockWidget* floating)
{
    RTabWidgetStack* stack = floating ? floating->GetTabWidgetStack() : nullptr;
    if (!stack)
        return true;
    // Gathered first: closing a page rearranges the groups.
    std::vector<QPointer<REditPage>> pages;
    for (int g = 0; g < stack->GetNumTabWidgets(); ++g) {
        RTabWidget* group = stack->GetTabWidget(g);
        for (int i = 0; group && i < group->count(); ++i)
            if (auto* page = qobject_cast<REditPage*>(group->widget(i)))
                pages.push_back(page);
    }
    for (const QPointer<REditPage>& page : pages)
        if (page && fWindow.MainSaveClose()->CloseFile(page, true, true, true) < 0)
            return false;
    return true;
}

// ---- Groups ----

RTabWidget* RMainTabGroups::AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active)
{
    auto* group = new RTabWidget(&fWindow);
    group->setAcceptDrops(true);
    group->SetShowCloseButton(1);
    group->SetShowDropDownButton(1);
    group->SetAllowDragging(1);
    group->tabBar()->SetActive(active ? 1 : 0);
    group->fTabWidgetStack = stack;
    if (floating)
        stack->fFloating = true;

    // Tab tool tips and drops connect their own slots when they are built.
    RTabBar* bar = group->tabBar();
    connect(bar, &RTabBar::closeTab, &fWindow,
            [this, bar](int index) { fWindow.MainSaveClose()->CloseTab(GetTabWidgetFromBar(bar, true), index); });
    connect(bar, &RTabBar::tabContextMenu, this, &RMainTabGroups::On_TabContextMenu);
    connect(bar, &RTabBar::tabMoved, this, &RMainTabGroups::On_TabMoved);
    connect(bar, &RTabBar::tabHovered, &fWindow, &TFormZyqEd::On_TabBarHovered);
    connect(group, &RTabWidget::currentChanged, this, &RMainTabGroups::On_TabChanged);
    connect(group, &RTabWidget::dragTab, this, &RMainTabGroups::On_TabDragged);
    if (!floating)
        connect(group, &RTabWidget::backgroundContextMenu, this, &RMainTabGroups::On_BackgroundContextMenu);

    stack->InsertTabWidget(index, group);

    if (RTitleBarTabs* titleTabs = stack->fTitleBarTabs) {
        auto* partner = new RTabBar(&fWindow);
        partner->fInTitleBar = 1;
        partner->SetShowCloseButton(1);
        partner->SetShowDropDownButton(1);
        partner->SetAllowDragging(1);
        partner->setAcceptDrops(true);
        partner->SetActive(active ? 1 : 0);
        titleTabs->InsertTabs(index, partner);
        bar->fLinkedBar = partner;
        partner->fLinkedBar = bar;
        connect(partner, &RTabBar::tabMoved, this, &RMainTabGroups::On_TabMoved);
        connect(partner, &RTabBar::closeTab, &fWindow, [this, partner](int index) {
            fWindow.MainSaveClose()->CloseTab(GetTabWidgetFromBar(partner, true), index);
        });
        connect(partner, &RTabBar::tabContextMenu, this, &RMainTabGroups::On_TabContextMenu);
        connect(partner, &RTabBar::tabHovered, &fWindow, &TFormZyqEd::On_TabBarHovered);
        connect(partner, &RTabBar::currentChanged, this, &RMainTabGroups::On_TabBarChanged);
        connect(partner, &RTabBar::dragTab, this, &RMainTabGroups::On_TabDragged);
        connect(partner, &RTabBar::titleMaskChanged, this,
                [this, partner] { fWindow.ThemeCommands()->UpdateTitleMask(partner); });
        titleTabs->SynchronizeSplitterSizes(stack, 1);
        // Groups one above the other each keep their own bar; side by side they share the title bar.
        const bool stacked = stack->GetNumTabWidgets() > 1 && stack->IsTabsHorizontal();
        if (AreTabsInTitleBar() && !stacked)
            bar->hide();
        else
            partner->hide();
    }
    if (stack == fWindow.fTabWidgetStack && fWindow.fCentralStack)
        On_CentralPageChanged(fWindow.fCentralStack->currentIndex());
    return group;
}

void RMainTabGroups::On_CentralPageChanged(int index)
{
    if (!fWindow.fTabWidgetStack)
        return;
    const int shown = index == 0 ? 1 : 0;
    for (int i = 0; i < fWindow.fTabWidgetStack->GetNumTabWidgets(); ++i) {
        RTabBar* bar = fWindow.fTabWidgetStack->GetTabWidget(i)->tabBar();
        bar->SetCurrentShown(shown);
        if (bar->fLinkedBar)
            bar->fLinkedBar->SetCurrentShown(shown);
    }
}

int RMainTabGroups::DeleteTabWidget(RTabWidget* group)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (!stack)
        return 0;
    if (stack->GetNumTabWidgets() <= 1) {
        stack->UpdateTabWidgetsDragStatus();
        // The main stack keeps its last group, and so does the last floating window.
        const int position = FindFloatingTabWidgetStack(stack);
        if (stack == fWindow.fTabWidgetStack || position < 0 || fFloatingDockWidgets.GetCount() <= 1)
            return 0;
        RFloatingDockWidget* floating = GetFloatingDockWidget(position);
        fFloatingDockWidgets.Delete(position);
        if (gTabWidgetStack == stack) {
            SelectTabWidget(nullptr);
            gTabWidgetStack = nullptr;
        }
        floating->fDeleting = true;
        floating->Window()->hide();
        floating->Window()->deleteLater();
        for (int i = position; i < fFloatingDockWidgets.GetCount(); ++i) {
            RFloatingDockWidget* later = GetFloatingDockWidget(i);
            later->fWindowIndex = i;
            later->UpdateTitle();
        }
        if (RFloatingDockWidget* first = GetFloatingDockWidget())
            first->SetShowFilenameInTitle(fFloatingDockWidgets.GetCount() > 1 ? 1 : 0);
        return 1;
    }

    if (group == gTabWidget)
        SelectTabWidget(nullptr);
    delete group->tabBar()->fLinkedBar;
    delete group;
    stack->UpdateTabWidgetsDragStatus();
    if (RTitleBarTabs* titleTabs = stack->fTitleBarTabs) {
        titleTabs->SynchronizeSplitterSizes(stack, 1);
        if (stack == fWindow.fTabWidgetStack)
            On_UpdateTabsLocation();
        else
            stack->UpdateTabsLocation(1, 0);
    }
    return 0;
}

int RMainTabGroups::DeleteOrHideTabWidgetIfEmpty(RTabWidget* group, int updateTitle, int hideMode)
{
    if (!group)
        return 0;
    RTabWidgetStack* stack = group->fTabWidgetStack;
    if (group->count() == 0 && DeleteTabWidget(group) == 1)
        return 1;
    // A group of the main stack hides the first floating window.
    RFloatingDockWidget* floating = stack ? stack->GetFloatingDockWidget() : nullptr;
    if (!floating)
        floating = GetFloatingDockWidget();
    if (hideMode == 1 && gConfig && gConfig->fHideEmptyFloatingGroups)
        HideFloatingTabWidgetIfEmpty(floating);
    else if (hideMode == 2)
        HideFloatingTabWidgetIfVisible(floating);
    if (stack) {
        if (updateTitle)
            stack->UpdateTitle();
        stack->UpdateTabWidgetsDragStatus();
    }
    return 0;
}

void RMainTabGroups::DeleteTabWidgetsIfEmpty(RTabWidgetStack* stack)
{
    if (!stack)
        return;
    for (int i = stack->GetNumTabWidgets() - 1; i >= 0; --i) {
        RTabWidget* group = stack->GetTabWidget(i);
        if (group && group->count() == 0 && DeleteTabWidget(group) == 1)
            return;
    }
}

void RMainTabGroups::MoveEditWindow(REditPage* page, RTabWidget* target, int index, int hideMode)
{
    if (!page || !target)
        return;
    RTabWidget* old = page->GetTabWidget();
    const int oldIndex = page->CalculateTabIndex();
    const bool wasCurrent = old && oldIndex >= 0 && old->currentIndex() == oldIndex;
    QString caption = page->GetCaption();
    if (old && oldIndex >= 0) {
        caption = old->tabText(oldIndex);
        old->removeTab(oldIndex);
        if (RTabBar* linked = old->tabBar()->fLinkedBar; linked && oldIndex < linked->count())
            linked->removeTab(oldIndex);
        if (old->currentIndex() == oldIndex && old->fTabWidgetStack)
            old->fTabWidgetStack->UpdateTitle();
    }

    index = index < 0 ? target->count() : std::min(index, target->count());
    target->insertTab(index, page, caption);
    if (RTabBar* linked = target->tabBar()->fLinkedBar)
        linked->insertTab(index, caption);
    page->SetTabWidget(target);
    page->SetTitle();
    if (index == target->currentIndex() && target->fTabWidgetStack)
        target->fTabWidgetStack->UpdateTitle();
    page->show();

    if (old)
        DeleteOrHideTabWidgetIfEmpty(old, wasCurrent ? 1 : 0, hideMode);
    if (RTabWidgetStack* stack = target->fTabWidgetStack)
        stack->UpdateTabWidgetsDragStatus();
}

RTabWidget* RMainTabGroups::SplitTabWidget(RTabWidget* group, REditPage* page)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (!stack)
        return nullptr;
    // The new group of a floating window stays out of the main window's background menu.
    RTabWidget* added = AddTabWidget(stack, stack->FindTabWidget(group) + 1, stack->fFloating, true);
    MoveEditWindow(page, added, added->count(), 1);
    added->show();
    if (page)
        fWindow.SelectFile(page, 1);
    stack->ResizeSplitter();
    UpdateTabWidgetsDragStatus();
    return added;
}

void RMainTabGroups::SlideToTabWidget(REditPage* page, int direction)
{
    if (!page)
        return;
    RTabWidget* target = GetNextTabWidget(page->GetTabWidget(), direction);
    if (!target)
        return;
    MoveEditWindow(page, target, target->count(), 1);
    fWindow.SelectFile(page, 1);
}

RTabWidget* RMainTabGroups::GetNextTabWidget(RTabWidget* group, int direction)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (!stack)
        return nullptr;
    const int index = stack->FindTabWidget(group) + direction;
    if (index >= 0 && index < stack->GetNumTabWidgets())
        return stack->GetTabWidget(index);

    // The ring of stacks: the main stack at -1, then the floating windows in list order.
    const int n = fFloatingDockWidgets.GetCount();
    int position = (stack == fWindow.fTabWidgetStack ? -1 : FindFloatingTabWidgetStack(stack)) + direction;
    if (position < -1)
        position = n - 1;
    if (position >= n)
        position = -1;
    RTabWidgetStack* next = position == -1 ? fWindow.fTabWidgetStack : GetFloatingTabWidgetStack(position);
    if (!next || next->GetNumTabWidgets() == 0)
        return nullptr;
    return next->GetTabWidget(direction > 0 ? 0 : next->GetNumTabWidgets() - 1);
}

RTabWidget* RMainTabGroups::GetMainTabWidget() const
{
    return fWindow.fTabWidgetStack ? fWindow.fTabWidgetStack->GetTabWidget(0) : nullptr;
}

bool RMainTabGroups::IsFloatingTabWidget(RTabWidget* group) const
{
    return group && group->fTabWidgetStack && FindFloatingTabWidgetStack(group->fTabWidgetStack) >= 0;
}

void RMainTabGroups::MoveTabWidget(RTabWidget* group, int newIndex)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    const int oldIndex = stack ? stack->FindTabWidget(group) : -1;
    if (oldIndex < 0)
        return;
    if (newIndex > oldIndex)
        --newIndex;
    if (newIndex == oldIndex || newIndex < 0 || newIndex >= stack->GetNumTabWidgets())
        return;
    stack->InsertTabWidget(newIndex, group);
    stack->UpdateTabWidgetsDragStatus();
}

void RMainTabGroups::SelectTabWidget(RTabWidget* group)
{
    if (group == gTabWidget)
        return;
    if (gTabWidget)
        SetBarsActive(gTabWidget, 0);
    if (group) {
        SetBarsActive(group, 1);
        gTabWidget = group;
        if (group->fTabWidgetStack != gTabWidgetStack)
            fWindow.HideAppBar();
        gTabWidgetStack = group->fTabWidgetStack;
    } else {
        gTabWidget = nullptr;
        fWindow.HideAppBar();
        gTabWidgetStack = nullptr;
    }
}

void RMainTabGroups::SelectNextWindow(int direction)
{
    if (!gEditPage || !gEditPage->GetTabWidget())
        return;
    RTabWidget* group = gEditPage->GetTabWidget();
    int index = gEditPage->CalculateTabIndex() + direction;
    if (index < 0 || index >= group->count()) {
        do {
            group = GetNextTabWidget(group, direction);
        } while (group && group->count() == 0);
        if (!group)
            return;
        index = direction > 0 ? 0 : group->count() - 1;
    }
    group->setCurrentIndex(index);
    // A tab that already was its group's current one sends no change.
    if (group->widget(index) != gEditPage)
        ChangeTab(group, index);
}

void RMainTabGroups::ChangeTab(RTabWidget* group, int index)
{
    if (!group)
        return;
    if (index != -1) {
        auto* page = qobject_cast<REditPage*>(group->widget(index));
        if (page && page != gEditPage) {
            group->setUpdatesEnabled(false);
            fWindow.SelectFile(page, 0);
            group->setUpdatesEnabled(true);
        }
    }
    if (group->fTabWidgetStack && group->fTabWidgetStack->fFloating)
        group->fTabWidgetStack->UpdateTitle();
}

RTabWidget* RMainTabGroups::GetTabWidgetFromBar(RTabBar* bar, bool partner) const
{
    if (!bar)
        return nullptr;
    for (RTabWidgetStack* stack : Stacks()) {
        for (int i = 0; i < stack->GetNumTabWidgets(); ++i) {
            RTabWidget* group = stack->GetTabWidget(i);
            if (group && (group->tabBar() == bar || (partner && group->tabBar()->fLinkedBar == bar)))
                return group;
        }
    }
    return nullptr;
}

void RMainTabGroups::UpdateTabWidgetsDragStatus()
{
    for (RTabWidgetStack* stack : Stacks())
        stack->UpdateTabWidgetsDragStatus();
}

REditPage* RMainTabGroups::FindEditPage(const QString& caption) const
{
    for (RTabWidgetStack* stack : Stacks()) {
        if (REditPage* page = stack->FindEditPage(caption))
            return page;
    }
    return nullptr;
}

void RMainTabGroups::ResizeTabBars()
{
    for (RTabWidgetStack* stack : Stacks())
        stack->ResizeTabs();
}

QList<RTabWidgetStack*> RMainTabGroups::Stacks() const
{
    QList<RTabWidgetStack*> stacks;
    if (fWindow.fTabWidgetStack)
        stacks << fWindow.fTabWidgetStack;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        if (RTabWidgetStack* stack = GetFloatingTabWidgetStack(i))
            stacks << stack;
    }
    return stacks;
}

bool RMainTabGroups::AreTabsInTitleBar() const
{
    const bool fullScreen = FormZyqEdWindow && FormZyqEdWindow->isFullScreen();
    return gConfig && gConfig->tabTitleBar && !fullScreen;
}

void RMainTabGroups::On_UpdateTabsLocation()
{
    if (!fWindow.fTabWidgetStack || !gConfig)
        return;
    const bool fullScreen = FormZyqEdWindow && FormZyqEdWindow->isFullScreen();
    fWindow.fTabWidgetStack->UpdateTabsLocation(gConfig->tabTitleBar, fullScreen ? 1 : 0);
    if (gConfig->tabTitleBar)
        On_SynchronizeSplitterSizes();
    fWindow.StartPageCommands()->UpdatePageLocation();
}

void RMainTabGroups::On_SynchronizeSplitterSizes()
{
    if (fWindow.fTabWidgetStack && fWindow.fTabWidgetStack->fTitleBarTabs)
        fWindow.fTabWidgetStack->fTitleBarTabs->SynchronizeSplitterSizes(fWindow.fTabWidgetStack, 1);
}

void RMainTabGroups::ShowTabWidgetStack(RTabWidgetStack* stack)
{
    if (!stack)
        return;
    if (RFloatingDockWidget* floating = stack->GetFloatingDockWidget())
        floating->Window()->show();
    else
        stack->window()->show();
}

int RMainTabGroups::LocateTabWidget(RTabWidget* group, int& stackIndex, int& groupIndex) const
{
    stackIndex = -1;
    groupIndex = -1;
    if (!group)
        return -1;
    RTabWidgetStack* stack = group->fTabWidgetStack;
    stackIndex = stack == fWindow.fTabWidgetStack ? 0 : 1 + FindFloatingTabWidgetStack(stack);
    groupIndex = stack ? stack->FindTabWidget(group) : -1;
    return 0;
}
