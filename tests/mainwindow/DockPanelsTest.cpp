// Dock panels shown and hidden alone, with the docks tabbed with them or by group, their headers, tab icons and
// default layout, docks whose panel the program does not have, and Escape hiding the Output group or the floating
// tab-group windows, from the main window and through the application's event filter.

#include "FormBreakpoints.h"
#include "FormCallStack.h"
#include "FormZyqEdWindow.h"
#include "RCompile.h"
#include "RDockHeader.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RProgress.h"
#include "RResultRelays.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QTabBar>

namespace {

class DockPanels : public StatusWindowFixture
{
protected:
    static QStringList DockNames()
    {
        return {"DockWorkspace",      "DockProject",           "DockExplorer",      "DockInspector",
                "DockVariables",      "DockVisualize",         "DockBookmarks",     "DockFunctions",
                "DockWatches",        "DockCallStack",         "DockBreakpoints",   "DockOutput",
                "DockOutputFind",     "DockOutputFindInFiles", "DockOutputCompare", "DockOutputHistogram",
                "DockOutputChecksum", "DockOutputProcess",     "DockOutputDisasm"};
    }
    // The docks given no panel, as a program whose subsystem has not made it yet.
    virtual QStringList LeftOut() const { return {}; }

    void SetUp() override
    {
        // Every dock gets a panel: the program's own where it has one, a stand-in elsewhere.
        for (const QString& name : DockNames()) {
            if (LeftOut().contains(name))
                continue;
            RMainDocks::RegisterDockPanel(name, [](TFormZyqEd*, QDockWidget* dock) {
                auto* panel = new QWidget(dock);
                panel->setObjectName(QStringLiteral("StandInPanel"));
                return panel;
            });
        }
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        // A first start: no saved layout, so showing the frame lays the docks out anew.
        ASSERT_TRUE(fWindow->fResetLayout);
        fFrame->resize(1200, 900);
        fFrame->show();
        if (gStartup)
            fWindow->InitializeApplication();
        Settle();
    }
    void TearDown() override
    {
        RMainDocks::ClearDockPanelMakers();
        while (gProgressMain && gProgressMain->depth.load() > 0)
            gProgressMain->PopProgress(false);
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // Tab bars of tabbed docks come with the layout, which follows the events.
    static void Settle() { QCoreApplication::processEvents(); }

    QList<QDockWidget*> OutputGroup() const
    {
        return {fWindow->DockOutput,        fWindow->DockOutputFind,      fWindow->DockOutputFindInFiles,
                fWindow->DockOutputCompare, fWindow->DockOutputHistogram, fWindow->DockOutputChecksum,
                fWindow->DockOutputProcess, fWindow->DockOutputDisasm};
    }
    int VisibleCount(const QList<QDockWidget*>& docks) const
    {
        int count = 0;
        for (QDockWidget* dock : docks)
            count += dock->isVisible() ? 1 : 0;
        return count;
    }
    void ShowOutputGroup()
    {
        fWindow->MainDocks()->ToggleDockVisible(fWindow->DockOutput, true, true);
        Settle();
    }
    RFloatingDockWindow* ShowFloatingWindow()
    {
        RFloatingDockWindow* window = fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window();
        window->show();
        Settle();
        return window;
    }
    bool Filter(QObject* watched, QEvent* event) { return fWindow->eventFilter(watched, event); }

    bool fOwnProgress = false;
};

} // namespace

TEST_F(DockPanels, WholeGroupFollowsItsDockAndRemembersTheTabInFront)
{
    const QList<QDockWidget*> output = OutputGroup();
    ASSERT_EQ(VisibleCount(output), 0);
    ShowOutputGroup();
    EXPECT_EQ(VisibleCount(output), output.size());

    QDockWidget* current = nullptr;
    fWindow->DockOutputCompare->raise();
    Settle();
    const QList<QDockWidget*> tabbed = fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockOutputFind, &current);
    EXPECT_EQ(tabbed.size(), output.size() - 1);
    EXPECT_FALSE(tabbed.contains(fWindow->DockOutputFind));
    EXPECT_EQ(current, fWindow->DockOutputCompare);

    // Hidden from a member of the group: the lead panel among the others records the tab that was in front.
    fWindow->MainDocks()->ToggleDockVisible(fWindow->DockOutputFind, false, true);
    Settle();
    EXPECT_EQ(VisibleCount(output), 0);
    EXPECT_EQ(fWindow->MainDocks()->fOutputGroupTab, QStringLiteral("Compare"));
    EXPECT_TRUE(fWindow->DockWorkspace->isVisible()) << "another group is left alone";

