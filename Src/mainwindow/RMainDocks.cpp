// The dock panels: their panels, headers and tab icons, the default layout, showing and hiding them alone, with
// the docks tabbed with them or by group, and the View menu's panel entries.

#include "RMainDocks.h"

#include "FormZyqEd.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RMainDocumentOpen.h"
#include "RMainGlobals.h"
#include "RTheme.h"

#include <QAction>
#include <QDockWidget>
#include <QTabBar>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QString, RMainDocks::DockPanelMaker>>& DockPanelMakers()
{
    static std::vector<std::pair<QString, RMainDocks::DockPanelMaker>> makers;
    return makers;
}

} // namespace

void RMainDocks::RegisterDockPanel(const QString& dockName, DockPanelMaker maker)
{
    for (auto& entry : DockPanelMakers()) {
        if (entry.first == dockName) {
            entry.second = std::move(maker);
            return;
        }
    }
    DockPanelMakers().emplace_back(dockName, std::move(maker));
}

void RMainDocks::ClearDockPanelMakers()
{
    DockPanelMakers().clear();
}

bool RMainDocks::HasDockPanel(const QDockWidget* dock)
{
    // The form gives every dock an empty widget named after it; a panel replaces it.
    const QWidget* content = dock ? dock->widget() : nullptr;
    return content && content->objectName() != dock->objectName() + QLatin1String("Contents");
}

RMainDocks::RMainDocks(TFormZyqEd& window) : fWindow(window), fPanels(std::make_unique<RMainToolPanels>(window)) {}

RMainDocks::~RMainDocks() = default;

void RMainDocks::SetupDockingPanels()
{
    TFormZyqEd& w = fWindow;
    w.setDockNestingEnabled(false);
    w.setDockOptions(w.dockOptions() | QMainWindow::GroupedDragging);
    fDockWidgets.Clear();
    for (QDockWidget* dock :
         {w.DockWorkspace, w.DockProject, w.DockExplorer, w.DockInspector, w.DockVariables, w.DockVisualize,
          w.DockBookmarks, w.DockFunctions, w.DockWatches, w.DockCallStack, w.DockBreakpoints, w.DockOutput,
          w.DockOutputFind, w.DockOutputFindInFiles, w.DockOutputCompare, w.DockOutputHistogram, w.DockOutputChecksum,
          w.DockOutputProcess, w.DockOutputDisasm})
        fDockWidgets.Add(dock);

    // The panels of the subsystems built so far, then those registered by name, each into a dock still empty.
    fPanels->CreatePanels();
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        if (HasDockPanel(dock))
            continue;
        for (const auto& [name, maker] : DockPanelMakers()) {
            if (name != dock->objectName() || !maker)
                continue;
            if (QWidget* panel = maker(&w, dock))
                dock->setWidget(panel);
            break;
        }
    }
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        connect(dock, &QDockWidget::visibilityChanged, this, &RMainDocks::On_DockPanelHidden);
        connect(dock, &QDockWidget::dockLocationChanged, this, &RMainDocks::On_DockPanelMoved);
        connect(dock, &QDockWidget::topLevelChanged, this, &RMainDocks::On_DockPanelFloated);
    }
}

QDockWidget* RMainDocks::GetDockWidget(int index) const
{
    if (index < 0 || index >= fDockWidgets.GetCount())
        return nullptr;
    return static_cast<QDockWidget*>(fDockWidgets.Get(index));
}

QDockWidget* RMainDocks::FindDockWidget(const QString& title) const
{
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        if (dock && dock->windowTitle() == title)
            return dock;
    }
    return nullptr;
}

QDockWidget* RMainDocks::FindDockWidget(const RDockHeader* header) const
{
    for (int i = 0; header && i < fDockWidgets.GetCount(); ++i) {
        if (GetDockWidget(i)->titleBarWidget() == header)
            return GetDockWidget(i);
    }
    return nullptr;
}

QList<QDockWidget*> RMainDocks::TabifiedDockWidgets(QDockWidget* dock, QDockWidget** current) const
{
    if (current)
        *current = nullptr;
    QList<QDockWidget*> docks;
    QWidget* holder = dock ? dock->parentWidget() : nullptr;
    if (!holder)
        return docks;
    const QString title = dock->windowTitle();
    // The toolkit keeps the tab bars of tabbed docks to itself; they are found by the docks' titles on their tabs.
    for (QTabBar* bar : holder->findChildren<QTabBar*>()) {
        bool holdsDock = false;
        for (int i = 0; i < bar->count() && !holdsDock; ++i)
            holdsDock = bar->tabText(i) == title;
        if (!holdsDock)
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == title)
                continue;
            if (QDockWidget* other = FindDockWidget(bar->tabText(i)))
                docks << other;
        }
        if (current && bar->currentIndex() >= 0)
            *current = FindDockWidget(bar->tabText(bar->currentIndex()));
    }
    return docks;
}

