#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainGlobals.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTitleBarTabs.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

namespace {

void SetBarsActive(RTabWidget* group, int active)
{
    group->tabBar()->SetActive(active);
    if (RTabBar* linked = group->tabBar()->fLinkedBar)
        linked->SetActive(active);
}

} // namespace

// ---- Groups ----

RTabWidget* TFormZyqEd::AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active)
{
    auto* group = new RTabWidget(this);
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
    connect(bar, &RTabBar::closeTab, this,
            [this, bar](int index) { fMainSaveClose->CloseTab(GetTabWidgetFromBar(bar, true), index); });
    connect(bar, &RTabBar::tabContextMenu, this, &TFormZyqEd::On_TabContextMenu);
    connect(bar, &RTabBar::tabMoved, this, &TFormZyqEd::On_TabMoved);
    connect(bar, &RTabBar::tabHovered, this, &TFormZyqEd::On_TabBarHovered);
    connect(group, &RTabWidget::currentChanged, this, &TFormZyqEd::On_TabChanged);
    connect(group, &RTabWidget::dragTab, this, &TFormZyqEd::On_TabDragged);
    if (!floating)
        connect(group, &RTabWidget::backgroundContextMenu, this, &TFormZyqEd::On_BackgroundContextMenu);

    stack->InsertTabWidget(index, group);

    if (RTitleBarTabs* titleTabs = stack->fTitleBarTabs) {
        auto* partner = new RTabBar(this);
        partner->fInTitleBar = 1;
        partner->SetShowCloseButton(1);
        partner->SetShowDropDownButton(1);
        partner->SetAllowDragging(1);
        partner->setAcceptDrops(true);
        partner->SetActive(active ? 1 : 0);
        titleTabs->InsertTabs(index, partner);
        bar->fLinkedBar = partner;
        partner->fLinkedBar = bar;
        connect(partner, &RTabBar::tabMoved, this, &TFormZyqEd::On_TabMoved);
        connect(partner, &RTabBar::closeTab, this,
                [this, partner](int index) { fMainSaveClose->CloseTab(GetTabWidgetFromBar(partner, true), index); });
        connect(partner, &RTabBar::tabContextMenu, this, &TFormZyqEd::On_TabContextMenu);
        connect(partner, &RTabBar::tabHovered, this, &TFormZyqEd::On_TabBarHovered);
        connect(partner, &RTabBar::currentChanged, this, &TFormZyqEd::On_TabBarChanged);
        connect(partner, &RTabBar::dragTab, this, &TFormZyqEd::On_TabDragged);
        connect(partner, &RTabBar::titleMaskChanged, this,
                [this, partner] { fThemeCommands->UpdateTitleMask(partner); });
        titleTabs->SynchronizeSplitterSizes(stack, 1);
        // Groups one above the other each keep their own bar; side by side they share the title bar.
        const bool stacked = stack->GetNumTabWidgets() > 1 && stack->IsTabsHorizontal();
        if (AreTabsInTitleBar() && !stacked)
            bar->hide();
        else
            partner->hide();
    }
    if (stack == fTabWidgetStack && fCentralStack)
        On_CentralPageChanged(fCentralStack->currentIndex());
    return group;
}

void TFormZyqEd::On_CentralPageChanged(int index)
{
    if (!fTabWidgetStack)
        return;
    const int shown = index == 0 ? 1 : 0;
    for (int i = 0; i < fTabWidgetStack->GetNumTabWidgets(); ++i) {
        RTabBar* bar = fTabWidgetStack->GetTabWidget(i)->tabBar();
        bar->SetCurrentShown(shown);
        if (bar->fLinkedBar)
            bar->fLinkedBar->SetCurrentShown(shown);
    }
}

int TFormZyqEd::DeleteTabWidget(RTabWidget* group)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (!stack)
        return 0;
    if (stack->GetNumTabWidgets() <= 1) {
        stack->UpdateTabWidgetsDragStatus();
        // The main stack keeps its last group, and so does the last floating window.
        const int position = FindFloatingTabWidgetStack(stack);
        if (stack == fTabWidgetStack || position < 0 || fFloatingDockWidgets.GetCount() <= 1)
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
        if (stack == fTabWidgetStack)
            On_UpdateTabsLocation();
        else
            stack->UpdateTabsLocation(1, 0);
    }
    return 0;
}