    // Alone: only that dock comes back.
    fWindow->MainDocks()->ToggleDockVisible(fWindow->DockOutputFind, false, false);
    Settle();
    EXPECT_EQ(VisibleCount(output), 1);
    EXPECT_TRUE(fWindow->DockOutputFind->isVisible());
}

TEST_F(DockPanels, APanelBehindAnotherTabComesToTheFrontAndAFrontOneHides)
{
    ShowOutputGroup();
    fWindow->DockOutputCompare->raise();
    Settle();
    QDockWidget* current = nullptr;
    fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockOutputFind, &current);
    ASSERT_EQ(current, fWindow->DockOutputCompare);

    // Behind Compare, Find is not what the user sees: its View entry brings it to the front.
    fWindow->MainDocks()->ToggleDockVisible(fWindow->DockOutputFind, true, false);
    Settle();
    fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockOutputFind, &current);
    EXPECT_EQ(current, fWindow->DockOutputFind);
    EXPECT_TRUE(fWindow->DockOutputFind->isVisible());

    // In front, the same entry hides it.
    fWindow->MainDocks()->ToggleDockVisible(fWindow->DockOutputFind, true, false);
    Settle();
    EXPECT_FALSE(fWindow->DockOutputFind->isVisible());
    EXPECT_TRUE(fWindow->DockOutputCompare->isVisible());
}

TEST_F(DockPanels, EscapeHidesTheOutputGroupFirstThenTheFloatingWindows)
{
    RFloatingDockWindow* floating = ShowFloatingWindow();
    ShowOutputGroup();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);

    QCoreApplication::sendEvent(fWindow, &escape);
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), 0);
    EXPECT_TRUE(floating->isVisible());

    QCoreApplication::sendEvent(fWindow, &escape);
    Settle();
    EXPECT_FALSE(floating->isVisible());
    EXPECT_FALSE(fWindow->MainTabGroups()->HideFloatingDockWidgets()) << "nothing was left to hide";
}

TEST_F(DockPanels, NothingHidesWhileAnOperationRuns)
{
    RFloatingDockWindow* floating = ShowFloatingWindow();
    ShowOutputGroup();
    gProgressMain->PushProgress(100, true, false, false);
    fWindow->DoHideSubWindow(nullptr);
    fWindow->DoHideSubWindow(fWindow->DockOutput->widget());
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), OutputGroup().size());
    EXPECT_TRUE(floating->isVisible());
}

TEST_F(DockPanels, APanelHidesItselfWithItsGroup)
{
    ShowOutputGroup();
    fWindow->DoHideSubWindow(fWindow->DockOutputCompare->widget());
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), 0);
    // A widget that is no dock's content changes nothing.
    ShowOutputGroup();
    QWidget stranger;
    fWindow->DoHideSubWindow(&stranger);
    EXPECT_EQ(VisibleCount(OutputGroup()), OutputGroup().size());
}

TEST_F(DockPanels, EscapeInAFloatingWindowIsTakenByTheFilterOnlyWhenIdle)
{
    RFloatingDockWindow* floating = ShowFloatingWindow();
    RFloatingDockWidget* content = fWindow->MainTabGroups()->GetFloatingDockWidget(0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent shiftEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);

    EXPECT_FALSE(Filter(content, &shiftEscape));
    EXPECT_FALSE(Filter(fWindow, &escape)) << "the main window's own Escape goes to its key handler";
    EXPECT_TRUE(floating->isVisible());

    gProgressMain->PushProgress(100, true, false, false);
    gProgressMain->CancelEnabled(false);
    Filter(content, &escape);
    EXPECT_TRUE(floating->isVisible()) << "an operation owns the window";
    gProgressMain->PopProgress(false);

    EXPECT_TRUE(Filter(content, &escape));
    Settle();
    EXPECT_FALSE(floating->isVisible());
}

