// Floating tab-group windows: creating and placing them, tearing tabs off into them, the commands that move pages
// there, showing and hiding them from the View menu, and their stays-on-top hint.

#include "FormZyqEd.h"
#include "RApplication.h"
#include "RConfig.h"
#include "REditPage.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainGlobals.h"
#include "RSettings.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RTitleBarTabs.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// The smallest frame a new floating window gets, so that its title bar and a tab stay usable.
constexpr int kMinFloatingWidth = 300;
constexpr int kMinFloatingHeight = 100;

int FloatingStyle()
{
    return gSettings ? gSettings->floatingTabGroupStyle : 0;
}

} // namespace

RFloatingDockWidget* TFormZyqEd::AddFloatingDockWidget(int x, int y, int width, int height)
{
    // Style 0 keeps the window above the main window by parenting; 1 and 2 make it a window of its own.
    const int style = FloatingStyle();
    auto* window = new RFloatingDockWindow(style == 0 ? this : nullptr);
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
    content->installEventFilter(this);
    content->setObjectName(QStringLiteral("DockFloating1"));
    content->fWindowIndex = fFloatingDockWidgets.GetCount();
    content->SetShowFilenameInTitle(1);
    content->UpdateTitle();

    connect(content, &RFloatingDockWidget::hidden, this, &TFormZyqEd::On_FloatingDockPanelHidden);
    connect(window, &RFrameWindow::titleBarClicked, this, &TFormZyqEd::On_TitleBarClicked);

    if (x == -1) {
        if (RFloatingDockWidget* last = GetFloatingDockWidget(fFloatingDockWidgets.GetCount() - 1)) {
            const QPoint corner = last->Window()->geometry().topLeft();
            x = corner.x() - 100;
            y = corner.y() + 50;
        } else {
            const QRect frame = geometry();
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
    ApplyThemeToNewFloatingWindow(content);

    fFloatingDockWidgets.Add(content);
    if (RFloatingDockWidget* first = GetFloatingDockWidget())
        first->SetShowFilenameInTitle(fFloatingDockWidgets.GetCount() > 1 ? 1 : 0);
    return content;
}

void TFormZyqEd::ApplyThemeToNewFloatingWindow(RFloatingDockWidget* floating)
{
    fThemeCommands->ApplyThemeToNewFloatingWindow(floating);
}

void TFormZyqEd::TearOffTab(const QPoint& topLeft)
{
    // The drag is still ending here; the window is made once it has.
    if (gApplication)
        gApplication->TearOffTab(topLeft);
}

void TFormZyqEd::On_TabTearOff(const QPoint& point)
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
    SelectFile(page, 1);
    QTimer::singleShot(0, this, &TFormZyqEd::On_EnsureCurrentFileFocused);
}

void TFormZyqEd::on_ActionWindowsFloatingTabGroupNew_triggered()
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

void TFormZyqEd::on_ActionWindowsFloatingTabGroup_triggered()
{
    REditPage* page = gEditPage;
    RTabWidget* first = GetFloatingTabWidget();
    if (!page || !first)
        return;
    MoveEditWindow(page, first, first->count(), 1);
    SelectFile(page, 1);
}

void TFormZyqEd::on_ActionViewFloatingAll_triggered()
{
    bool anyVisible = false;
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i)
        anyVisible = anyVisible || GetFloatingDockWidget(i)->Window()->isVisible();
    if (anyVisible) {
        HideFloatingDockWidgets();
        SelectFirstVisibleWindow(nullptr, nullptr, 0);
        return;
    }
    for (int i = 0; i < fFloatingDockWidgets.GetCount(); ++i) {
        QWidget* window = GetFloatingDockWidget(i)->Window();
        window->show();
        R_CheckWindowOnScreen(window, false, nullptr);
    }
    RTabWidget* first = GetFloatingTabWidget();
    if (first && first->count() > 0)
        SelectFirstVisibleWindow(nullptr, first, first->currentIndex());
}

void TFormZyqEd::On_ActionViewFloating_triggered(bool checked)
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
        SelectFirstVisibleWindow(nullptr, nullptr, 0);
}

void TFormZyqEd::On_FloatingDockPanelHidden()
{
    if (gShutdown || !gEditPage)
        return;
    auto* floating = qobject_cast<RFloatingDockWidget*>(sender());
    RTabWidget* group = gEditPage->GetTabWidget();
    if (floating && group && group->fTabWidgetStack == floating->GetTabWidgetStack())
        SelectFirstVisibleWindow(nullptr, nullptr, 0);
}

void TFormZyqEd::AutoHideFloatingTabGroup()
{
    if (gConfig && gConfig->fHideEmptyFloatingGroups)
        HideFloatingTabWidgetIfEmpty(nullptr);
}

void TFormZyqEd::ApplyFloatingTabGroupAlwaysOnTop()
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

bool TFormZyqEd::CloseFloatingDocuments(RFloatingDockWidget* floating)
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
        if (page && fMainSaveClose->CloseFile(page, true, true, true) < 0)
            return false;
    return true;
}