int TFormZyqEd::DeleteOrHideTabWidgetIfEmpty(RTabWidget* group, int updateTitle, int hideMode)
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

void TFormZyqEd::DeleteTabWidgetsIfEmpty(RTabWidgetStack* stack)
{
    if (!stack)
        return;
    for (int i = stack->GetNumTabWidgets() - 1; i >= 0; --i) {
        RTabWidget* group = stack->GetTabWidget(i);
        if (group && group->count() == 0 && DeleteTabWidget(group) == 1)
            return;
    }
}

void TFormZyqEd::MoveEditWindow(REditPage* page, RTabWidget* target, int index, int hideMode)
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

RTabWidget* TFormZyqEd::SplitTabWidget(RTabWidget* group, REditPage* page)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (!stack)
        return nullptr;
    // The new group of a floating window stays out of the main window's background menu.
    RTabWidget* added = AddTabWidget(stack, stack->FindTabWidget(group) + 1, stack->fFloating, true);
    MoveEditWindow(page, added, added->count(), 1);
    added->show();
    if (page)
        SelectFile(page, 1);
    stack->ResizeSplitter();
    UpdateTabWidgetsDragStatus();
    return added;
}

void TFormZyqEd::SlideToTabWidget(REditPage* page, int direction)
{
    if (!page)
        return;
    RTabWidget* target = GetNextTabWidget(page->GetTabWidget(), direction);
    if (!target)
        return;
    MoveEditWindow(page, target, target->count(), 1);
    SelectFile(page, 1);
}

RTabWidget* TFormZyqEd::GetNextTabWidget(RTabWidget* group, int direction)
{
    RTabWidgetStack* stack = group ? group->fTabWidgetStack : nullptr;
    if (!stack)
        return nullptr;
    const int index = stack->FindTabWidget(group) + direction;
    if (index >= 0 && index < stack->GetNumTabWidgets())
        return stack->GetTabWidget(index);

    // The ring of stacks: the main stack at -1, then the floating windows in list order.
    const int n = fFloatingDockWidgets.GetCount();
    int position = (stack == fTabWidgetStack ? -1 : FindFloatingTabWidgetStack(stack)) + direction;
    if (position < -1)
        position = n - 1;
    if (position >= n)
        position = -1;
    RTabWidgetStack* next = position == -1 ? fTabWidgetStack : GetFloatingTabWidgetStack(position);
    if (!next || next->GetNumTabWidgets() == 0)
        return nullptr;
    return next->GetTabWidget(direction > 0 ? 0 : next->GetNumTabWidgets() - 1);
}

RTabWidget* TFormZyqEd::GetMainTabWidget() const
{
    return fTabWidgetStack ? fTabWidgetStack->GetTabWidget(0) : nullptr;
}

bool TFormZyqEd::IsFloatingTabWidget(RTabWidget* group) const
{
    return group && group->fTabWidgetStack && FindFloatingTabWidgetStack(group->fTabWidgetStack) >= 0;
}

void TFormZyqEd::MoveTabWidget(RTabWidget* group, int newIndex)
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

void TFormZyqEd::SelectTabWidget(RTabWidget* group)
{
    if (group == gTabWidget)
        return;
    if (gTabWidget)
        SetBarsActive(gTabWidget, 0);
    if (group) {
        SetBarsActive(group, 1);
        gTabWidget = group;
        if (group->fTabWidgetStack != gTabWidgetStack)
            HideAppBar();
        gTabWidgetStack = group->fTabWidgetStack;
    } else {
        gTabWidget = nullptr;
        HideAppBar();
        gTabWidgetStack = nullptr;
    }
}

void TFormZyqEd::SelectNextWindow(int direction)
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

