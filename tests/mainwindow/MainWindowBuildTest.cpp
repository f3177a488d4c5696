#include "FormEdit.h"
#include "MainWindowFixture.h"
#include "MessagesTestSupport.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RNavigationHistory.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "RToolBar.h"

#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>

namespace {

QAction* Action(QObject* window, const char* name)
{
    return window->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

} // namespace

using MainWindowBuild = MainWindowFixture;

TEST_F(MainWindowBuild, ListsStacksAndToolbarsOfAFreshWindow)
{
    Build();
    ASSERT_TRUE(gFileList);
    ASSERT_EQ(gFileList->GetCount(), 1);
    EXPECT_EQ(gFileList->Get(0), R_FileListPlaceholder());
    EXPECT_TRUE(gEditList.isEmpty());

    ASSERT_TRUE(fWindow->fCentralStack);
    EXPECT_EQ(fWindow->centralWidget(), fWindow->fCentralStack);
    EXPECT_EQ(fWindow->fCentralStack->widget(0), fWindow->fTabWidgetStack);
    EXPECT_EQ(gTabWidgetStack, fWindow->fTabWidgetStack);
    ASSERT_EQ(gTabWidgetStack->GetNumTabWidgets(), 1);
    EXPECT_EQ(gTabWidget, gTabWidgetStack->GetTabWidget(0));
    EXPECT_EQ(gTabWidget->count(), 0);
    EXPECT_FALSE(gTabWidgetStack->fFloating);
    EXPECT_EQ(gTabWidgetStack->fTitleBarTabs, fFrame->TitleBarTabs());
    ASSERT_TRUE(fWindow->NavigationCommands());
    EXPECT_EQ(fWindow->NavigationCommands()->History()->GetNumEntries(), 0);

    const char* const order[] = {"ToolBarFile",      "ToolBarEdit",  "ToolBarSearch",    "ToolBarPrint",
                                 "ToolBarBookmarks", "ToolBarRun",   "ToolBarView",      "ToolBarFont",
                                 "ToolBarEndian",    "ToolBarTools", "ToolBarScripts",   "ToolBarTemplates",
                                 "ToolBarPause",     "ToolBarDebug", "ToolBarNavigation"};
    const QStringList hidden = {"ToolBarPrint", "ToolBarBookmarks", "ToolBarScripts", "ToolBarTemplates",
                                "ToolBarFont",  "ToolBarEndian",    "ToolBarDebug"};
    ASSERT_EQ(gToolBarList->GetCount(), 15);
    for (int i = 0; i < 15; ++i) {
        auto* bar = static_cast<RToolBar*>(gToolBarList->Get(i));
        EXPECT_EQ(bar->objectName(), QLatin1String(order[i]));
        EXPECT_EQ(bar->isHidden(), hidden.contains(bar->objectName())) << order[i];
    }
}

TEST_F(MainWindowBuild, NineteenDocksInPanelOrderWithTheirTitles)
{
    Build();
    const char* const docks[][2] = {{"DockWorkspace", "Workspace"},
                                    {"DockProject", "Project"},
                                    {"DockExplorer", "Explorer"},
                                    {"DockInspector", "Inspector"},
                                    {"DockVariables", "Variables"},
                                    {"DockVisualize", "Visualize"},
                                    {"DockBookmarks", "Bookmarks"},
                                    {"DockFunctions", "Functions"},
                                    {"DockWatches", "Watch"},
                                    {"DockCallStack", "Call Stack"},
                                    {"DockBreakpoints", "Breakpoints"},
                                    {"DockOutput", "Output"},
                                    {"DockOutputFind", "Find Results"},
                                    {"DockOutputFindInFiles", "Find in Files"},
                                    {"DockOutputCompare", "Compare"},
                                    {"DockOutputHistogram", "Histogram"},
                                    {"DockOutputChecksum", "Checksum"},
                                    {"DockOutputProcess", "Process"},
                                    {"DockOutputDisasm", "Disassembler"}};
    ASSERT_EQ(fWindow->MainDocks()->GetNumDockWidgets(), 19);
    for (int i = 0; i < 19; ++i) {
        auto* dock = fWindow->MainDocks()->GetDockWidget(i);
        EXPECT_EQ(dock->objectName(), QLatin1String(docks[i][0]));
        EXPECT_EQ(dock->windowTitle(), QLatin1String(docks[i][1]));
        const Qt::DockWidgetArea area = i < 11 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea;
        EXPECT_EQ(fWindow->dockWidgetArea(dock), area) << docks[i][0];
    }
}

TEST_F(MainWindowBuild, KeysAfterTheFormIsBuilt)
{
    Build();
    const struct
    {
        const char* action;
        QList<QKeySequence> keys;
    } table[] = {
        {"ActionWindowsNextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab)}},
        {"ActionWindowsPreviousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}},
        {"ActionEditInsert", {QKeySequence(Qt::Key_Insert)}},
        {"ActionEditClipboard6", {QKeySequence(Qt::CTRL | Qt::Key_6)}},
        {"ActionEditClipboard7", {}},
        {"ActionEditClipboard8", {}},
        {"ActionEditClipboard9", {}},
        {"ActionDebugStepOver", {QKeySequence(Qt::CTRL | Qt::Key_7)}},
        {"ActionDebugStepInto", {QKeySequence(Qt::CTRL | Qt::Key_8)}},
        {"ActionDebugStepOut", {QKeySequence(Qt::CTRL | Qt::Key_9)}},
        {"ActionDebugRunToCursor", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_9)}},
        {"ActionEditPropertiesHidden", {QKeySequence(Qt::ALT | Qt::Key_Return)}},
        {"ActionEditCopy", QKeySequence::keyBindings(QKeySequence::Copy)},
        {"ActionEditPaste", QKeySequence::keyBindings(QKeySequence::Paste)},
        {"ActionEditCut", QKeySequence::keyBindings(QKeySequence::Cut)},
        {"ActionFileOpen", {QKeySequence(QStringLiteral("Ctrl+O"))}},
        {"ActionViewFontHidden", {QKeySequence(QStringLiteral("Ctrl+="))}},
    };
    for (const auto& row : table) {
        QAction* action = Action(fWindow, row.action);
        ASSERT_TRUE(action) << row.action;
        EXPECT_EQ(action->shortcuts(), row.keys) << row.action;
    }
    // No two actions answer the same key the debugger now uses.
    int ctrl7 = 0;
    for (QAction* action : fWindow->findChildren<QAction*>()) {
        if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_7)))
            ++ctrl7;
    }
    EXPECT_EQ(ctrl7, 1);
}