QList<QDockWidget*> RMainDocks::DockGroup(int group) const
{
    const TFormZyqEd& w = fWindow;
    switch (group) {
    case 1:
        return {w.DockWorkspace, w.DockProject, w.DockExplorer};
    case 2:
        return {w.DockInspector, w.DockVariables, w.DockVisualize, w.DockBookmarks,
                w.DockFunctions, w.DockWatches,   w.DockCallStack, w.DockBreakpoints};
    case 3:
        return {w.DockOutput,          w.DockOutputFind,     w.DockOutputFindInFiles, w.DockOutputCompare,
                w.DockOutputHistogram, w.DockOutputChecksum, w.DockOutputProcess,     w.DockOutputDisasm};
    default:
        return {};
    }
}

QDockWidget* RMainDocks::GroupLead(int group) const
{
    const QList<QDockWidget*> docks = DockGroup(group);
    const auto lead = std::find_if(docks.begin(), docks.end(), &RMainDocks::HasDockPanel);
    return lead != docks.end() ? *lead : nullptr;
}

QString& RMainDocks::GroupTab(int group)
{
    return group == 1 ? fWorkspaceGroupTab : group == 2 ? fInspectorGroupTab : fOutputGroupTab;
}

void RMainDocks::ResetDockGroup(const QList<QDockWidget*>& docks, bool right, bool visible)
{
    if (docks.isEmpty())
        return;
    for (QDockWidget* dock : docks) {
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setFloating(false);
    }
    fWindow.addDockWidget(right ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, docks.first());
    for (int i = 1; i < docks.size(); ++i)
        fWindow.tabifyDockWidget(docks.first(), docks[i]);
    if (visible) {
        // A dock without its panel stays hidden; the first with one comes to the front.
        QDockWidget* front = nullptr;
        for (QDockWidget* dock : docks) {
            dock->setVisible(HasDockPanel(dock));
            if (!front && HasDockPanel(dock))
                front = dock;
        }
        if (front)
            front->raise();
    } else {
        docks.first()->raise();
        for (QDockWidget* dock : docks)
            dock->hide();
    }
}

void RMainDocks::ResetDocks(int group)
{
    for (int each = 1; each <= 3; ++each) {
        if (group == 0 || group == each)
            ResetDockGroup(DockGroup(each), each != 3, each != 3);
    }
}

void RMainDocks::HideDocksWithoutPanel()
{
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        if (!HasDockPanel(GetDockWidget(i)))
            GetDockWidget(i)->hide();
    }
}

void RMainDocks::ToggleDockVisible(QDockWidget* dock, bool checked, bool wholeGroup)
{
    // The dock's own visibility decides, not the menu entry's check mark.
    (void)checked;
    if (!dock)
        return;
    // One panel from the View menu, as its check marks see it: a panel behind another tab of its dock area is not
    // visible, and is brought to the front rather than hidden. A whole group goes by the dock's own visibility.
    QDockWidget* front = nullptr;
    const bool behindTab =
        !wholeGroup && dock->isVisible() && !TabifiedDockWidgets(dock, &front).isEmpty() && front && front != dock;
    if (dock->isVisible() && !behindTab) {
        fWindow.RestoreFocus(1);
        // Read the tab bar before hiding: once the layout follows, a hidden dock's tab leaves it.
        QDockWidget* current = nullptr;
        const QList<QDockWidget*> group = wholeGroup ? TabifiedDockWidgets(dock, &current) : QList<QDockWidget*>();
        dock->hide();
        for (QDockWidget* other : group) {
            other->hide();
            if (!current)
                continue;
            for (int each = 1; each <= 3; ++each) {
                if (other == DockGroup(each).first())
                    GroupTab(each) = current->windowTitle();
            }
        }
    } else {
        // The panel's subsystem has not given it yet: there is nothing to show.
        if (!HasDockPanel(dock))
            return;
        dock->show();
        fPanels->RefreshDockWidget(dock);
        if (wholeGroup) {
            for (QDockWidget* other : fWindow.tabifiedDockWidgets(dock)) {
                if (!HasDockPanel(other))
                    continue;
                other->show();
                fPanels->RefreshDockWidget(other);
            }
        }
        dock->raise();
    }
    fWindow.UpdateMenuView(0);
    if (!dock->isVisible())
        fWindow.RestoreFocus(1);
}

void RMainDocks::ShowDockWidget(QDockWidget* dock)
{
    if (!dock)
        return;
    if (dock->isVisible())
        dock->raise();
    else
        ToggleDockVisible(dock, false, true);
}

