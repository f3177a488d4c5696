// The dock panels: their panels, headers and tab icons, the default layout, showing and hiding them alone, with
// the docks tabbed with them or by group, and Escape's hiding of panels and floating windows.

#include "FormBookmarks.h"
#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormInspector.h"
#include "FormOutput.h"
#include "FormOutputChecksum.h"
#include "FormOutputCompare.h"
#include "FormOutputDisasm.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "FormOutputHistogram.h"
#include "FormOutputProcess.h"
#include "FormVariables.h"
#include "FormWatches.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RTheme.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QTabBar>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QString, TFormZyqEd::DockPanelMaker>>& DockPanelMakers()
{
    static std::vector<std::pair<QString, TFormZyqEd::DockPanelMaker>> makers;
    return makers;
}

} // namespace

void TFormZyqEd::RegisterDockPanel(const QString& dockName, DockPanelMaker maker)
{
    for (auto& entry : DockPanelMakers()) {
        if (entry.first == dockName) {
            entry.second = std::move(maker);
            return;
        }
    }
    DockPanelMakers().emplace_back(dockName, std::move(maker));
}

void TFormZyqEd::ClearDockPanelMakers()
{
    DockPanelMakers().clear();
}

bool TFormZyqEd::HasDockPanel(const QDockWidget* dock)
{
    // The form gives every dock an empty widget named after it; a panel replaces it.
    const QWidget* content = dock ? dock->widget() : nullptr;
    return content && content->objectName() != dock->objectName() + QLatin1String("Contents");
}

void TFormZyqEd::SetupDockingPanels()
{
    setDockNestingEnabled(false);
    setDockOptions(dockOptions() | QMainWindow::GroupedDragging);
    fDockWidgets.Clear();
    for (QDockWidget* dock :
         {DockWorkspace, DockProject, DockExplorer, DockInspector, DockVariables, DockVisualize, DockBookmarks,
          DockFunctions, DockWatches, DockCallStack, DockBreakpoints, DockOutput, DockOutputFind, DockOutputFindInFiles,
          DockOutputCompare, DockOutputHistogram, DockOutputChecksum, DockOutputProcess, DockOutputDisasm})
        fDockWidgets.Add(dock);

    // The panels of the subsystems built so far, then those registered by name, each into a dock still empty.
    CreateToolPanels();
    CreateWorkspacePanels();
    CreateDisasmPanel();
    CreateResultsPanels();
    CreateWatchesPanel();
    CreateDebugPanels();
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        if (HasDockPanel(dock))
            continue;
        for (const auto& [name, maker] : DockPanelMakers()) {
            if (name != dock->objectName() || !maker)
                continue;
            if (QWidget* panel = maker(this, dock))
                dock->setWidget(panel);
            break;
        }
    }
    for (int i = 0; i < fDockWidgets.GetCount(); ++i)
        SetupDockWidget(GetDockWidget(i));
}

void TFormZyqEd::ResetDockGroup(const QList<QDockWidget*>& docks, bool right, bool visible)
{
    if (docks.isEmpty())
        return;
    for (QDockWidget* dock : docks) {
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setFloating(false);
    }
    addDockWidget(right ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, docks.first());
    for (int i = 1; i < docks.size(); ++i)
        tabifyDockWidget(docks.first(), docks[i]);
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

void TFormZyqEd::ResetDocks(int group)
{
    if (group == 0 || group == 1)
        ResetDockGroup({DockWorkspace, DockProject, DockExplorer}, true, true);
    if (group == 0 || group == 2)
        ResetDockGroup({DockInspector, DockVariables, DockVisualize, DockBookmarks, DockFunctions, DockWatches,
                        DockCallStack, DockBreakpoints},
                       true, true);
    if (group == 0 || group == 3)
        ResetDockGroup({DockOutput, DockOutputFind, DockOutputFindInFiles, DockOutputCompare, DockOutputHistogram,
                        DockOutputChecksum, DockOutputProcess, DockOutputDisasm},
                       false, false);
}

QDockWidget* TFormZyqEd::FindDockWidget(const QString& title) const
{
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        auto* dock = static_cast<QDockWidget*>(fDockWidgets.Get(i));
        if (dock && dock->windowTitle() == title)
            return dock;
    }
    return nullptr;
}

