// The window's floating tab-group windows: making and placing them, tearing tabs off into them, showing or hiding
// them, and bringing a window forward.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainDocumentOpen.h"
#include "RMainGlobals.h"
#include "RMainTabGroups.h"
#include "RSettings.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTitleBarTabs.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QTimer>
#include <algorithm>

namespace {

// The smallest frame a new floating window gets, so that its title bar and a tab stay usable.
constexpr int kMinFloatingWidth = 300;
constexpr int kMinFloatingHeight = 100;

int FloatingStyle()
{
    return gSettings ? gSettings->floatingTabGroupStyle : 0;
}

} // namespace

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