void RMainDocks::ShowHideAllDockWidgets(bool show, const QList<QDockWidget*>& docks, QString& groupTab)
{
    // The group is led by its first dock that has a panel: one without stays hidden and would always ask to show.
    const auto lead = std::find_if(docks.begin(), docks.end(), &RMainDocks::HasDockPanel);
    if (lead == docks.end())
        return;
    if (!show) {
        QDockWidget* current = nullptr;
        TabifiedDockWidgets(*lead, &current);
        if (current)
            groupTab = current->windowTitle();
    }
    QDockWidget* front = nullptr;
    for (QDockWidget* dock : docks) {
        dock->setVisible(show && HasDockPanel(dock));
        if (show && dock->isVisible()) {
            fPanels->RefreshDockWidget(dock);
            if (dock->windowTitle() == groupTab)
                front = dock;
        }
    }
    if (front)
        front->raise();
    fWindow.UpdateMenuView(0);
}

bool RMainDocks::HidePanel(QWidget* panel)
{
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        if (dock && dock->widget() == panel) {
            if (dock->isVisible())
                ToggleDockVisible(dock, false, true);
            return true;
        }
    }
    return false;
}

void RMainDocks::RenameDockWidget(QWidget* widget, const QString& text)
{
    auto* dock = qobject_cast<QDockWidget*>(widget);
    if (!dock || dock->windowTitle() == text)
        return;
    dock->setWindowTitle(text);
    if (auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget()))
        header->setText(text);
}

void RMainDocks::TogglePanel(int dock, bool checked)
{
    ToggleDockVisible(GetDockWidget(dock), checked, false);
}

void RMainDocks::ShowPanel(int dock)
{
    ShowDockWidget(GetDockWidget(dock));
}

void RMainDocks::ToggleGroup(int group)
{
    const QDockWidget* lead = GroupLead(group);
    ShowHideAllDockWidgets(lead && !lead->isVisible(), DockGroup(group), GroupTab(group));
}

void RMainDocks::ResetAll()
{
    int check = 0;
    const int answer = RMainDocumentOpen::fAsk(
        QMessageBox::Question,
        QStringLiteral("Would you like to reset the position of all dock windows in Zyq Editor?"), QString(), &check,
        QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole,
        QString(), -1, QString(), -1);
    if (answer == QMessageBox::AcceptRole)
        ResetDocks(0);
}

QString RMainDocks::DockTabIconName(const QString& text)
{
    static const struct
    {
        const char* text;
        const char* icon;
    } icons[] = {{"Workspace", "tab_workspace_16"},
                 {"Project", "tab_project_16"},
                 {"Explorer", "tab_explorer_16"},
                 {"Inspector", "tab_inspector_16"},
                 {"Variables", "tab_variables_16"},
                 {"Bookmarks", "tab_bookmark_16"},
                 {"Breakpoints", "tab_breakpoints_16"},
                 {"Call Stack", "tab_callstack_16"},
                 {"Functions", "tab_function_16"},
                 {"Output", "tab_output_16"},
                 {"Find Results", "tab_find_16"},
                 {"Replace Results", "tab_find_16"},
                 {"Find in Files", "tab_find_in_files_16"},
                 {"Replace in Files", "tab_find_in_files_16"},
                 {"Compare", "tab_compare_16"},
                 {"Histogram", "tab_histogram_16"},
                 {"Checksum", "tab_checksum_16"},
                 {"Process", "tab_process_16"},
                 {"Watch", "tab_watch_16"},
                 {"Visualize", "tab_visualize_16"},
                 {"Disassembler", "tab_disasm_16"}};
    for (const auto& entry : icons) {
        if (text == QLatin1String(entry.text))
            return QStringLiteral(":/Icons/resources/%1.png").arg(QLatin1String(entry.icon));
    }
    return QString();
}

void RMainDocks::UpdateDockingPanelTitle(QDockWidget* dock)
{
    if (!dock)
        return;
    if (dock->parentWidget() != &fWindow || dock->isFloating()) {
        // Floating, the platform's title bar serves.
        if (QWidget* header = dock->titleBarWidget()) {
            dock->setTitleBarWidget(nullptr);
            header->deleteLater();
        }
        return;
    }
    if (dock->titleBarWidget())
        return;
    auto* header = new RDockHeader(&fWindow, 1);
    header->setText(dock->windowTitle());
    if (gConfig)
        header->setFont(gConfig->fDockHeaderFont);
    connect(header, &RDockHeader::closeButtonClicked, this, &RMainDocks::On_DockPanelHideAllClicked);
    connect(header, &RDockHeader::hideClicked, this, &RMainDocks::On_DockPanelHideClicked);
    connect(header, &RDockHeader::floatClicked, this, &RMainDocks::On_DockPanelFloatClicked);
    connect(header, &RDockHeader::resetClicked, this, &RMainDocks::On_DockPanelResetAllClicked);
    dock->setTitleBarWidget(header);
}

