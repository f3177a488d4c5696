#pragma once

#include "RList.h"
#include "RMainToolPanels.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDockWidget;
class QTabBar;
class QWidget;
class RDockHeader;
class TFormZyqEd;

// The window's dock manager: the docks in the order of the panel table, the panels put into them, their headers and
// tab icons, the default layout, and showing or hiding a dock alone, with the docks tabbed with it or by group. The
// View menu's panel entries are its commands and follow the docks. Main thread only.
class RMainDocks : public QObject
{
    Q_OBJECT

public:
    // Makes a subsystem's panel with its dock as parent and stores it in the panel's global pointer. To add a
    // panel: register its maker under the dock's object name before the main window is built; the panels that
    // exist today are made by RMainToolPanels. A dock without a panel never shows.
    using DockPanelMaker = std::function<QWidget*(TFormZyqEd* window, QDockWidget* dock)>;
    static void RegisterDockPanel(const QString& dockName, DockPanelMaker maker);
    static void ClearDockPanelMakers();
    // Whether the dock holds a panel rather than the form's empty contents.
    static bool HasDockPanel(const QDockWidget* dock);
    // The resource icon of a dock tab's text, empty for a text without one.
    static QString DockTabIconName(const QString& text);

    explicit RMainDocks(TFormZyqEd& window);
    ~RMainDocks() override;

    // Lists the docks, gives them their panels and joins their signals; once, while the window is built.
    void SetupDockingPanels();
    RMainToolPanels& Panels() { return *fPanels; }

    int GetNumDockWidgets() const { return fDockWidgets.GetCount(); }
    QDockWidget* GetDockWidget(int index) const;
    // The first dock titled exactly so; titles are the keys by which docks are found.
    QDockWidget* FindDockWidget(const QString& title) const;
    // The dock whose title bar is that header, or null.
    QDockWidget* FindDockWidget(const RDockHeader* header) const;
    // The docks sharing a tab bar with dock, and in current the one whose tab is in front there.
    QList<QDockWidget*> TabifiedDockWidgets(QDockWidget* dock, QDockWidget** current) const;
    // 1 workspace, 2 inspector, 3 output: the docks of the group in the order of the panel table.
    QList<QDockWidget*> DockGroup(int group) const;
    // The group's first dock with a panel, which leads it (one without stays hidden), or null.
    QDockWidget* GroupLead(int group) const;

    // The default dock layout: 0 all three groups, 1 to 3 the workspace, inspector or output group alone.
    void ResetDocks(int group);
    // A saved layout may name a dock whose panel this program does not have.
    void HideDocksWithoutPanel();
    // Shows a hidden dock or hides a visible one; with wholeGroup the docks tabbed with it follow.
    void ToggleDockVisible(QDockWidget* dock, bool checked, bool wholeGroup);
    // Raises a visible dock, shows a hidden one with its tab group.
    void ShowDockWidget(QDockWidget* dock);
    // Shows or hides a whole group; groupTab is the title brought forward when showing, stored when hiding.
    void ShowHideAllDockWidgets(bool show, const QList<QDockWidget*>& docks, QString& groupTab);
    // A panel asks to hide itself: its dock and the docks tabbed with it hide. False for a widget in no dock.
    bool HidePanel(QWidget* panel);
    // Retitles the dock widget when its title differs, its custom title bar with it.
    void RenameDockWidget(QWidget* widget, const QString& text);

    // The custom header of a docked dock; a floating one uses the platform's title bar.
    void UpdateDockingPanelTitle(QDockWidget* dock);
    void UpdateDockingPanelTabs(QTabBar* bar);
    void UpdateDockingPanelTabs(QDockWidget* dock);
    void UpdateDockingPanelTabs();
    // The dock-panel entries of the View menu follow their panels' visibility.
    void UpdateMenuViewWindows();

    // The View and Debug menus' commands; a dock's number is its place in the panel table (0 DockWorkspace to 18
    // DockOutputDisasm). The dock's own visibility decides, not the entry's check mark.
    void TogglePanel(int dock, bool checked);
    void ShowPanel(int dock);
    // View > Workspace, Inspector or Output group: hides the group when its first dock with a panel shows.
    void ToggleGroup(int group);
    // Asks, then lays every dock out anew.
    void ResetAll();

    // The tab in front of each group when it was last hidden whole.
    QString fWorkspaceGroupTab;
    QString fInspectorGroupTab;
    QString fOutputGroupTab;

public slots:
    void On_DockPanelMoved(Qt::DockWidgetArea area);
    void On_DockPanelFloated(bool floating);
    void On_DockPanelHideAllClicked();
    void On_DockPanelHideClicked();
    void On_DockPanelFloatClicked();
    void On_DockPanelResetAllClicked() { ResetAll(); }
    // A dock panel was shown or hidden: the View menu's checks follow (not while the program starts).
    void On_DockPanelHidden(bool visible);

private:
    void ResetDockGroup(const QList<QDockWidget*>& docks, bool right, bool visible);
    QString& GroupTab(int group);

    TFormZyqEd& fWindow;
    RList fDockWidgets; // QDockWidget*, in the order of the panel table
    std::unique_ptr<RMainToolPanels> fPanels;
};
