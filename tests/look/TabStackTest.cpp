#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RTitleBarTabs.h"
#include "TabGroupFixture.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A stack in a shown window, its groups made through the fake host as the main window makes them; each group gets
// a linked bar in the title-bar splitter when the stack has one.
class TabStackTest : public TabGroupFixture
{
protected:
    RTabWidgetStack* MakeStack(QWidget* parent, int groups, bool titleBar)
    {
        auto* stack = new RTabWidgetStack(parent);
        if (titleBar) {
            fTitleBar = new RTitleBarTabs(parent);
            fTitleBar->fTabWidgetStack = stack;
            stack->fTitleBarTabs = fTitleBar;
        }
        for (int i = 0; i < groups; ++i)
            AddGroup(stack);
        return stack;
    }

    RTabWidget* AddGroup(RTabWidgetStack* stack)
    {
        RTabWidget* group = fHost->AddTabWidget(stack, stack->GetNumTabWidgets(), false, false);
        if (stack->fTitleBarTabs) {
            auto* linked = new RTabBar;
            linked->fInTitleBar = 1;
            linked->fLinkedBar = group->tabBar();
            group->tabBar()->fLinkedBar = linked;
            stack->fTitleBarTabs->InsertTabs(stack->FindTabWidget(group), linked);
        }
        stack->UpdateTabWidgetsDragStatus();
        return group;
    }

    RTitleBarTabs* fTitleBar = nullptr;
};

TEST_F(TabStackTest, DropRulesFollowTheArrangement)
{
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 1, false);
    EXPECT_TRUE(stack->GetTabWidget(0)->fAllowDropBelow);
    EXPECT_TRUE(stack->GetTabWidget(0)->fAllowDropRight);
    EXPECT_TRUE(stack->IsEmpty());
    stack->SetTabsHorizontal(0);
    AddGroup(stack);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(stack->GetTabWidget(i)->fAllowDropBelow);
        EXPECT_TRUE(stack->GetTabWidget(i)->fAllowDropRight);
    }
    EXPECT_FALSE(stack->IsEmpty());
    EXPECT_EQ(stack->GetTabWidget(2), nullptr);
    EXPECT_EQ(stack->FindTabWidget(nullptr), -1);
}

TEST_F(TabStackTest, PagesAreFoundByExactCaption)
{
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 1, false);
    AddPage(stack->GetTabWidget(0), QStringLiteral("a.bin"));
    EXPECT_TRUE(stack->IsSingleFile());
    AddGroup(stack);
    EXPECT_FALSE(stack->IsSingleFile());
    REditPage* second = AddPage(stack->GetTabWidget(1), QStringLiteral("b.bin"));
    EXPECT_EQ(stack->FindEditPage(QStringLiteral("b.bin")), second);
    EXPECT_EQ(stack->FindEditPage(QStringLiteral("B.bin")), nullptr);
}

TEST_F(TabStackTest, EqualSharesAndTitleBarFollows)
{
    fWindow->resize(1000, 400);
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 3, true);
    stack->SetTabsHorizontal(0);
    stack->setGeometry(0, 100, 1000, 300);
    fTitleBar->setGeometry(40, 0, 960, 30);
    fWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
    stack->ResizeSplitter();
    const QList<int> sizes = stack->Splitter()->sizes();
    // Asked for 333 each; the splitter takes its two handles out of them.
    ASSERT_EQ(sizes.size(), 3);
    for (int size : sizes)
        EXPECT_NEAR(size, 333, 3);
    EXPECT_EQ(sizes[0] + sizes[1] + sizes[2], 1000 - 2 * stack->Splitter()->handleWidth());

    const QList<int> before = fTitleBar->sizes();
    stack->Splitter()->setSizes({300, 300, 394});
    fTitleBar->SynchronizeSplitterSizes(stack, 1);
    const QList<int> after = fTitleBar->sizes();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], stack->Splitter()->sizes()[0] - 40);
    EXPECT_EQ(after[1], stack->Splitter()->sizes()[1]);
    EXPECT_EQ(after[0] + after[1] + after[2] + 2 * fTitleBar->handleWidth(), fTitleBar->width());
    EXPECT_NE(before, after);
}

TEST_F(TabStackTest, SingleGroupLeavesTheTitleBarAlone)
{
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 1, true);
    fTitleBar->setGeometry(40, 0, 300, 30);
    stack->setGeometry(0, 40, 400, 300);
    fWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
    const QList<int> before = fTitleBar->sizes();
    fTitleBar->SynchronizeSplitterSizes(stack, 1);
    EXPECT_EQ(fTitleBar->sizes(), before);
}

struct LocationCase
{
    const char* name;
    int option;
    int fullScreen;
    bool sideBySide;
    bool firstLinked;  // the first group's title-bar bar shows
    bool secondLinked; // the second group's title-bar bar shows
};

class TabStackLocationTest : public TabStackTest, public ::testing::WithParamInterface<LocationCase>
{
};

