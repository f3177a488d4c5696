#include "RTabWidgetStack.h"

#include "REditPage.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RTabBar.h"
#include "RTabHost.h"
#include "RTabWidget.h"
#include "RTitleBarTabs.h"
#include "RWindowPlacement.h"
#include "RWorkspaceRecord.h"

#include <QApplication>
#include <QLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Calls visit(group index, page) for every document page of the stack, group by group and tab by tab, until it
// returns true; returns that page, or null.
template <class Visit> REditPage* VisitPages(const RTabWidgetStack& stack, Visit visit)
{
    for (int g = 0; g < stack.GetNumTabWidgets(); ++g) {
        RTabWidget* group = stack.GetTabWidget(g);
        if (!group)
            continue;
        for (int t = 0; t < group->count(); ++t) {
            auto* page = qobject_cast<REditPage*>(group->widget(t));
            if (page && visit(g, page))
                return page;
        }
    }
    return nullptr;
}

} // namespace

RTabWidgetStack::RTabWidgetStack(QWidget* parent) : QWidget(parent)
{
    fSplitter = new QSplitter(this);
    fSplitter->setChildrenCollapsible(false);
    fSplitter->setHandleWidth(3);
    fSplitter->setOrientation(Qt::Vertical);
    connect(fSplitter, &QSplitter::splitterMoved, this, &RTabWidgetStack::On_SplitterMoved);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(fSplitter);
}

RTabWidgetStack::~RTabWidgetStack() = default;

bool RTabWidgetStack::IsTabsHorizontal() const
{
    return fSplitter->orientation() == Qt::Vertical;
}

void RTabWidgetStack::SetTabsHorizontal(int horizontal)
{
    if (IsTabsHorizontal() == (horizontal != 0))
        return;
    fSplitter->setOrientation(horizontal ? Qt::Vertical : Qt::Horizontal);
    for (int i = 1; i < GetNumTabWidgets(); ++i) {
        RTabBar* bar = GetTabWidget(i) ? GetTabWidget(i)->tabBar() : nullptr;
        if (!bar || !bar->fLinkedBar)
            continue;
        bar->setVisible(horizontal != 0);
        bar->fLinkedBar->setVisible(horizontal == 0);
    }
}

int RTabWidgetStack::GetNumTabWidgets() const
{
    return fSplitter->count();
}

RTabWidget* RTabWidgetStack::GetTabWidget(int index) const
{
    if (index < 0 || index >= fSplitter->count())
        return nullptr;
    return qobject_cast<RTabWidget*>(fSplitter->widget(index));
}

void RTabWidgetStack::InsertTabWidget(int index, RTabWidget* tabWidget)
{
    fSplitter->insertWidget(index, tabWidget);
}

int RTabWidgetStack::FindTabWidget(RTabWidget* tabWidget) const
{
    return tabWidget ? fSplitter->indexOf(tabWidget) : -1;
}

void RTabWidgetStack::UpdateTabWidgetsDragStatus()
{
    const int n = GetNumTabWidgets();
    const bool horizontal = IsTabsHorizontal();
    for (int i = 0; i < n; ++i) {
        if (RTabWidget* group = GetTabWidget(i)) {
            group->fAllowDropBelow = horizontal || n == 1;
            group->fAllowDropRight = !horizontal || n == 1;
        }
    }
}

RFloatingDockWidget* RTabWidgetStack::GetFloatingDockWidget() const
{
    auto* window = qobject_cast<RFloatingDockWindow*>(this->window());
    return window ? window->ContentWidget() : nullptr;
}

void RTabWidgetStack::UpdateTitle()
{
    if (RFloatingDockWidget* floating = GetFloatingDockWidget())
        floating->UpdateTitle();
}

bool RTabWidgetStack::IsEmpty() const
{
    const int n = GetNumTabWidgets();
    return n == 0 || (n == 1 && GetTabWidget(0) && GetTabWidget(0)->count() == 0);
}

bool RTabWidgetStack::IsSingleFile() const
{
    return GetNumTabWidgets() == 1 && GetTabWidget(0) && GetTabWidget(0)->count() == 1;
}

REditPage* RTabWidgetStack::FindEditPage(const QString& caption) const
{
    return VisitPages(*this, [&caption](int, REditPage* page) { return page->GetCaption() == caption; });
}