void TFormZyqEd::ChangeTab(RTabWidget* group, int index)
{
    if (!group)
        return;
    if (index != -1) {
        auto* page = qobject_cast<REditPage*>(group->widget(index));
        if (page && page != gEditPage) {
            group->setUpdatesEnabled(false);
            SelectFile(page, 0);
            group->setUpdatesEnabled(true);
        }
    }
    if (group->fTabWidgetStack && group->fTabWidgetStack->fFloating)
        group->fTabWidgetStack->UpdateTitle();
}

RTabWidget* TFormZyqEd::GetTabWidgetFromBar(RTabBar* bar, bool partner) const
{
    if (!bar)
        return nullptr;
    auto search = [&](RTabWidgetStack* stack) -> RTabWidget* {
        for (int i = 0; stack && i < stack->GetNumTabWidgets(); ++i) {
            RTabWidget* group = stack->GetTabWidget(i);
            if (group && (group->tabBar() == bar || (partner && group->tabBar()->fLinkedBar == bar)))
                return group;
        }
        return nullptr;
    };
    if (RTabWidget* group = search(fTabWidgetStack))
        return group;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        if (RTabWidget* group = search(GetFloatingTabWidgetStack(i)))
            return group;
    }
    return nullptr;
}

void TFormZyqEd::UpdateTabWidgetsDragStatus()
{
    if (fTabWidgetStack)
        fTabWidgetStack->UpdateTabWidgetsDragStatus();
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        if (RTabWidgetStack* stack = GetFloatingTabWidgetStack(i))
            stack->UpdateTabWidgetsDragStatus();
    }
}

REditPage* TFormZyqEd::FindEditPage(const QString& caption) const
{
    if (REditPage* page = fTabWidgetStack ? fTabWidgetStack->FindEditPage(caption) : nullptr)
        return page;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        RTabWidgetStack* stack = GetFloatingTabWidgetStack(i);
        if (REditPage* page = stack ? stack->FindEditPage(caption) : nullptr)
            return page;
    }
    return nullptr;
}

void TFormZyqEd::ResizeTabBars()
{
    if (fTabWidgetStack)
        fTabWidgetStack->ResizeTabs();
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        if (RTabWidgetStack* stack = GetFloatingTabWidgetStack(i))
            stack->ResizeTabs();
    }
}

bool TFormZyqEd::AreTabsInTitleBar() const
{
    const bool fullScreen = FormZyqEdWindow && FormZyqEdWindow->isFullScreen();
    return gConfig && gConfig->tabTitleBar && !fullScreen;
}

void TFormZyqEd::On_UpdateTabsLocation()
{
    if (!fTabWidgetStack || !gConfig)
        return;
    const bool fullScreen = FormZyqEdWindow && FormZyqEdWindow->isFullScreen();
    fTabWidgetStack->UpdateTabsLocation(gConfig->tabTitleBar, fullScreen ? 1 : 0);
    if (gConfig->tabTitleBar)
        On_SynchronizeSplitterSizes();
    StartPageCommands()->UpdatePageLocation();
}

void TFormZyqEd::On_SynchronizeSplitterSizes()
{
    if (fTabWidgetStack && fTabWidgetStack->fTitleBarTabs)
        fTabWidgetStack->fTitleBarTabs->SynchronizeSplitterSizes(fTabWidgetStack, 1);
}

void TFormZyqEd::ShowTabWidgetStack(RTabWidgetStack* stack)
{
    if (!stack)
        return;
    if (RFloatingDockWidget* floating = stack->GetFloatingDockWidget())
        floating->Window()->show();
    else
        stack->window()->show();
}

void TFormZyqEd::HideAppBar()
{
    // Hidden rather than not visible: a bar counts as showing in its place while its window is hidden.
    if (fAppBar && !fAppBar->isHidden())
        fAppBar->hide();
}

// ---- Tab changes and moves ----

void TFormZyqEd::On_TabChanged(int index)
{
    ChangeTab(qobject_cast<RTabWidget*>(sender()), index);
}

void TFormZyqEd::On_TabBarChanged(int index)
{
    ChangeTab(GetTabWidgetFromBar(qobject_cast<RTabBar*>(sender()), true), index);
}

void TFormZyqEd::On_TabMoved(int from, int to)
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

// ---- Activation and focus ----