TEST_F(MainWindowBuild, HiddenActionsTextsAndShortcutContexts)
{
    Build();
    for (const char* name : {"ActionWindowsMinimize", "ActionEditInsertSymbol", "ActionViewGotoDefinition",
                             "ActionViewGotoDeclaration", "ActionFileEmailFile", "ActionViewFullScreen"}) {
        QAction* action = Action(fWindow, name);
        ASSERT_TRUE(action) << name;
        EXPECT_FALSE(action->isVisible()) << name;
        EXPECT_EQ(action->statusTip(), QLatin1String("1")) << name;
    }
    EXPECT_TRUE(Action(fWindow, "ActionFileOpen")->isVisible());
    EXPECT_TRUE(Action(fWindow, "ActionFileOpenProcess")->isVisible());
    EXPECT_TRUE(Action(fWindow, "ActionFileOpen")->statusTip().isEmpty());
    EXPECT_EQ(Action(fWindow, "ActionEditClipboardWindows")->text(), QLatin1String("&System Clipboard"));

    // Actions whose keys must work outside every menu sit on the window itself.
    const QList<QAction*> own = fWindow->actions();
    for (const char* name :
         {"ActionEditInsert", "ActionFormatDeleteLeftWord", "ActionFormatDeleteRightWord", "ActionViewFontHidden",
          "ActionEditPropertiesHidden", "ActionViewFileBarOld", "ActionSelectGotoStart", "ActionSelectGotoEnd",
          "ActionDebugRunToCursor", "ActionTemplateRunPopup", "ActionTemplateRunOffset", "ActionViewHighlightAdd"})
        EXPECT_TRUE(own.contains(Action(fWindow, name))) << name;

    int formActions = 0;
    for (QAction* action : fWindow->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (!action->objectName().startsWith(QLatin1String("Action")) ||
            action->objectName().startsWith(QLatin1String("ActionEditor")))
            continue;
        ++formActions;
        EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut) << action->objectName().toStdString();
    }
    EXPECT_GT(formActions, 90);
}

TEST_F(MainWindowBuild, TwentyNineEditorActionsOnTheWindow)
{
    Build();
    QStringList names;
    for (QAction* action : fWindow->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (action->objectName().startsWith(QLatin1String("ActionEditor")))
            names << action->objectName();
    }
    EXPECT_EQ(names.size(), 29) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(names.contains(QLatin1String("ActionEditorMoveToNextChar")));
    EXPECT_TRUE(names.contains(QLatin1String("ActionEditorScrollLineDown")));
}

