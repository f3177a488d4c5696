#pragma once

#include "RList.h"
#include "RTabHost.h"

#include <QList>
#include <QObject>
#include <QPoint>

class QMenu;
class QMenuBar;
class QString;
class QWidget;
class REditPage;
class RFloatingDockWidget;
class RTabBar;
class RTabWidget;
class RTabWidgetStack;
class TFormZyqEd;

// The window's view manager: its tab groups, the main stack's and the floating windows' (which it keeps in a list
// and makes, places, shows and hides), the moves of pages between groups, the Window menu's tab commands and the
// tab bars' menus. It is the host the tab groups, title-bar tabs and tab drags ask (registered by the window from
// its construction on). Main thread only.
class RMainTabGroups : public QObject, public RTabHost
{
    Q_OBJECT

public:
    explicit RMainTabGroups(TFormZyqEd& window);
    ~RMainTabGroups() override;
    // Closes the floating windows and drops the menus while the window still stands.
    void ReleaseWindows();
    // The window is going: the group and its bars, which choose another current page as pages go, call back into
    // neither the window nor this object.
    void DetachGroup(RTabWidget* group);

    // RTabHost.
    RTabWidget* AddTabWidget(RTabWidgetStack* stack, int index, bool floating, bool active) override;
    void DragEnterEvent(QDragEnterEvent* event) override;
    void DropEvent(QDropEvent* event, RFloatingDockWidget* floating) override;
    void ActivateWindow() override;
    QWidget* GetMainWindow() override;
    QMenuBar* GetMenuBar() override;
    void TearOffTab(const QPoint& topLeft) override;
    bool CloseFloatingDocuments(RFloatingDockWidget* floating) override;

    // ---- Groups ----
    // Returns 1 when a whole floating window went with the group.
    int DeleteTabWidget(RTabWidget* group);
    // hideMode: 0 nothing, 1 hide an empty floating window when the option says so, 2 hide it when visible.
    int DeleteOrHideTabWidgetIfEmpty(RTabWidget* group, int updateTitle, int hideMode);
    void DeleteTabWidgetsIfEmpty(RTabWidgetStack* stack);
    void MoveEditWindow(REditPage* page, RTabWidget* target, int index, int hideMode);
    RTabWidget* SplitTabWidget(RTabWidget* group, REditPage* page);
    void SlideToTabWidget(REditPage* page, int direction);
    RTabWidget* GetNextTabWidget(RTabWidget* group, int direction);
    RTabWidget* GetMainTabWidget() const;
    bool IsFloatingTabWidget(RTabWidget* group) const;
    void MoveTabWidget(RTabWidget* group, int newIndex);
    void SelectTabWidget(RTabWidget* group);
    void SelectNextWindow(int direction);
    void ChangeTab(RTabWidget* group, int index);
    RTabWidget* GetTabWidgetFromBar(RTabBar* bar, bool partner) const;
    void UpdateTabWidgetsDragStatus();
    REditPage* FindEditPage(const QString& caption) const;
    void ResizeTabBars();
    bool AreTabsInTitleBar() const;
    void ShowTabWidgetStack(RTabWidgetStack* stack);
    // Stack 0 the main window's, n the (n - 1)-th floating window's; 0, or -1 (both -1) for null.
    int LocateTabWidget(RTabWidget* group, int& stackIndex, int& groupIndex) const;
    // Brings a top-level window forward and selects the current page of its first group.
    void ActivateWindow(QWidget* window);

    // ---- Floating windows ----
    RFloatingDockWidget* AddFloatingDockWidget(int x, int y, int width, int height);
    int GetNumFloatingDockWidgets() const { return fFloatingDockWidgets.GetCount(); }
    RFloatingDockWidget* GetFloatingDockWidget(int index = 0) const;
    RTabWidgetStack* GetFloatingTabWidgetStack(int index = 0) const;
    RTabWidget* GetFloatingTabWidget() const;
    int FindFloatingTabWidgetStack(RTabWidgetStack* stack) const;
    void HideFloatingTabWidgetIfEmpty(RFloatingDockWidget* floating);
    void HideFloatingTabWidgetIfVisible(RFloatingDockWidget* floating);
    // Hides every visible floating window; whether any was hidden.
    bool HideFloatingDockWidgets();
    // Hides the first floating window when it runs empty and the option says so.
    void AutoHideFloatingTabGroup();
    // Brings the stays-on-top hint of every floating frame in line with the floating style.
    void ApplyFloatingTabGroupAlwaysOnTop();

    // ---- Window menu ----
    // The tab-group entries that apply to the current page's group.
    void UpdateMenuWindows(int rebuild);
    // View > Floating Tab Groups: one checked entry per floating window.
    void FillFloatingMenu();
    // The current page to the next or previous tab group (direction 1 or -1).
    void SlideCurrentPage(int direction);
    // The split or move of the current page into a new group, with the stack's orientation set first.
    void SplitCurrentPage(int horizontal);
    void MoveCurrentPageToMain();
    void MergeAll();
    void MoveCurrentPageToFloating();
    void NewFloatingTabGroup();
    void ShowHideFloatingAll();
    void DuplicateWindow();

    RList fFloatingDockWidgets; // RFloatingDockWidget*
    // The tab bars' and the main stack's background menus, made on first use.
    QMenu* fTabContextMenu = nullptr;
    QMenu* fBackgroundContextMenu = nullptr;

public slots:
    void On_TabChanged(int index);
    void On_TabBarChanged(int index);
    void On_TabMoved(int from, int to);
    void On_UpdateTabsLocation();
    void On_SynchronizeSplitterSizes();
    // The main stack's tabs draw no current tab while the start page covers them.
    void On_CentralPageChanged(int index);
    void On_TabContextMenu(const QPoint& point);
    void On_BackgroundContextMenu(const QPoint& point);
    void On_TitleBarClicked();
    void On_EnsureCurrentTabGroupFocused();
    // A tab dropped outside every window (the application's queued tabTearOff): a floating window at the point.
    void On_TabTearOff(const QPoint& point);
    // An entry of View > Floating Tab Groups: every floating window of the entry's title follows its check mark.
    void On_ActionViewFloating_triggered(bool checked);
    void On_FloatingDockPanelHidden();
    // Tabs or workspace entries dropped on a tab group or its bar: mode 2 and 3 split the group (one above the
    // other, side by side), others drop at the tab index (-1 the end); data is empty for the current page.
    void On_TabDragged(int mode, int index, QByteArray& data);

private:
    // The main stack, then the floating windows' in list order.
    QList<RTabWidgetStack*> Stacks() const;
    // The current page to the end of the group, made current there.
    void MoveCurrentPageTo(RTabWidget* group);

    TFormZyqEd& fWindow;
    // Whether the previous and next tab-group entries show the icons for groups side by side.
    bool fTabGroupIconsHorizontal = true;
};
