// The window's tab groups and floating tab-group windows: making, moving, splitting and merging groups, the pages'
// moves between them, tearing tabs off into floating windows and showing or hiding those, and the Window menu's
// tab commands.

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

// The smallest frame a new floating window gets, so that its title bar and a tab stay usable.
constexpr int kMinFloatingWidth = 300;
constexpr int kMinFloatingHeight = 100;

int FloatingStyle()
{
    return gSettings ? gSettings->floatingTabGroupStyle : 0;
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

// ---- Activation ----

void RMainTabGroups::ActivateWindow(QWidget* window)
{
    if (!window)
        return;
    window->activateWindow();
    if (!qobject_cast<RFrameWindow*>(window))
        return;
    if (gEdit && gEdit->window() == window)
        return;
    RTabWidgetStack* stack = nullptr;
    if (window == FormZyqEdWindow || window == fWindow.window()) {
        if (!gEdit && fWindow.fCentralStack && fWindow.fCentralStack->currentIndex() == 1)
            return;
        stack = fWindow.fTabWidgetStack;
    } else if (auto* floating = qobject_cast<RFloatingDockWindow*>(window)) {
        stack = floating->ContentWidget() ? floating->ContentWidget()->GetTabWidgetStack() : nullptr;
    }
    RTabWidget* first = stack ? stack->GetTabWidget(0) : nullptr;
    if (first && first->currentIndex() >= 0)
        fWindow.SelectFile(qobject_cast<REditPage*>(first->currentWidget()), 0);
}

void RMainTabGroups::On_TitleBarClicked()
{
    ActivateWindow(qobject_cast<QWidget*>(sender()));
}

void RMainTabGroups::On_EnsureCurrentTabGroupFocused()
{
    if (QWidget* active = QApplication::activeWindow())
        ActivateWindow(active);
    fWindow.On_EnsureCurrentFileFocused();
}

// ---- Floating windows ----

RFloatingDockWidget* RMainTabGroups::GetFloatingDockWidget(int index) const
{
    if (index < 0 || index >= fFloatingDockWidgets.GetCount())
        return nullptr;
    return static_cast<RFloatingDockWidget*>(fFloatingDockWidgets.Get(index));
}

RTabWidgetStack* RMainTabGroups::GetFloatingTabWidgetStack(int index) const
{
    RFloatingDockWidget* floating = GetFloatingDockWidget(index);
    return floating ? floating->GetTabWidgetStack() : nullptr;
}

RTabWidget* RMainTabGroups::GetFloatingTabWidget() const
{
    RTabWidgetStack* stack = GetFloatingTabWidgetStack(0);
    return stack ? stack->GetTabWidget(0) : nullptr;
}

int RMainTabGroups::FindFloatingTabWidgetStack(RTabWidgetStack* stack) const
{
    for (int i = 0; stack && i < fFloatingDockWidgets.GetCount(); ++i) {
        if (GetFloatingTabWidgetStack(i) == stack)
            return i;
    }
    return -1;
}

void RMainTabGroups::HideFloatingTabWidgetIfEmpty(RFloatingDockWidget* floating)
{
    if (!floating)
        floating = GetFloatingDockWidget();
    RTabWidgetStack* stack = floating ? floating->GetTabWidgetStack() : nullptr;
    if (stack && stack->IsEmpty() && floating->Window()->isVisible())
        floating->Window()->hide();
}

void RMainTabGroups::HideFloatingTabWidgetIfVisible(RFloatingDockWidget* floating)
{
    if (!floating)
        floating = GetFloatingDockWidget();
    if (floating && floating->Window()->isVisible())
        floating->Window()->hide();
}

bool RMainTabGroups::HideFloatingDockWidgets()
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

RFloatingDockWidget* RMainTabGroups::AddFloatingDockWidget(int x, int y, int width, int height)
{
    // Style 0 keeps the window above the main window by parenting; 1 and 2 make it a window of its own.
    const int style = FloatingStyle();
    auto* window = new RFloatingDockWindow(style == 0 ? &fWindow : nullptr);
    if (style == 2)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    RFloatingDockWidget* content = window->ContentWidget();

    auto* stack = new RTabWidgetStack(content);
    stack->fTitleBarTabs = window->TitleBarTabs();
    window->TitleBarTabs()->fTabWidgetStack = stack;
    stack->fFloating = true;
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AddTabWidget(stack, -1, true, false);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(stack);
    content->installEventFilter(&fWindow);
    content->setObjectName(QStringLiteral("DockFloating1"));
    content->fWindowIndex = fFloatingDockWidgets.GetCount();
    content->SetShowFilenameInTitle(1);
    content->UpdateTitle();

    connect(content, &RFloatingDockWidget::hidden, this, &RMainTabGroups::On_FloatingDockPanelHidden);
    connect(window, &RFrameWindow::titleBarClicked, this, &RMainTabGroups::On_TitleBarClicked);

    if (x == -1) {
        if (RFloatingDockWidget* last = GetFloatingDockWidget(fFloatingDockWidgets.GetCount() - 1)) {
            const QPoint corner = last->Window()->geometry().topLeft();
            x = corner.x() - 100;
            y = corner.y() + 50;
        } else {
            const QRect frame = fWindow.geometry();
            x = frame.right() - 250;
            y = (frame.top() + frame.bottom()) / 2 - 150;
        }
    }
    if (width == -1) {
        width = RFloatingDockWidget::fRecentWidth;
        height = RFloatingDockWidget::fRecentHeight;
    }
    window->setGeometry(x, y, std::max(width, kMinFloatingWidth), std::max(height, kMinFloatingHeight));
    R_CheckWindowOnScreen(window, false, nullptr);

    if (QLayout* top = stack->window()->layout())
        top->activate();
    fWindow.ThemeCommands()->ApplyThemeToNewFloatingWindow(content);

    fFloatingDockWidgets.Add(content);
    if (RFloatingDockWidget* first = GetFloatingDockWidget())
        first->SetShowFilenameInTitle(fFloatingDockWidgets.GetCount() > 1 ? 1 : 0);
    return content;
}

void RMainTabGroups::TearOffTab(const QPoint& topLeft)
{
    // The drag is still ending here; the window is made once it has.
    if (gApplication)
        gApplication->TearOffTab(topLeft);
}

void RMainTabGroups::On_TabTearOff(const QPoint& point)
{
    REditPage* page = gEditPage;
    if (!page)
        return;
    int width = -1;
    int height = -1;
    RTabWidget* group = page->GetTabWidget();
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (RFloatingDockWidget* holder = stack ? stack->GetFloatingDockWidget() : nullptr) {
        width = holder->width();
        height = holder->height();
        // The window's only page: dragging it out only moves the window.
        if (stack->GetNumTabWidgets() == 1 && group->count() == 1) {
            holder->Window()->setGeometry(QRect(point, QSize(width, height)));
            return;
        }
    }

    RFloatingDockWidget* floating = GetFloatingDockWidget();
    if (floating && floating->GetTabWidgetStack() && floating->GetTabWidgetStack()->IsEmpty()) {
        floating->Window()->move(point);
    } else {
        floating = AddFloatingDockWidget(point.x(), point.y(), width, height);
        floating->GetTabWidgetStack()->UpdateTabsLocation(1, 0);
    }
    MoveEditWindow(page, floating->GetTabWidgetStack()->GetTabWidget(0), 0, 0);
    floating->Window()->show();
    fWindow.SelectFile(page, 1);
    QTimer::singleShot(0, &fWindow, &TFormZyqEd::On_EnsureCurrentFileFocused);
}

void RMainTabGroups::NewFloatingTabGroup()
{
    REditPage* page = gEditPage;
    RTabWidget* group = page ? page->GetTabWidget() : nullptr;
    if (!page)
        return;
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    RFloatingDockWidget* floating = stack ? stack->GetFloatingDockWidget() : nullptr;
    if (!floating)
        floating = GetFloatingDockWidget(fFloatingDockWidgets.GetCount() - 1);
    if (!floating)
        return;
    const QPoint corner = floating->Window()->geometry().topLeft();
    On_TabTearOff(QPoint(corner.x() - 100, corner.y() + 50));
}

void RMainTabGroups::MoveCurrentPageToFloating()
{
    MoveCurrentPageTo(GetFloatingTabWidget());
}

void RMainTabGroups::ShowHideFloatingAll()
{
    bool anyVisible = false;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i)
        anyVisible = anyVisible || GetFloatingDockWidget(i)->Window()->isVisible();
    if (anyVisible) {
        HideFloatingDockWidgets();
        fWindow.SelectFirstVisibleWindow(nullptr, nullptr, 0);
        return;
    }
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        QWidget* window = GetFloatingDockWidget(i)->Window();
        window->show();
        R_CheckWindowOnScreen(window, false, nullptr);
    }
    RTabWidget* first = GetFloatingTabWidget();
    if (first && first->count() > 0)
        fWindow.SelectFirstVisibleWindow(nullptr, first, first->currentIndex());
}