QList<QDockWidget*> TFormZyqEd::TabifiedDockWidgets(QDockWidget* dock, QDockWidget** current) const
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

void TFormZyqEd::ToggleDockVisible(QDockWidget* dock, bool checked, bool wholeGroup)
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
        RestoreFocus(1);
        // Read the tab bar before hiding: once the layout follows, a hidden dock's tab leaves it.
        QDockWidget* current = nullptr;
        const QList<QDockWidget*> group = wholeGroup ? TabifiedDockWidgets(dock, &current) : QList<QDockWidget*>();
        dock->hide();
        for (QDockWidget* other : group) {
            other->hide();
            if (!current)
                continue;
            if (other == DockWorkspace)
                fWorkspaceGroupTab = current->windowTitle();
            else if (other == DockInspector)
                fInspectorGroupTab = current->windowTitle();
            else if (other == DockOutput)
                fOutputGroupTab = current->windowTitle();
        }
    } else {
        // The panel's subsystem has not given it yet: there is nothing to show.
        if (!HasDockPanel(dock))
            return;
        dock->show();
        RefreshDockWidget(dock);
        if (wholeGroup) {
            for (QDockWidget* other : tabifiedDockWidgets(dock)) {
                if (!HasDockPanel(other))
                    continue;
                other->show();
                RefreshDockWidget(other);
            }
        }
        dock->raise();
    }
    UpdateMenuView(0);
    if (!dock->isVisible())
        RestoreFocus(1);
}

void TFormZyqEd::RefreshDockWidget(QDockWidget* dock)
{
    // Find in Files is left alone on purpose.
    if (dock == DockOutput && FormOutput)
        FormOutput->RefreshIfVisible();
    else if (dock == DockOutputChecksum && FormOutputChecksum)
        FormOutputChecksum->RefreshIfVisible();
    else if (dock == DockOutputProcess && FormOutputProcess)
        FormOutputProcess->RefreshIfVisible();
    else if (dock == DockOutputHistogram && FormOutputHistogram)
        FormOutputHistogram->RefreshIfVisible();
    else if (dock == DockOutputFind && FormOutputFind)
        FormOutputFind->RefreshIfVisible();
    else if (dock == DockOutputCompare && FormOutputCompare)
        FormOutputCompare->RefreshIfVisible();
    else if (dock == DockBookmarks && FormBookmarks)
        FormBookmarks->RefreshIfVisible();
    else if (dock == DockOutputDisasm && FormOutputDisasm)
        FormOutputDisasm->RefreshIfVisible();
    else if (dock == DockInspector && FormInspector)
        FormInspector->RefreshIfVisible();
    else if (dock == DockVariables && FormVariables)
        FormVariables->RefreshIfVisible();
    else if (dock == DockWatches && FormWatches)
        FormWatches->RefreshIfVisible();
    else if (dock == DockCallStack && FormCallStack)
        FormCallStack->RefreshIfVisible();
    else if (dock == DockBreakpoints && FormBreakpoints)
        FormBreakpoints->RefreshIfVisible();
}

void TFormZyqEd::RenameDockWidget(QWidget* widget, const QString& text)
{
    auto* dock = qobject_cast<QDockWidget*>(widget);
    if (!dock || dock->windowTitle() == text)
        return;
    dock->setWindowTitle(text);
    if (auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget()))
        header->setText(text);
}

void TFormZyqEd::DoHideSubWindow(QWidget* widget)
{
    if (gProgressMain && gProgressMain->depth.load() > 0)
        return;
    if (widget) {
        for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
            auto* dock = static_cast<QDockWidget*>(fDockWidgets.Get(i));
            if (dock && dock->widget() == widget) {
                if (dock->isVisible())
                    ToggleDockVisible(dock, false, true);
                return;
            }
        }
        return;
    }
    if (DockOutput && DockOutput->isVisible()) {
        ToggleDockVisible(DockOutput, false, true);
        return;
    }
    MainTabGroups()->HideFloatingDockWidgets();
    MainTabGroups()->ActivateWindow(GetFrameWindow());
}