void RTabWidgetStack::On_SplitterMoved(int, int)
{
    if (fTitleBarTabs)
        fTitleBarTabs->SynchronizeSplitterSizes(this, 1);
}

void RTabWidgetStack::UpdateTabsLocation(int showInTitleBar, int fullScreen)
{
    const int n = GetNumTabWidgets();
    if (n == 0)
        return;
    const bool inTitle = showInTitleBar && !fullScreen;
    if (RTabWidget* first = GetTabWidget(0)) {
        if (RTabBar* linked = first->tabBar()->fLinkedBar) {
            first->tabBar()->setVisible(!inTitle);
            linked->setVisible(inTitle);
            if (!showInTitleBar)
                linked->ClearTitleMask();
        }
    }
    const bool sideBySide = !IsTabsHorizontal();
    for (int i = 1; i < n; ++i) {
        RTabWidget* group = GetTabWidget(i);
        if (!group || !group->tabBar()->fLinkedBar)
            continue;
        const bool linkedShown = sideBySide && inTitle;
        group->tabBar()->setVisible(!linkedShown);
        group->tabBar()->fLinkedBar->setVisible(linkedShown);
    }
}

void RTabWidgetStack::ResizeTabs()
{
    for (int i = 0; i < GetNumTabWidgets(); ++i) {
        RTabWidget* group = GetTabWidget(i);
        if (group && group->layout()) {
            group->layout()->invalidate();
            group->layout()->activate();
        }
    }
}

void RTabWidgetStack::ResizeSplitter()
{
    const int n = GetNumTabWidgets();
    if (n == 0)
        return;
    const int length = IsTabsHorizontal() ? fSplitter->height() : fSplitter->width();
    fSplitter->setSizes(QList<int>(n, length / n));
    if (fTitleBarTabs)
        fTitleBarTabs->SynchronizeSplitterSizes(this, 1);
}

void RTabWidgetStack::AddToWorkspace(RWorkspaceRecord* workspace, REditPage* current)
{
    const int stackIndex = workspace->GetNumStacks();
    QRect rect;
    bool visible = true;
    if (RFloatingDockWidget* floating = GetFloatingDockWidget()) {
        QWidget* window = floating->Window();
        if (window->isMinimized()) {
            rect = window->normalGeometry();
            visible = false;
        } else {
            rect = window->geometry();
            visible = window->isVisible();
        }
    }
    workspace->AddTabStack(IsTabsHorizontal(), rect, visible);
    for (int size : fSplitter->sizes())
        workspace->AddTabGroup(stackIndex, size);
    VisitPages(*this, [&](int g, REditPage* page) {
        RWorkspaceFileEntry entry;
        if (page->GetWorkspaceEntry(&entry)) {
            entry.active = page->IsActiveTab();
            entry.stack = stackIndex;
            entry.group = g;
            workspace->AddFile(entry);
        }
        if (page == current)
            workspace->SetSelectedFile(workspace->GetNumFiles() - 1);
        return false;
    });
}

void RTabWidgetStack::ReadFromWorkspace(RWorkspaceRecord* workspace, int index)
{
    const RWorkspaceStackEntry record = workspace->GetStack(index);
    if (IsTabsHorizontal() != record.horizontal)
        fSplitter->setOrientation(record.horizontal ? Qt::Vertical : Qt::Horizontal);
    RFloatingDockWidget* floating = GetFloatingDockWidget();
    QWidget* window = floating ? floating->Window() : nullptr;
    if (window && record.width > 0 && record.height > 0) {
        window->setGeometry(record.x, record.y, record.width, record.height);
        R_CheckWindowOnScreen(window, false, nullptr);
    }
    RTabHost* host = R_GetTabHost();
    while (host && GetNumTabWidgets() < record.groupSizes.size()) {
        if (!host->AddTabWidget(this, GetNumTabWidgets(), index > 0, false))
            break;
    }
    if (window && window->layout())
        window->layout()->activate();
    const bool sized = GetNumTabWidgets() > 1 && record.groupSizes.size() >= 2;
    if (sized) {
        fSplitter->setSizes(record.groupSizes);
        if (fTitleBarTabs)
            fTitleBarTabs->SynchronizeSplitterSizes(this, 1);
    }
    if (window) {
        window->setVisible(record.visible);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (sized) {
            fSplitter->setSizes(record.groupSizes);
            if (fTitleBarTabs)
                fTitleBarTabs->SynchronizeSplitterSizes(this, 1);
        }
    }
}