void TFormZyqEd::ActivateWindow(QWidget* window)
{
    if (!window)
        return;
    window->activateWindow();
    if (!qobject_cast<RFrameWindow*>(window))
        return;
    if (gEdit && gEdit->window() == window)
        return;
    RTabWidgetStack* stack = nullptr;
    if (window == FormZyqEdWindow || window == this->window()) {
        if (!gEdit && fCentralStack && fCentralStack->currentIndex() == 1)
            return;
        stack = fTabWidgetStack;
    } else if (auto* floating = qobject_cast<RFloatingDockWindow*>(window)) {
        stack = floating->ContentWidget() ? floating->ContentWidget()->GetTabWidgetStack() : nullptr;
    }
    RTabWidget* first = stack ? stack->GetTabWidget(0) : nullptr;
    if (first && first->currentIndex() >= 0)
        SelectFile(qobject_cast<REditPage*>(first->currentWidget()), 0);
}

void TFormZyqEd::On_TitleBarClicked()
{
    ActivateWindow(qobject_cast<QWidget*>(sender()));
}

void TFormZyqEd::On_EnsureCurrentTabGroupFocused()
{
    if (QWidget* active = QApplication::activeWindow())
        ActivateWindow(active);
    On_EnsureCurrentFileFocused();
}

void TFormZyqEd::On_EnsureFileFocused()
{
    auto* edit = qobject_cast<TFormEdit*>(sender());
    if (edit && edit != gEdit && gEditList.contains(edit))
        SelectFile(edit, 0);
    On_EnsureCurrentFileFocused();
}

void TFormZyqEd::On_EnsureCurrentFileFocused()
{
    if (!gEdit)
        return;
    QWidget* holder = gEdit->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != holder)
        holder->activateWindow();
    if (!gEdit->IsFocused())
        gEdit->Focus();
}

void TFormZyqEd::SaveFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        fSavedFocus = nullptr;
        return;
    }
    if (focus->window() == window())
        fSavedFocus = focus;
}

void TFormZyqEd::RestoreFocus(int again)
{
    if (!gEdit)
        return;
    QWidget* holder = gEdit->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != holder)
        holder->activateWindow();
    gEdit->Focus();
    if (again)
        QTimer::singleShot(0, this, &TFormZyqEd::On_EnsureCurrentFileFocused);
}

// ---- Floating windows' stacks ----

RFloatingDockWidget* TFormZyqEd::GetFloatingDockWidget(int index) const
{
    if (index < 0 || index >= fFloatingDockWidgets.GetCount())
        return nullptr;
    return static_cast<RFloatingDockWidget*>(fFloatingDockWidgets.Get(index));
}

RTabWidgetStack* TFormZyqEd::GetFloatingTabWidgetStack(int index) const
{
    RFloatingDockWidget* floating = GetFloatingDockWidget(index);
    return floating ? floating->GetTabWidgetStack() : nullptr;
}

RTabWidget* TFormZyqEd::GetFloatingTabWidget() const
{
    RTabWidgetStack* stack = GetFloatingTabWidgetStack(0);
    return stack ? stack->GetTabWidget(0) : nullptr;
}

int TFormZyqEd::FindFloatingTabWidgetStack(RTabWidgetStack* stack) const
{
    for (int i = 0; stack && i < fFloatingDockWidgets.GetCount(); ++i) {
        if (GetFloatingTabWidgetStack(i) == stack)
            return i;
    }
    return -1;
}

void TFormZyqEd::HideFloatingTabWidgetIfEmpty(RFloatingDockWidget* floating)
{
    if (!floating)
        floating = GetFloatingDockWidget();
    RTabWidgetStack* stack = floating ? floating->GetTabWidgetStack() : nullptr;
    if (stack && stack->IsEmpty() && floating->Window()->isVisible())
        floating->Window()->hide();
}

void TFormZyqEd::HideFloatingTabWidgetIfVisible(RFloatingDockWidget* floating)
{
    if (!floating)
        floating = GetFloatingDockWidget();
    if (floating && floating->Window()->isVisible())
        floating->Window()->hide();
}