class MainWindowBuildAdmin : public MainWindowFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        TFormZyqEd::fIsAdminUser = [] { return R_IsAdminUser(); };
    }
};

TEST_P(MainWindowBuildAdmin, RestartAsAdministratorFollowsTheRights)
{
    const bool admin = GetParam();
    gIsAdminUser = false;
    TFormZyqEd::fIsAdminUser = [admin] { return admin; };
    Build();
    QAction* restart = Action(fWindow, "ActionFileRestartAsAdmin");
    ASSERT_TRUE(restart);
    EXPECT_EQ(gIsAdminUser, admin);
    // A command whose handler is not written yet stays disabled either way.
    EXPECT_EQ(restart->isEnabled(), !admin && !fWindow->IsActionWithoutHandler(restart));
    EXPECT_EQ(restart->text(), admin ? QLatin1String("Restart as &Administrator... (Admin Active)")
                                     : QLatin1String("Restart as &Administrator..."));
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildAdmin, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Admin" : "User"; });

TEST_F(MainWindowBuild, WorkerErrorShowsOneBoxAndWaitsForIt)
{
    Build();
    EXPECT_EQ(R_GetMainWindowLink(), fWindow);
    std::atomic<bool> returned{false};
    BoxCloser closer(Press(QStringLiteral("&OK")));
    closer.onSeen = [&returned](SeenBox& seen) { seen.workerReturned = returned.load(); };
    Worker worker([&returned] {
        R_ShowError(QStringLiteral("disk on fire"));
        returned = true;
    });
    ASSERT_TRUE(worker.WaitThroughEventLoop());
    // Anything still queued would show a second box.
    QCoreApplication::processEvents();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, QLatin1String("Error: disk on fire"));
    EXPECT_EQ(closer.seen[0].parent, fFrame);
    EXPECT_FALSE(closer.seen[0].workerReturned);
    EXPECT_TRUE(returned);
}

TEST_F(MainWindowBuild, InitializationRunsOnceOverShowHideShow)
{
    Build();
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    EXPECT_TRUE(gStartup);
    fFrame->show();
    EXPECT_FALSE(gStartup);
    // The initialisation asks for the default folders, which makes them.
    EXPECT_TRUE(QDir(gConfig->GetTemplateDir(0)).exists());
    EXPECT_TRUE(QDir(gConfig->GetScriptDir(0)).exists());
    ASSERT_EQ(fWindow->MainTabGroups()->fFloatingDockWidgets.GetCount(), 1);
    QWidget* floating = fWindow->MainTabGroups()->GetFloatingDockWidget()->Window();
    EXPECT_FALSE(floating->isVisible());
    // A second initialisation would place the floating window again.
    const QPoint moved = floating->pos() + QPoint(37, 23);
    floating->move(moved);
    fFrame->hide();
    fFrame->show();
    EXPECT_EQ(fWindow->MainTabGroups()->fFloatingDockWidgets.GetCount(), 1);
    EXPECT_EQ(floating->pos(), moved);
}

TEST_F(MainWindowBuild, StatusTextsReachTheStatusBar)
{
    Build();
    R_ShowStatusMessage(QStringLiteral("<b>plain</b>"));
    EXPECT_EQ(fWindow->GetStatusMessage(), QLatin1String("<b>plain</b>"));
    EXPECT_EQ(fWindow->Status()->GetStatusLabel(RStatusBar::kStatusMessage)->textFormat(), Qt::PlainText);
    EXPECT_FALSE(fWindow->GetHighlightStatusBar());
    // A warning without a hold, so that the clear below is not held off.
    R_ShowStatusWarning(QStringLiteral("careful"), 0);
    EXPECT_EQ(R_GetStatusMessage(), QLatin1String("careful"));
    EXPECT_TRUE(fWindow->GetHighlightStatusBar());
    R_ClearStatusMessage();
    EXPECT_TRUE(fWindow->GetStatusMessage().isEmpty());
    EXPECT_TRUE(fWindow->statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(fWindow->GetHighlightStatusBar());
}

// The three ways "-resetall" and its siblings are matched: construction passes a word on by its first letters,
// ignoring case; the option processor then takes only the whole word, ignoring case.
struct EarlyWordCase
{
    const char* argument;
    bool resetAll;
    bool resetDocks;
    bool noWarnings;
    // Passed on early but no whole word: the processor reports it.
    bool unrecognized = false;

    friend void PrintTo(const EarlyWordCase& c, std::ostream* os) { *os << c.argument; }
};

class MainWindowBuildEarlyWords : public MainWindowFixture, public ::testing::WithParamInterface<EarlyWordCase>
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        gResetAll = gResetDocks = gSuppressErrors = false;
    }
};