namespace {

QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The tab bar of the main window that shows a tab of that text, and the tab's index in it.
QTabBar* BarWithTab(QWidget* window, const QString& text, int* index)
{
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text) {
                *index = i;
                return bar;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST_F(DockPanels, AFirstStartPutsTheWorkspaceOverTheInspectorAndTheOutputGroupHiddenBelow)
{
    for (QDockWidget* dock : {fWindow->DockWorkspace, fWindow->DockInspector}) {
        EXPECT_EQ(fWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea) << dock->objectName().toStdString();
        EXPECT_EQ(dock->width(), 200) << dock->objectName().toStdString();
    }
    EXPECT_LT(fWindow->DockWorkspace->geometry().top(), fWindow->DockInspector->geometry().top());
    QDockWidget* front = nullptr;
    EXPECT_EQ(fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockWorkspace, &front).size(), 2);
    EXPECT_EQ(front, fWindow->DockWorkspace);
    EXPECT_EQ(fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockInspector, &front).size(), 7);
    EXPECT_EQ(front, fWindow->DockInspector);
    for (QDockWidget* dock : OutputGroup()) {
        EXPECT_EQ(fWindow->dockWidgetArea(dock), Qt::BottomDockWidgetArea) << dock->objectName().toStdString();
        EXPECT_FALSE(dock->isVisible()) << dock->objectName().toStdString();
    }
    ShowOutputGroup();
    EXPECT_EQ(fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockOutput, &front).size(), 7)
        << "one tab stack of eight";

    // Docked panels carry the header; their tabs show the whole title and the icon of their text.
    auto* header = qobject_cast<RDockHeader*>(fWindow->DockProject->titleBarWidget());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QStringLiteral("Project"));
    EXPECT_EQ(header->closeButton()->toolTip(), QStringLiteral("Hide All"));
    int index = -1;
    QTabBar* bar = BarWithTab(fWindow, QStringLiteral("Call Stack"), &index);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->elideMode(), Qt::ElideNone);
    EXPECT_EQ(IconImage(bar->tabIcon(index)),
              IconImage(QIcon(QStringLiteral(":/Icons/resources/tab_callstack_16.png"))));
}

TEST_F(DockPanels, TheOutputGroupActionRemembersTheTabInFront)
{
    const QList<QDockWidget*> output = OutputGroup();
    fWindow->ActionViewOutputAll->trigger();
    Settle();
    EXPECT_EQ(VisibleCount(output), output.size());

    fWindow->DockOutputChecksum->raise();
    Settle();
    fWindow->ActionViewOutputAll->trigger();
    Settle();
    EXPECT_EQ(VisibleCount(output), 0);
    EXPECT_EQ(fWindow->MainDocks()->fOutputGroupTab, QStringLiteral("Checksum"));

    fWindow->ActionViewOutputAll->trigger();
    Settle();
    QDockWidget* front = nullptr;
    fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockOutput, &front);
    EXPECT_EQ(front, fWindow->DockOutputChecksum);
}

TEST_F(DockPanels, HideAllOnAHeaderHidesTheTabbedDocksAndStoresTheFrontTabOnlyFromAnotherDock)
{
    const struct
    {
        const char* dock;
        const char* stored;
    } cases[] = {{"DockProject", "Workspace"}, {"DockWorkspace", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dock);
        fWindow->MainDocks()->ResetDocks(1);
        fWindow->MainDocks()->fWorkspaceGroupTab.clear();
        Settle();
        auto* dock = fWindow->findChild<QDockWidget*>(QLatin1String(c.dock));
        auto* header = qobject_cast<RDockHeader*>(dock->titleBarWidget());
        ASSERT_NE(header, nullptr);
        emit header->closeButtonClicked();
        Settle();
        EXPECT_EQ(VisibleCount({fWindow->DockWorkspace, fWindow->DockProject, fWindow->DockExplorer}), 0);
        EXPECT_EQ(fWindow->MainDocks()->fWorkspaceGroupTab, QLatin1String(c.stored));
        EXPECT_TRUE(fWindow->DockInspector->isVisible());
    }
}