TEST_P(TabStackLocationTest, WhichBarOfEachPairShows)
{
    const LocationCase& c = GetParam();
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 2, true);
    stack->SetTabsHorizontal(c.sideBySide ? 0 : 1);
    stack->UpdateTabsLocation(c.option, c.fullScreen);
    for (int i = 0; i < 2; ++i) {
        RTabBar* own = stack->GetTabWidget(i)->tabBar();
        const bool linked = i == 0 ? c.firstLinked : c.secondLinked;
        EXPECT_EQ(own->isVisibleTo(fWindow.get()), !linked) << i;
        EXPECT_EQ(own->fLinkedBar->isVisibleTo(fWindow.get()), linked) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TabStackLocation, TabStackLocationTest,
                         ::testing::Values(LocationCase{"OnSideBySide", 1, 0, true, true, true},
                                           LocationCase{"OnStacked", 1, 0, false, true, false},
                                           LocationCase{"OnFullScreen", 1, 1, true, false, false},
                                           LocationCase{"Off", 0, 0, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabStackTest, ChangingArrangementSwapsTheBarsOfLaterGroups)
{
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 3, true);
    stack->SetTabsHorizontal(0);
    EXPECT_FALSE(stack->IsTabsHorizontal());
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(stack->GetTabWidget(i)->tabBar()->isVisibleTo(fWindow.get()));
        EXPECT_TRUE(stack->GetTabWidget(i)->tabBar()->fLinkedBar->isVisibleTo(fWindow.get()));
    }
    stack->SetTabsHorizontal(1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(stack->GetTabWidget(i)->tabBar()->isVisibleTo(fWindow.get()));
        EXPECT_FALSE(stack->GetTabWidget(i)->tabBar()->fLinkedBar->isVisibleTo(fWindow.get()));
    }
}

// A page that is a never-saved untitled document without recovery data.
class SkippedPage : public REditPage
{
public:
    bool GetWorkspaceEntry(RWorkspaceFileEntry*) const override { return false; }
};

TEST_F(TabStackTest, WritingSkipsUnsavedDocumentsAndPointsSelectionBefore)
{
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 2, false);
    REditPage* start = AddPage(stack->GetTabWidget(0), QStringLiteral("Start Page"));
    auto* skipped = new SkippedPage;
    stack->GetTabWidget(1)->addTab(skipped, QStringLiteral("Untitled1"));
    stack->GetTabWidget(1)->addTab(new QWidget, QStringLiteral("not a page"));

    FakeWorkspace workspace;
    stack->AddToWorkspace(&workspace, skipped);
    ASSERT_EQ(workspace.fStacks.size(), 1);
    EXPECT_TRUE(workspace.fStacks[0].visible);
    EXPECT_EQ(workspace.fStacks[0].width, 0);
    EXPECT_EQ(workspace.fStacks[0].groupSizes.size(), 2);
    ASSERT_EQ(workspace.fFiles.size(), 1);
    const RWorkspaceFileEntry& entry = workspace.fFiles[0];
    EXPECT_EQ(entry.fileName, QStringLiteral("Start Page"));
    EXPECT_TRUE(entry.active);
    EXPECT_EQ(entry.group, 0);
    EXPECT_EQ(entry.columnStart, -1.0);
    EXPECT_EQ(entry.columnSize, -1.0);
    EXPECT_EQ(entry.cursor, 0);
    EXPECT_EQ(workspace.fSelected, 0);

    FakeWorkspace alone;
    RTabWidgetStack* other = MakeStack(fWindow.get(), 1, false);
    auto* only = new SkippedPage;
    other->GetTabWidget(0)->addTab(only, QStringLiteral("Untitled2"));
    other->AddToWorkspace(&alone, only);
    EXPECT_EQ(alone.fSelected, -1);
    (void)start;
}

TEST_F(TabStackTest, MinimizedFloatingWindowIsWrittenWithNormalGeometry)
{
    RFloatingDockWindow window;
    auto* layout = new QVBoxLayout(window.ContentWidget());
    RTabWidgetStack* stack = MakeStack(window.ContentWidget(), 1, false);
    layout->addWidget(stack);
    window.setGeometry(100, 120, 500, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect normal = window.normalGeometry();
    window.showMinimized();
    ASSERT_TRUE(WaitFor([&] { return window.isMinimized(); }));
    FakeWorkspace workspace;
    workspace.fStacks.append(RWorkspaceStackEntry());
    stack->AddToWorkspace(&workspace, nullptr);
    ASSERT_EQ(workspace.fStacks.size(), 2);
    EXPECT_FALSE(workspace.fStacks[1].visible);
    EXPECT_EQ(
        QRect(workspace.fStacks[1].x, workspace.fStacks[1].y, workspace.fStacks[1].width, workspace.fStacks[1].height),
        normal);
}

TEST_F(TabStackTest, ReadingCreatesGroupsAndAppliesSizes)
{
    fWindow->resize(800, 400);
    RTabWidgetStack* stack = MakeStack(fWindow.get(), 1, false);
    stack->setGeometry(0, 0, 800, 400);
    fWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
    FakeWorkspace workspace;
    RWorkspaceStackEntry record;
    record.horizontal = false;
    record.groupSizes = {200, 300, 294};
    workspace.fStacks.append(record);
    stack->ReadFromWorkspace(&workspace, 0);
    EXPECT_FALSE(stack->IsTabsHorizontal());
    ASSERT_EQ(stack->GetNumTabWidgets(), 3);
    ASSERT_EQ(fHost->fAdded.size(), 3);
    EXPECT_EQ(fHost->fAdded[1].index, 1);
    EXPECT_FALSE(fHost->fAdded[1].floating);
    EXPECT_FALSE(fHost->fAdded[2].active);
    EXPECT_EQ(stack->Splitter()->sizes(), QList<int>({200, 300, 294}));
}

} // namespace