TEST_P(MainWindowBuildEarlyWords, ActBeforeTheConfigurationIsRead)
{
    const EarlyWordCase& c = GetParam();
    Build();
    gResetAll = gResetDocks = gSuppressErrors = false;
    std::vector<SeenBox> seen;
    {
        BoxCloser closer;
        fWindow->CommandLine()->RunEarlyOptions({QStringLiteral("ZyqEditor"), QString::fromLatin1(c.argument)});
        seen = closer.seen;
    }
    EXPECT_EQ(gResetAll, c.resetAll);
    EXPECT_EQ(gResetDocks, c.resetDocks);
    EXPECT_EQ(gSuppressErrors, c.noWarnings);
    ASSERT_EQ(seen.size(), c.unrecognized ? 1u : 0u);
    if (c.unrecognized) {
        EXPECT_EQ(seen[0].text, QStringLiteral("Warning: Unrecognized command line argument: '") +
                                    QLatin1String(c.argument) + QStringLiteral("'."));
    }
}

INSTANTIATE_TEST_SUITE_P(, MainWindowBuildEarlyWords,
                         ::testing::Values(EarlyWordCase{"-resetall", true, false, false},
                                           EarlyWordCase{"-RESETALL", true, false, false},
                                           EarlyWordCase{"-ReSetDocks", false, true, false},
                                           EarlyWordCase{"-NoWarnings", false, false, true},
                                           EarlyWordCase{"-resetallnow", false, false, false, true},
                                           EarlyWordCase{"-resetdock", false, false, false},
                                           EarlyWordCase{"ZyqEditor", false, false, false}),
                         [](const ::testing::TestParamInfo<EarlyWordCase>& info) {
                             return std::to_string(info.index);
                         });

TEST_F(MainWindowBuild, ProgramNameIsNeverAnEarlyWord)
{
    Build();
    gResetAll = false;
    fWindow->CommandLine()->RunEarlyOptions({QStringLiteral("-resetall")});
    EXPECT_FALSE(gResetAll);
}

TEST_F(MainWindowBuild, EmptyStartShowsMenuBarTabGroupAndStatusBar)
{
    Build();
    ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
    fFrame->show();
    QCoreApplication::processEvents();
    const QImage image = fFrame->grab().toImage();
    ASSERT_EQ(image.size(), fFrame->size());
    // Kept beside the test binary for a look by eye.
    QDir().mkpath(QStringLiteral("grabs"));
    EXPECT_TRUE(image.save(QStringLiteral("grabs/MainWindowBuild.EmptyStart.png")));

    const auto rectIn = [this](QWidget* w) { return QRect(w->mapTo(fFrame, QPoint(0, 0)), w->size()); };
    ASSERT_TRUE(fWindow->menuBar()->isVisible());
    ASSERT_TRUE(fWindow->statusBar()->isVisible());
    ASSERT_TRUE(gTabWidget->isVisible());
    const QRect menu = rectIn(fWindow->menuBar());
    const QRect tabs = rectIn(gTabWidget);
    const QRect status = rectIn(fWindow->statusBar());
    const int height = fFrame->height();

    // Top: the menu bar right below the 36-pixel title bar, across the window.
    EXPECT_GE(menu.top(), TFormZyqEdWindow::kTitleBarHeight);
    EXPECT_LE(menu.top(), TFormZyqEdWindow::kTitleBarHeight + 8);
    EXPECT_GT(menu.width(), fFrame->width() - 20);
    // Middle: the tab group between them, across the window's middle.
    EXPECT_GT(tabs.top(), menu.bottom());
    EXPECT_LT(tabs.bottom(), status.top());
    EXPECT_LT(tabs.top(), height / 2);
    EXPECT_GT(tabs.bottom(), height / 2);
    EXPECT_GT(tabs.width(), fFrame->width() / 3);
    // Bottom: the status bar along the lower edge.
    EXPECT_GE(status.bottom(), height - 1 - 8);
    EXPECT_GT(status.width(), fFrame->width() - 20);
    // The frame draws its own dark title bar.
    EXPECT_EQ(QColor(image.pixel(fFrame->width() / 2, 2)).value() < 80, true);
}