TEST_F(DockPanels, HeaderMenuHidesOneDockFloatsItAndAStrayHeaderChangesNothing)
{
    // A tabbed dock's header shows while its tab is in front.
    fWindow->DockExplorer->raise();
    Settle();
    auto* header = qobject_cast<RDockHeader*>(fWindow->DockExplorer->titleBarWidget());
    ASSERT_NE(header, nullptr);
    emit header->hideClicked();
    Settle();
    EXPECT_FALSE(fWindow->DockExplorer->isVisible());
    EXPECT_TRUE(fWindow->DockWorkspace->isVisible()) << "Hide takes that dock alone";

    // Floating, the platform's title bar serves; docked again, a new header comes.
    header = qobject_cast<RDockHeader*>(fWindow->DockProject->titleBarWidget());
    emit header->floatClicked();
    Settle();
    EXPECT_TRUE(fWindow->DockProject->isFloating());
    EXPECT_EQ(fWindow->DockProject->titleBarWidget(), nullptr);
    fWindow->DockProject->setFloating(false);
    Settle();
    EXPECT_NE(qobject_cast<RDockHeader*>(fWindow->DockProject->titleBarWidget()), nullptr);

    RDockHeader stray(nullptr, 1);
    QObject::connect(&stray, &RDockHeader::closeButtonClicked, fWindow->MainDocks(),
                     &RMainDocks::On_DockPanelHideAllClicked);
    QObject::connect(&stray, &RDockHeader::hideClicked, fWindow->MainDocks(), &RMainDocks::On_DockPanelHideClicked);
    QObject::connect(&stray, &RDockHeader::floatClicked, fWindow->MainDocks(), &RMainDocks::On_DockPanelFloatClicked);
    const int visible = VisibleCount(fWindow->findChildren<QDockWidget*>());
    emit stray.closeButtonClicked();
    emit stray.hideClicked();
    emit stray.floatClicked();
    Settle();
    EXPECT_EQ(VisibleCount(fWindow->findChildren<QDockWidget*>()), visible);
    EXPECT_EQ(fWindow->MainDocks()->FindDockWidget(static_cast<const RDockHeader*>(nullptr)), nullptr);
}

TEST_F(DockPanels, ResetAsksFirstAndLaysOutOnlyOnReset)
{
    const struct
    {
        int answer;
        bool laidOut;
    } cases[] = {{QMessageBox::RejectRole, false}, {QMessageBox::AcceptRole, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fWindow->DockBookmarks->hide();
        fQuestions.clear();
        fAnswer = c.answer;
        fWindow->ActionWindowsResetDocks->trigger();
        Settle();
        ASSERT_EQ(fQuestions.size(), 1u);
        EXPECT_EQ(fQuestions[0].text,
                  QStringLiteral("Would you like to reset the position of all dock windows in Zyq Editor?"));
        EXPECT_EQ(fQuestions[0].buttons.mid(0, 2), QStringList({QStringLiteral("&Reset"), QStringLiteral("&Cancel")}));
        EXPECT_EQ(fWindow->DockBookmarks->isVisible(), c.laidOut);
    }
}

TEST_F(DockPanels, ARenamedDockKeepsTheIconOfItsNewTitle)
{
    ShowOutputGroup();
    fWindow->MainDocks()->RenameDockWidget(fWindow->DockOutputFind, QStringLiteral("Replace Results"));
    Settle();
    EXPECT_EQ(fWindow->MainDocks()->FindDockWidget(QStringLiteral("Replace Results")), fWindow->DockOutputFind);
    EXPECT_EQ(fWindow->MainDocks()->FindDockWidget(QStringLiteral("Find Results")), nullptr);
    auto* header = qobject_cast<RDockHeader*>(fWindow->DockOutputFind->titleBarWidget());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), QStringLiteral("Replace Results"));
    fWindow->MainDocks()->UpdateDockingPanelTabs(fWindow->DockOutputFind);
    int index = -1;
    QTabBar* bar = BarWithTab(fWindow, QStringLiteral("Replace Results"), &index);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(IconImage(bar->tabIcon(index)), IconImage(QIcon(QStringLiteral(":/Icons/resources/tab_find_16.png"))));

    // The same title again leaves the header as it is, even one set by hand.
    header->setText(QStringLiteral("kept"));
    fWindow->MainDocks()->RenameDockWidget(fWindow->DockOutputFind, QStringLiteral("Replace Results"));
    EXPECT_EQ(header->text(), QStringLiteral("kept"));
}

TEST(DockPanelsIcons, EachTabTextHasItsIconAndOthersNone)
{
    const struct
    {
        const char* text;
        const char* icon;
    } cases[] = {{"Find Results", "tab_find_16"},
                 {"Replace Results", "tab_find_16"},
                 {"Replace in Files", "tab_find_in_files_16"},
                 {"Bookmarks", "tab_bookmark_16"},
                 {"Call Stack", "tab_callstack_16"},
                 {"Disassembler", "tab_disasm_16"},
                 {"Entropy", ""},
                 {"find results", ""}};
    for (const auto& c : cases) {
        const QString name = RMainDocks::DockTabIconName(QLatin1String(c.text));
        if (*c.icon == '\0') {
            EXPECT_TRUE(name.isEmpty()) << c.text;
            continue;
        }
        EXPECT_EQ(name, QStringLiteral(":/Icons/resources/%1.png").arg(QLatin1String(c.icon))) << c.text;
        EXPECT_FALSE(QIcon(name).isNull()) << c.text << ": the resource is missing";
    }
}