void TFormZyqEd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        DoHideSubWindow(nullptr);
    QMainWindow::keyPressEvent(event);
}

QDockWidget* TFormZyqEd::GetDockWidget(int index) const
{
    if (index < 0 || index >= fDockWidgets.GetCount())
        return nullptr;
    return static_cast<QDockWidget*>(fDockWidgets.Get(index));
}

QDockWidget* TFormZyqEd::FindDockWidget(const RDockHeader* header) const
{
    for (int i = 0; header && i < fDockWidgets.GetCount(); ++i) {
        if (GetDockWidget(i)->titleBarWidget() == header)
            return GetDockWidget(i);
    }
    return nullptr;
}

void TFormZyqEd::SetupDockWidget(QDockWidget* dock)
{
    if (!dock)
        return;
    connect(dock, &QDockWidget::visibilityChanged, this, &TFormZyqEd::On_DockPanelHidden);
    connect(dock, &QDockWidget::dockLocationChanged, this, &TFormZyqEd::On_DockPanelMoved);
    connect(dock, &QDockWidget::topLevelChanged, this, &TFormZyqEd::On_DockPanelFloated);
}

void TFormZyqEd::ShowDockWidget(QDockWidget* dock)
{
    if (!dock)
        return;
    if (dock->isVisible())
        dock->raise();
    else
        ToggleDockVisible(dock, false, true);
}

QList<QDockWidget*> TFormZyqEd::DockGroup(int group) const
{
    switch (group) {
    case 1:
        return {DockWorkspace, DockProject, DockExplorer};
    case 2:
        return {DockInspector, DockVariables, DockVisualize, DockBookmarks,
                DockFunctions, DockWatches,   DockCallStack, DockBreakpoints};
    case 3:
        return {DockOutput,          DockOutputFind,     DockOutputFindInFiles, DockOutputCompare,
                DockOutputHistogram, DockOutputChecksum, DockOutputProcess,     DockOutputDisasm};
    default:
        return {};
    }
}

void TFormZyqEd::ShowHideAllDockWidgets(bool show, const QList<QDockWidget*>& docks, QString& groupTab)
{
    // The group is led by its first dock that has a panel: one without stays hidden and would always ask to show.
    QDockWidget* lead = nullptr;
    for (QDockWidget* dock : docks) {
        if (HasDockPanel(dock)) {
            lead = dock;
            break;
        }
    }
    if (!lead)
        return;
    if (!show) {
        QDockWidget* current = nullptr;
        TabifiedDockWidgets(lead, &current);
        if (current)
            groupTab = current->windowTitle();
    }
    QDockWidget* front = nullptr;
    for (QDockWidget* dock : docks) {
        dock->setVisible(show && HasDockPanel(dock));
        if (show && dock->isVisible()) {
            RefreshDockWidget(dock);
            if (dock->windowTitle() == groupTab)
                front = dock;
        }
    }
    if (front)
        front->raise();
    UpdateMenuView(0);
}

void TFormZyqEd::on_ActionViewWorkspaceAll_triggered()
{
    const QList<QDockWidget*> docks = DockGroup(1);
    const auto lead = std::find_if(docks.begin(), docks.end(), &TFormZyqEd::HasDockPanel);
    ShowHideAllDockWidgets(lead != docks.end() && !(*lead)->isVisible(), docks, fWorkspaceGroupTab);
}

void TFormZyqEd::on_ActionViewInspectorAll_triggered()
{
    const QList<QDockWidget*> docks = DockGroup(2);
    const auto lead = std::find_if(docks.begin(), docks.end(), &TFormZyqEd::HasDockPanel);
    ShowHideAllDockWidgets(lead != docks.end() && !(*lead)->isVisible(), docks, fInspectorGroupTab);
}

void TFormZyqEd::on_ActionViewOutputAll_triggered()
{
    const QList<QDockWidget*> docks = DockGroup(3);
    const auto lead = std::find_if(docks.begin(), docks.end(), &TFormZyqEd::HasDockPanel);
    ShowHideAllDockWidgets(lead != docks.end() && !(*lead)->isVisible(), docks, fOutputGroupTab);
}