void RMainDocks::UpdateDockingPanelTabs(QTabBar* bar)
{
    if (!bar)
        return;
    if (bar->elideMode() != Qt::ElideNone)
        bar->setElideMode(Qt::ElideNone);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->tabIcon(i).isNull())
            continue;
        const QString icon = DockTabIconName(bar->tabText(i));
        if (!icon.isEmpty())
            bar->setTabIcon(i, QIcon(icon));
    }
}

void RMainDocks::UpdateDockingPanelTabs(QDockWidget* dock)
{
    QWidget* holder = dock ? dock->parentWidget() : nullptr;
    if (!holder)
        return;
    for (QTabBar* bar : holder->findChildren<QTabBar*>())
        UpdateDockingPanelTabs(bar);
    UpdateDockingPanelTitle(dock);
    QPalette palette = fWindow.palette();
    if (gTheme)
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(gTheme->GetQColor(0), Qt::SolidPattern));
    holder->setPalette(palette);
}

void RMainDocks::UpdateDockingPanelTabs()
{
    for (QTabBar* bar : fWindow.findChildren<QTabBar*>())
        UpdateDockingPanelTabs(bar);
    for (int i = 0; i < fDockWidgets.GetCount(); ++i)
        UpdateDockingPanelTitle(GetDockWidget(i));
    // Docks in a floating group window live under that window.
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        if (dock->parentWidget() && dock->parentWidget() != &fWindow)
            UpdateDockingPanelTabs(dock);
    }
}

void RMainDocks::UpdateMenuViewWindows()
{
    const TFormZyqEd& w = fWindow;
    const struct
    {
        QAction* action;
        QDockWidget* dock;
    } panels[] = {{w.ActionViewWorkspace, w.DockWorkspace},     {w.ActionViewProject, w.DockProject},
                  {w.ActionViewInspector, w.DockInspector},     {w.ActionViewOutput, w.DockOutput},
                  {w.ActionViewExplorer, w.DockExplorer},       {w.ActionViewVariables, w.DockVariables},
                  {w.ActionViewVisualize, w.DockVisualize},     {w.ActionViewBookmarks, w.DockBookmarks},
                  {w.ActionViewFunctions, w.DockFunctions},     {w.ActionViewWatches, w.DockWatches},
                  {w.ActionViewCallStack, w.DockCallStack},     {w.ActionViewBreakpoints, w.DockBreakpoints},
                  {w.ActionViewFindResults, w.DockOutputFind},  {w.ActionViewFindInFiles, w.DockOutputFindInFiles},
                  {w.ActionViewCompare, w.DockOutputCompare},   {w.ActionViewHistogram, w.DockOutputHistogram},
                  {w.ActionViewChecksum, w.DockOutputChecksum}, {w.ActionViewProcess, w.DockOutputProcess},
                  {w.ActionViewDisasm, w.DockOutputDisasm}};
    // Visible on screen: a panel behind another tab of its dock area is not.
    for (const auto& panel : panels) {
        bool shown = panel.dock->isVisible();
        QDockWidget* front = nullptr;
        if (shown && !TabifiedDockWidgets(panel.dock, &front).isEmpty() && front && front != panel.dock)
            shown = false;
        panel.action->setCheckable(true);
        panel.action->setChecked(shown);
        // Its subsystem has not given the dock a panel: the entry would show an empty dock.
        fWindow.SetActionEnabled(panel.action, HasDockPanel(panel.dock));
    }
}

void RMainDocks::On_DockPanelMoved(Qt::DockWidgetArea)
{
    UpdateDockingPanelTabs(qobject_cast<QDockWidget*>(sender()));
}

void RMainDocks::On_DockPanelFloated(bool)
{
    UpdateDockingPanelTabs(qobject_cast<QDockWidget*>(sender()));
}

void RMainDocks::On_DockPanelHideAllClicked()
{
    if (QDockWidget* dock = FindDockWidget(qobject_cast<RDockHeader*>(sender())))
        ToggleDockVisible(dock, false, true);
}

void RMainDocks::On_DockPanelHideClicked()
{
    if (QDockWidget* dock = FindDockWidget(qobject_cast<RDockHeader*>(sender())))
        ToggleDockVisible(dock, false, false);
}

void RMainDocks::On_DockPanelFloatClicked()
{
    if (QDockWidget* dock = FindDockWidget(qobject_cast<RDockHeader*>(sender())))
        dock->setFloating(true);
}

void RMainDocks::On_DockPanelHidden(bool)
{
    if (gStartup)
        return;
    if (auto* dock = qobject_cast<QDockWidget*>(sender()))
        UpdateDockingPanelTabs(dock);
    fWindow.UpdateMenuView(0);
}