TEST_F(DockPanels, AViewEntryTogglesWhateverItsCheckMarkSays)
{
    fWindow->MainDocks()->ShowHideAllDockWidgets(
        false,
        {fWindow->DockInspector, fWindow->DockVariables, fWindow->DockVisualize, fWindow->DockBookmarks,
         fWindow->DockFunctions, fWindow->DockWatches, fWindow->DockCallStack, fWindow->DockBreakpoints},
        fWindow->MainDocks()->fInspectorGroupTab);
    Settle();
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        fWindow->on_ActionViewBookmarks_triggered(checked);
        Settle();
        EXPECT_TRUE(fWindow->DockBookmarks->isVisible());
        fWindow->on_ActionViewBookmarks_triggered(checked);
        Settle();
        EXPECT_FALSE(fWindow->DockBookmarks->isVisible());
    }
}

// Each View entry reaches its own dock: shown and in front of its tab group, then hidden again.
TEST_F(DockPanels, EachViewEntryShowsAndHidesItsOwnDock)
{
    TFormZyqEd* w = fWindow;
    const struct
    {
        QAction* action;
        QDockWidget* dock;
    } cases[] = {{w->ActionViewWorkspace, w->DockWorkspace},     {w->ActionViewProject, w->DockProject},
                 {w->ActionViewExplorer, w->DockExplorer},       {w->ActionViewInspector, w->DockInspector},
                 {w->ActionViewVariables, w->DockVariables},     {w->ActionViewVisualize, w->DockVisualize},
                 {w->ActionViewBookmarks, w->DockBookmarks},     {w->ActionViewFunctions, w->DockFunctions},
                 {w->ActionViewWatches, w->DockWatches},         {w->ActionViewCallStack, w->DockCallStack},
                 {w->ActionViewBreakpoints, w->DockBreakpoints}, {w->ActionViewOutput, w->DockOutput},
                 {w->ActionViewFindResults, w->DockOutputFind},  {w->ActionViewFindInFiles, w->DockOutputFindInFiles},
                 {w->ActionViewCompare, w->DockOutputCompare},   {w->ActionViewHistogram, w->DockOutputHistogram},
                 {w->ActionViewChecksum, w->DockOutputChecksum}, {w->ActionViewProcess, w->DockOutputProcess},
                 {w->ActionViewDisasm, w->DockOutputDisasm}};
    for (int group = 1; group <= 3; ++group) {
        QString tab;
        w->MainDocks()->ShowHideAllDockWidgets(false, w->MainDocks()->DockGroup(group), tab);
    }
    Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dock->objectName().toStdString());
        c.action->setEnabled(true);
        c.action->trigger();
        Settle();
        EXPECT_TRUE(c.dock->isVisible());
        QDockWidget* front = nullptr;
        w->MainDocks()->TabifiedDockWidgets(c.dock, &front);
        EXPECT_TRUE(!front || front == c.dock);
        c.action->trigger();
        Settle();
        EXPECT_FALSE(c.dock->isVisible());
    }
}

namespace {

// The debugger's panels in the window: the Debug menu's View commands and the stop that reaches the call stack.
class DebugPanelsInWindow : public DockPanels
{
};

} // namespace

TEST_F(DebugPanelsInWindow, TheDebugViewCommandsShowTheirPanelInFrontAndNeverHideIt)
{
    ASSERT_TRUE(FormCallStack && FormBreakpoints);
    EXPECT_EQ(fWindow->DockCallStack->widget(), FormCallStack);
    EXPECT_EQ(fWindow->DockBreakpoints->widget(), FormBreakpoints);
    fWindow->MainDocks()->ShowHideAllDockWidgets(
        false,
        {fWindow->DockInspector, fWindow->DockVariables, fWindow->DockVisualize, fWindow->DockBookmarks,
         fWindow->DockFunctions, fWindow->DockWatches, fWindow->DockCallStack, fWindow->DockBreakpoints},
        fWindow->MainDocks()->fInspectorGroupTab);
    Settle();
    const struct
    {
        QAction* action;
        QDockWidget* dock;
    } cases[] = {{fWindow->ActionDebugViewCallStack, fWindow->DockCallStack},
                 {fWindow->ActionDebugViewBreakpoints, fWindow->DockBreakpoints},
                 {fWindow->ActionDebugViewWatches, fWindow->DockWatches}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dock->objectName().toStdString());
        c.action->setEnabled(true);
        for (int again = 0; again < 2; ++again) {
            c.action->trigger();
            Settle();
            EXPECT_TRUE(c.dock->isVisible());
            QDockWidget* front = nullptr;
            fWindow->MainDocks()->TabifiedDockWidgets(c.dock, &front);
            EXPECT_EQ(front, c.dock);
        }
    }
}

