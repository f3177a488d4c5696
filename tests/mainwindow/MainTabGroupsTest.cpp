#include "EditWindowFixture.h"
#include "RConfig.h"
#include "RFloatingDockWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <functional>

using MainTabGroups = EditWindowFixture;

struct CommandCase
{
    const char* name;
    const char* layout;
    const char* current;
    std::function<void(TFormZyqEd*)> command;
    const char* expectedLayout;
    const char* expectedCurrent;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainTabGroupsCommand : public EditWindowFixture, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(MainTabGroupsCommand, MovesAndSelectsPages)
{
    const CommandCase& c = GetParam();
    Arrange(QString::fromUtf8(c.layout));
    fWindow->SelectFile(fPages.value(QString::fromUtf8(c.current)), 0);
    ASSERT_EQ(Current(), QString::fromUtf8(c.current));

    c.command(fWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(Layout(), QString::fromUtf8(c.expectedLayout));
    EXPECT_EQ(Current(), QString::fromUtf8(c.expectedCurrent));
    ASSERT_TRUE(gEditPage);
    EXPECT_EQ(gTabWidget, gEditPage->GetTabWidget());
    EXPECT_EQ(gTabWidget->currentWidget(), gEditPage);
    EXPECT_EQ(gTabWidgetStack, gTabWidget->fTabWidgetStack);
}

using Command = void (*)(TFormZyqEd*);

const Command next = [](TFormZyqEd* w) { w->on_ActionWindowsNextTab_triggered(); };
const Command previous = [](TFormZyqEd* w) { w->on_ActionWindowsPreviousTab_triggered(); };
const Command nextGroup = [](TFormZyqEd* w) { w->on_ActionWindowsNextTabGroup_triggered(); };
const Command previousGroup = [](TFormZyqEd* w) { w->on_ActionWindowsPreviousTabGroup_triggered(); };
const Command vertical = [](TFormZyqEd* w) { w->on_ActionWindowsVerticalTabGroup_triggered(); };
const Command horizontal = [](TFormZyqEd* w) { w->on_ActionWindowsHorizontalTabGroup_triggered(); };
const Command mainGroup = [](TFormZyqEd* w) { w->on_ActionWindowsMainGroup_triggered(); };
const Command mergeAll = [](TFormZyqEd* w) { w->on_ActionWindowsMergeAll_triggered(); };

INSTANTIATE_TEST_SUITE_P(
    , MainTabGroupsCommand,
    ::testing::Values(
        CommandCase{"NextWindowInTheGroup", "[a b c]", "a", next, "[a b c]", "b"},
        CommandCase{"NextWindowWrapsToTheMainGroupSkippingEmptyGroups", "[a][] | [b] | [c d][]", "d", next,
                    "[a][] | [b] | [c d][]", "a"},
        CommandCase{"NextWindowCrossesIntoAFloatingWindow", "[a][] | [b]", "a", next, "[a][] | [b]", "b"},
        CommandCase{"PreviousWindowWrapsToTheLastFloatingWindow", "[a b] | [c][d e]", "a", previous, "[a b] | [c][d e]",
                    "e"},
        CommandCase{"NextWindowWithASinglePageStays", "[a]", "a", next, "[a]", "a"},
        CommandCase{"VerticalGroupSplitsOffTheCurrentPage", "[a b]", "b", vertical, "[a][b]", "b"},
        CommandCase{"HorizontalGroupSplitsOffTheCurrentPage", "[a b]", "a", horizontal, "[b][a]", "a"},
        CommandCase{"SplittingTheOnlyPageLeavesOneGroup", "[a]", "a", vertical, "[a]", "a"},
        CommandCase{"MovingTheOnlyPageOfAMainGroupDeletesTheGroup", "[a][b]", "b", nextGroup, "[a b]", "b"},
        CommandCase{"MoveToPreviousGroupWrapsToTheLastGroup", "[a b][c]", "a", previousGroup, "[b][c a]", "a"},
        CommandCase{"MoveToNextGroupEntersTheFloatingWindow", "[a b] | [c]", "a", nextGroup, "[b] | [c a]", "a"},
        CommandCase{"MoveToMainGroupKeepsTheLastFloatingWindow", "[a][b] | [c]", "c", mainGroup, "[a c][b] | []", "c"},
        CommandCase{"MoveToMainGroupDeletesAnEmptiedFloatingWindow", "[a] | [b] | [c]", "b", mainGroup, "[a b] | [c]",
                    "b"},
        CommandCase{"MergeAllKeepsTheCurrentDocument", "[a][b] | [c][d] | [e]", "d", mergeAll, "[a b c d e] | []", "d"},
        CommandCase{"MergeAllWithEverythingInTheMainGroupChangesNothing", "[a b]", "a", mergeAll, "[a b]", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu's actions reach their commands through the room table's joins: a missing join leaves the layout, a
// second one runs the command twice, which these layouts tell apart.
struct ActionCase
{
    const char* action;
    const char* layout;
    const char* current;
    const char* expectedLayout;
    const char* expectedCurrent;
};

void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.action;
}

class MainTabGroupsAction : public EditWindowFixture, public ::testing::WithParamInterface<ActionCase>
{
};

TEST_P(MainTabGroupsAction, RunsItsCommandOnce)
{
    const ActionCase& c = GetParam();
    Arrange(QString::fromUtf8(c.layout));
    fWindow->SelectFile(fPages.value(QString::fromUtf8(c.current)), 0);
    auto* action = fWindow->findChild<QAction*>(QLatin1String(c.action));
    ASSERT_TRUE(action);

    action->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(Layout(), QString::fromUtf8(c.expectedLayout));
    EXPECT_EQ(Current(), QString::fromUtf8(c.expectedCurrent));
}

INSTANTIATE_TEST_SUITE_P(
    , MainTabGroupsAction,
    ::testing::Values(ActionCase{"ActionWindowsNextTab", "[a b c]", "a", "[a b c]", "b"},
                      ActionCase{"ActionWindowsPreviousTab", "[a b c]", "c", "[a b c]", "b"},
                      ActionCase{"ActionWindowsNextTabGroup", "[a b][c][d]", "a", "[b][c a][d]", "a"},
                      ActionCase{"ActionWindowsPreviousTabGroup", "[a][b][c d]", "d", "[a][b d][c]", "d"},
                      ActionCase{"ActionWindowsVerticalTabGroup", "[a b c]", "c", "[a b][c]", "c"},
                      ActionCase{"ActionWindowsHorizontalTabGroup", "[a b c]", "a", "[b c][a]", "a"},
                      ActionCase{"ActionWindowsMainGroup", "[a] | [b c]", "b", "[a b] | [c]", "b"},
                      ActionCase{"ActionWindowsMergeAll", "[a][b] | [c]", "b", "[a b c] | []", "b"},
                      ActionCase{"ActionWindowsFloatingTabGroup", "[a b] | [c]", "a", "[b] | [c a]", "a"}),
    [](const auto& info) { return std::string(info.param.action); });

TEST_F(MainTabGroups, SplitDirectionSetsTheStackOrientation)
{
    Arrange(QStringLiteral("[a b c]"));
    fWindow->on_ActionWindowsVerticalTabGroup_triggered();
    EXPECT_FALSE(fWindow->fTabWidgetStack->IsTabsHorizontal()) << "vertical groups lie side by side";
    fWindow->on_ActionWindowsHorizontalTabGroup_triggered();
    EXPECT_TRUE(fWindow->fTabWidgetStack->IsTabsHorizontal());
    EXPECT_EQ(Layout(), QStringLiteral("[a b][c]"));
}

TEST_F(MainTabGroups, CommandsWithoutACurrentPageDoNothing)
{
    Arrange(QStringLiteral("[a][b]"));
    fWindow->SelectFile(nullptr, 0);
    for (Command command : {next, previous, nextGroup, previousGroup, vertical, horizontal, mainGroup, mergeAll})
        command(fWindow);
    EXPECT_EQ(Layout(), QStringLiteral("[a][b]"));
    EXPECT_EQ(gEditPage, nullptr);
}

TEST_F(MainTabGroups, TheFloatingWindowsAfterADeletedOneMoveUp)
{
    Arrange(QStringLiteral("[a] | [b] | [c] | [d]"));
    RFloatingDockWidget* third = fWindow->MainTabGroups()->GetFloatingDockWidget(2);
    fWindow->SelectFile(fPages.value(QStringLiteral("b")), 0);
    fWindow->on_ActionWindowsMainGroup_triggered();
    ASSERT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 2);
    EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(1), third);
    EXPECT_EQ(third->fWindowIndex, 1);
    EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->fWindowIndex, 0);
    EXPECT_TRUE(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->fShowFilenameInTitle);
}

struct HideCase
{
    const char* name;
    int autoHide;
    bool visibleAfter;
};

void PrintTo(const HideCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainTabGroupsHide : public EditWindowFixture, public ::testing::WithParamInterface<HideCase>
{
};

TEST_P(MainTabGroupsHide, TheLastFloatingWindowHidesWhenEmptiedOnlyWithAutoHide)
{
    Arrange(QStringLiteral("[a] | [b]"));
    gConfig->fHideEmptyFloatingGroups = GetParam().autoHide;
    RFloatingDockWindow* window = fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window();
    window->show();
    fWindow->on_ActionWindowsMainGroup_triggered();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
    EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window(), window);
    EXPECT_EQ(window->isVisible(), GetParam().visibleAfter);
    EXPECT_EQ(Layout(), QStringLiteral("[a b] | []"));
}

INSTANTIATE_TEST_SUITE_P(, MainTabGroupsHide,
                         ::testing::Values(HideCase{"AutoHide", 1, false}, HideCase{"NoAutoHide", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackgroundCase
{
    const char* name;
    const char* layout;
    int stack;
    int group;
    bool shown;
};

void PrintTo(const BackgroundCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainTabGroupsBackgroundMenu : public EditWindowFixture, public ::testing::WithParamInterface<BackgroundCase>
{
};

TEST_P(MainTabGroupsBackgroundMenu, OnlyAnEmptyGroupOfTheMainStackOffersTheStartPage)
{
    const BackgroundCase& c = GetParam();
    Arrange(QString::fromUtf8(c.layout));
    RTabWidget* group = Stack(c.stack)->GetTabWidget(c.group);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), group->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(group, &event);

    QMenu* menu = fWindow->MainTabGroups()->fBackgroundContextMenu;
    EXPECT_EQ(menu && menu->isVisible(), c.shown);
    if (c.shown) {
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Startup Page"));
        EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("ActionViewStartupPage"));
        menu->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(, MainTabGroupsBackgroundMenu,
                         ::testing::Values(BackgroundCase{"EmptyMainGroup", "[a][]", 0, 1, true},
                                           BackgroundCase{"MainGroupWithPages", "[a][]", 0, 0, false},
                                           BackgroundCase{"EmptyFloatingGroup", "[a] | []", 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainTabGroups, TheTabMenuActsOnTheCurrentTab)
{
    Arrange(QStringLiteral("[a b c]"));
    fWindow->SelectFile(fPages.value(QStringLiteral("b")), 0);
    RTabBar* bar = fWindow->MainTabGroups()->GetMainTabWidget()->tabBar();
    emit bar->tabContextMenu(QPoint(1, 1));

    QMenu* menu = fWindow->MainTabGroups()->fTabContextMenu;
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    QAction* split = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Move to New &Vertical Tab Group"))
            split = action;
    }
    ASSERT_TRUE(split);
    menu->hide();
    split->trigger();
    EXPECT_EQ(Layout(), QStringLiteral("[a c][b]"));
    EXPECT_EQ(Current(), QStringLiteral("b"));
}

TEST_F(MainTabGroups, ChoosingATabInTheTitleBarSelectsItsPage)
{
    Arrange(QStringLiteral("[a b c]"));
    RTabBar* partner = fWindow->MainTabGroups()->GetMainTabWidget()->tabBar()->fLinkedBar;
    ASSERT_TRUE(partner);
    EXPECT_EQ(fWindow->MainTabGroups()->GetTabWidgetFromBar(partner, true),
              fWindow->MainTabGroups()->GetMainTabWidget());
    EXPECT_EQ(fWindow->MainTabGroups()->GetTabWidgetFromBar(partner, false), nullptr);

    partner->setCurrentIndex(0);
    EXPECT_EQ(Current(), QStringLiteral("a"));
    EXPECT_EQ(fWindow->MainTabGroups()->GetMainTabWidget()->currentIndex(), 0);

    // A tab dragged along the title bar reorders the group's pages too.
    partner->moveTab(0, 2);
    EXPECT_EQ(Layout(), QStringLiteral("[b c a]"));
    EXPECT_EQ(Current(), QStringLiteral("a")) << "the dragged tab stays the current one";
    EXPECT_EQ(fWindow->MainTabGroups()->GetMainTabWidget()->widget(2), fPages.value(QStringLiteral("a")));
}

struct TitleBarCase
{
    const char* name;
    int horizontal;
    bool ownBarShown;
};

void PrintTo(const TitleBarCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainTabGroupsTitleBar : public EditWindowFixture, public ::testing::WithParamInterface<TitleBarCase>
{
};

TEST_P(MainTabGroupsTitleBar, ASecondGroupKeepsItsOwnBarOnlyWhenGroupsAreStacked)
{
    gConfig->tabTitleBar = 1;
    RTabWidgetStack* stack = fWindow->fTabWidgetStack;
    stack->SetTabsHorizontal(GetParam().horizontal);
    RTabWidget* group = fWindow->MainTabGroups()->AddTabWidget(stack, -1, false, false);
    ASSERT_TRUE(group->tabBar()->fLinkedBar);
    EXPECT_EQ(group->tabBar()->fLinkedBar->fLinkedBar, group->tabBar());
    EXPECT_EQ(!group->tabBar()->isHidden(), GetParam().ownBarShown);
    EXPECT_EQ(!group->tabBar()->fLinkedBar->isHidden(), !GetParam().ownBarShown);
}

INSTANTIATE_TEST_SUITE_P(, MainTabGroupsTitleBar,
                         ::testing::Values(TitleBarCase{"OneAboveTheOther", 1, true},
                                           TitleBarCase{"SideBySide", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainTabGroups, NextGroupRingRunsThroughEveryStack)
{
    Arrange(QStringLiteral("[a][b] | [c] | [d][e]"));
    RTabWidget* groups[] = {Stack(0)->GetTabWidget(0), Stack(0)->GetTabWidget(1), Stack(1)->GetTabWidget(0),
                            Stack(2)->GetTabWidget(0), Stack(2)->GetTabWidget(1)};
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(fWindow->MainTabGroups()->GetNextTabWidget(groups[i], 1), groups[(i + 1) % n]) << i;
        EXPECT_EQ(fWindow->MainTabGroups()->GetNextTabWidget(groups[i], -1), groups[(i + n - 1) % n]) << i;
    }
    EXPECT_EQ(fWindow->MainTabGroups()->GetNextTabWidget(nullptr, 1), nullptr);
    EXPECT_FALSE(fWindow->MainTabGroups()->IsFloatingTabWidget(groups[1]));
    EXPECT_TRUE(fWindow->MainTabGroups()->IsFloatingTabWidget(groups[3]));
    EXPECT_FALSE(fWindow->MainTabGroups()->IsFloatingTabWidget(nullptr));
}

TEST_F(MainTabGroups, MovingAGroupReordersTheStack)
{
    Arrange(QStringLiteral("[a][b][c]"));
    fWindow->MainTabGroups()->MoveTabWidget(Stack(0)->GetTabWidget(0), 3);
    EXPECT_EQ(Layout(), QStringLiteral("[b][c][a]"));
    fWindow->MainTabGroups()->MoveTabWidget(Stack(0)->GetTabWidget(2), 0);
    EXPECT_EQ(Layout(), QStringLiteral("[a][b][c]"));
    fWindow->MainTabGroups()->MoveTabWidget(Stack(0)->GetTabWidget(1), 2);
    EXPECT_EQ(Layout(), QStringLiteral("[a][b][c]")) << "dropping a group right after itself leaves it";
}

TEST_F(MainTabGroups, WindowMenuEntriesSelectByCaption)
{
    Arrange(QStringLiteral("[a b]"));
    TFormEdit* a = fPages.value(QStringLiteral("a"));
    QAction entry(QStringLiteral("&1 a"));
    entry.setToolTip(a->GetCaption());
    fWindow->on_MenuWindow_triggered(&entry);
    EXPECT_EQ(gEdit, a);

    fWindow->SelectFile(fPages.value(QStringLiteral("b")), 0);
    QAction stale(QStringLiteral("&2 gone"));
    stale.setToolTip(QStringLiteral("/docs/gone"));
    fWindow->on_MenuWindow_triggered(&stale);
    QAction command(QStringLiteral("&Next Window"));
    command.setToolTip(a->GetCaption());
    fWindow->on_MenuWindow_triggered(&command);
    EXPECT_EQ(Current(), QStringLiteral("b"));
}

TEST_F(MainTabGroups, ActivatingAWindowSelectsItsFirstGroupsPage)
{
    Arrange(QStringLiteral("[a b] | [c]"));
    fWindow->MainTabGroups()->GetMainTabWidget()->setCurrentIndex(0);
    fWindow->SelectFile(fPages.value(QStringLiteral("c")), 0);

    fWindow->MainTabGroups()->ActivateWindow(fFrame);
    EXPECT_EQ(Current(), QStringLiteral("a"));
    fWindow->MainTabGroups()->ActivateWindow(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window());
    EXPECT_EQ(Current(), QStringLiteral("c"));

    // The start page in the central area with no document current: nothing is selected.
    fWindow->fCentralStack->addWidget(new QWidget);
    fWindow->fCentralStack->setCurrentIndex(1);
    fWindow->SelectFile(nullptr, 0);
    fWindow->MainTabGroups()->ActivateWindow(fFrame);
    EXPECT_EQ(gEditPage, nullptr);
}

TEST_F(MainTabGroups, EmptyGroupsGoLastFirstAndTakeTheirFloatingWindow)
{
    Arrange(QStringLiteral("[a][][b][] | [][] | [c]"));
    fWindow->MainTabGroups()->DeleteTabWidgetsIfEmpty(Stack(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Layout(), QStringLiteral("[a][][b][] | [c]"));
    EXPECT_EQ(fWindow->MainTabGroups()->GetFloatingDockWidget(0)->fWindowIndex, 0);

    fWindow->MainTabGroups()->DeleteTabWidgetsIfEmpty(Stack(0));
    EXPECT_EQ(Layout(), QStringLiteral("[a][b] | [c]"));
    // The last floating window and the main stack each keep a group.
    fWindow->MainTabGroups()->DeleteTabWidgetsIfEmpty(Stack(1));
    EXPECT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
}

TEST_F(MainTabGroups, HideModeTwoHidesTheFloatingWindowEvenWithPages)
{
    Arrange(QStringLiteral("[a b] | [c]"));
    RFloatingDockWindow* window = fWindow->MainTabGroups()->GetFloatingDockWidget(0)->Window();
    window->show();
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    fWindow->MainTabGroups()->MoveEditWindow(fPages.value(QStringLiteral("b")), main, 0, 1);
    EXPECT_TRUE(window->isVisible()) << "mode 1 hides only an empty window";
    fWindow->MainTabGroups()->MoveEditWindow(fPages.value(QStringLiteral("a")), main, 0, 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Layout(), QStringLiteral("[a b] | [c]"));
}