void TFormZyqEd::HideDocksWithoutPanel()
{
    // A saved layout may name a dock whose panel this program does not have.
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        if (!HasDockPanel(GetDockWidget(i)))
            GetDockWidget(i)->hide();
    }
}

QString TFormZyqEd::DockTabIconName(const QString& text)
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

void TFormZyqEd::UpdateDockingPanelTitle(QDockWidget* dock)
{
    if (!dock)
        return;
    if (dock->parentWidget() != this || dock->isFloating()) {
        // Floating, the platform's title bar serves.
        if (QWidget* header = dock->titleBarWidget()) {
            dock->setTitleBarWidget(nullptr);
            header->deleteLater();
        }
        return;
    }
    if (dock->titleBarWidget())
        return;
    auto* header = new RDockHeader(this, 1);
    header->setText(dock->windowTitle());
    if (gConfig)
        header->setFont(gConfig->fDockHeaderFont);
    connect(header, &RDockHeader::closeButtonClicked, this, &TFormZyqEd::On_DockPanelHideAllClicked);
    connect(header, &RDockHeader::hideClicked, this, &TFormZyqEd::On_DockPanelHideClicked);
    connect(header, &RDockHeader::floatClicked, this, &TFormZyqEd::On_DockPanelFloatClicked);
    connect(header, &RDockHeader::resetClicked, this, &TFormZyqEd::On_DockPanelResetAllClicked);
    dock->setTitleBarWidget(header);
}

void TFormZyqEd::UpdateDockingPanelTabs(QTabBar* bar)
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

void TFormZyqEd::UpdateDockingPanelTabs(QDockWidget* dock)
{
    QWidget* holder = dock ? dock->parentWidget() : nullptr;
    if (!holder)
        return;
    for (QTabBar* bar : holder->findChildren<QTabBar*>())
        UpdateDockingPanelTabs(bar);
    UpdateDockingPanelTitle(dock);
    QPalette palette = this->palette();
    if (gTheme)
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(gTheme->GetQColor(0), Qt::SolidPattern));
    holder->setPalette(palette);
}

void TFormZyqEd::UpdateDockingPanelTabs()
{
    for (QTabBar* bar : findChildren<QTabBar*>())
        UpdateDockingPanelTabs(bar);
    for (int i = 0; i < fDockWidgets.GetCount(); ++i)
        UpdateDockingPanelTitle(GetDockWidget(i));
    // Docks in a floating group window live under that window.
    for (int i = 0; i < fDockWidgets.GetCount(); ++i) {
        QDockWidget* dock = GetDockWidget(i);
        if (dock->parentWidget() && dock->parentWidget() != this)
            UpdateDockingPanelTabs(dock);
    }
}

void TFormZyqEd::On_DockPanelMoved(Qt::DockWidgetArea)
{
    UpdateDockingPanelTabs(qobject_cast<QDockWidget*>(sender()));
}

void TFormZyqEd::On_DockPanelFloated(bool)
{
    UpdateDockingPanelTabs(qobject_cast<QDockWidget*>(sender()));
}

void TFormZyqEd::On_DockPanelHideAllClicked()
{
    if (QDockWidget* dock = FindDockWidget(qobject_cast<RDockHeader*>(sender())))
        ToggleDockVisible(dock, false, true);
}

void TFormZyqEd::On_DockPanelHideClicked()
{
    if (QDockWidget* dock = FindDockWidget(qobject_cast<RDockHeader*>(sender())))
        ToggleDockVisible(dock, false, false);
}

void TFormZyqEd::On_DockPanelFloatClicked()
{
    if (QDockWidget* dock = FindDockWidget(qobject_cast<RDockHeader*>(sender())))
        dock->setFloating(true);
}

void TFormZyqEd::On_DockPanelResetAllClicked()
{
    int check = 0;
    const int answer = fAsk(QMessageBox::Question,
                            QStringLiteral("Would you like to reset the position of all dock windows in Zyq Editor?"),
                            QString(), &check, QStringLiteral("&Reset"), QMessageBox::AcceptRole,
                            QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1, QString(), -1);
    if (answer == QMessageBox::AcceptRole)
        ResetDocks(0);
}