TEST_F(DebugPanelsInWindow, AStopGivesTheCallStackItsRunAndResumingTakesItBack)
{
    RCompile stopped;
    fWindow->MainDocks()->Panels().RefreshDebugPanels(&stopped);
    EXPECT_EQ(FormCallStack->GetCompile(), &stopped);
    EXPECT_EQ(FormCallStack->GridCallStack->model()->rowCount(), 1) << "no frames: the main program's row";
    fWindow->MainDocks()->Panels().RefreshDebugPanels(nullptr);
    EXPECT_EQ(FormCallStack->GetCompile(), nullptr);
}

TEST_F(DockPanels, OutputNumbersOutsideTheEightAreIgnored)
{
    for (int number : {-1, 8}) {
        fWindow->ResultRelays()->On_ShowOutput(number);
        fWindow->MainDocks()->Panels().RefreshOutput(number);
    }
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), 0);
    fWindow->ResultRelays()->On_ShowOutput(3);
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), OutputGroup().size()) << "a hidden panel comes with its tab group";
    QDockWidget* front = nullptr;
    fWindow->MainDocks()->TabifiedDockWidgets(fWindow->DockOutput, &front);
    EXPECT_EQ(front, fWindow->DockOutputCompare);
}

namespace {

// A program one of whose panels is not there: the process dock gets back the empty contents the form gives it,
// hidden as the start-up hides such a dock.
class DockPanelsMissing : public DockPanels
{
protected:
    void SetUp() override
    {
        DockPanels::SetUp();
        QDockWidget* dock = fWindow->DockOutputProcess;
        fPanel = dock->widget();
        auto* empty = new QWidget();
        empty->setObjectName(dock->objectName() + QStringLiteral("Contents"));
        dock->setWidget(empty);
        dock->hide();
        Settle();
    }
    void TearDown() override
    {
        fWindow->DockOutputProcess->setWidget(fPanel);
        DockPanels::TearDown();
    }

    QWidget* fPanel = nullptr;
};

} // namespace

TEST_F(DockPanelsMissing, ADockWithoutItsPanelNeverShows)
{
    const QList<QDockWidget*> missing = {fWindow->DockOutputProcess};
    EXPECT_EQ(VisibleCount(missing), 0);
    EXPECT_TRUE(fWindow->DockInspector->isVisible());
    // The program's own panels stay whatever is registered.
    for (QDockWidget* own : {fWindow->DockWorkspace, fWindow->DockProject, fWindow->DockVariables, fWindow->DockWatches,
                             fWindow->DockCallStack, fWindow->DockBreakpoints, fWindow->DockExplorer})
        EXPECT_NE(own->widget()->objectName(), QStringLiteral("StandInPanel")) << own->objectName().toStdString();
    EXPECT_NE(fWindow->DockOutput->widget()->objectName(), QStringLiteral("StandInPanel"));
    EXPECT_FALSE(RMainDocks::HasDockPanel(fWindow->DockOutputProcess));

    fWindow->ActionViewProcess->trigger();
    fWindow->MainDocks()->ToggleDockVisible(fWindow->DockOutputProcess, true, true);
    fWindow->ActionViewWorkspaceAll->trigger();
    fWindow->MainDocks()->ResetDocks(0);
    Settle();
    EXPECT_EQ(VisibleCount(missing), 0);

    // Its group goes on without it, both ways.
    fWindow->ActionViewOutputAll->trigger();
    Settle();
    EXPECT_TRUE(fWindow->DockOutput->isVisible());
    EXPECT_FALSE(fWindow->DockOutputProcess->isVisible());
    fWindow->ActionViewOutputAll->trigger();
    Settle();
    EXPECT_FALSE(fWindow->DockOutput->isVisible());

    fWindow->UpdateMenuView(0);
    EXPECT_FALSE(fWindow->ActionViewProcess->isEnabled());
    EXPECT_TRUE(fWindow->ActionViewWorkspace->isEnabled());
    EXPECT_TRUE(fWindow->ActionViewInspector->isEnabled());
}