void RMainTabGroups::On_ActionViewFloating_triggered(bool checked)
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    // Titles need not be unique: every window of the entry's title follows it.
    bool hidden = false;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        RFloatingDockWidget* floating = GetFloatingDockWidget(i);
        QWidget* window = floating->Window();
        if (window->windowTitle() != entry->text())
            continue;
        if (checked) {
            window->show();
            R_CheckWindowOnScreen(window, false, nullptr);
            ActivateWindow(window);
        } else {
            window->hide();
            hidden = true;
        }
    }
    if (hidden)
        fWindow.SelectFirstVisibleWindow(nullptr, nullptr, 0);
}

void RMainTabGroups::On_FloatingDockPanelHidden()
{
    if (gShutdown || !gEditPage)
        return;
    auto* floating = qobject_cast<RFloatingDockWidget*>(sender());
    RTabWidget* group = gEditPage->GetTabWidget();
    if (floating && group && group->fTabWidgetStack == floating->GetTabWidgetStack())
        fWindow.SelectFirstVisibleWindow(nullptr, nullptr, 0);
}

void RMainTabGroups::AutoHideFloatingTabGroup()
{
    if (gConfig && gConfig->fHideEmptyFloatingGroups)
        HideFloatingTabWidgetIfEmpty(nullptr);
}

void RMainTabGroups::ApplyFloatingTabGroupAlwaysOnTop()
{
    const int style = FloatingStyle();
    if (style == 0)
        return;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        QWidget* window = GetFloatingDockWidget(i)->Window();
        const bool onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (onTop == (style == 2))
            continue;
        // Changing the flags hides the window; it comes back as it was.
        const bool visible = window->isVisible();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, style == 2);
        if (visible)
            window->show();
    }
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
