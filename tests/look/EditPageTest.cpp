#include "TabGroupFixture.h"

namespace {

class EditPageTest : public TabGroupFixture
{
};

TEST_F(EditPageTest, NewPageIsInNoGroup)
{
    REditPage page;
    REditPage other;
    EXPECT_EQ(page.CalculateTabIndex(), -1);
    EXPECT_EQ(page.GetTabWidgetStack(), nullptr);
    EXPECT_FALSE(page.InSameTabWidget(&other));
    EXPECT_FALSE(page.IsActiveTab());
    page.MoveToFront(0);
    page.SetActiveTab();
    EXPECT_EQ(page.CalculateTabIndex(), -1);
}

TEST_F(EditPageTest, IndexFollowsReorderingAndIsCached)
{
    RTabWidget* group = MakeGroup(3, {300, 200});
    auto* first = qobject_cast<REditPage*>(group->widget(0));
    auto* last = qobject_cast<REditPage*>(group->widget(2));
    EXPECT_EQ(first->CalculateTabIndex(), 0);
    EXPECT_TRUE(first->InSameTabWidget(last));
    group->_q_tabMoved(0, 2);
    EXPECT_EQ(first->CalculateTabIndex(), 2);
    EXPECT_EQ(last->CalculateTabIndex(), 1);
    group->removeTab(2);
    EXPECT_EQ(first->CalculateTabIndex(), -1);
    delete first;
}

TEST_F(EditPageTest, MoveToFrontAlsoMovesTheLinkedBar)
{
    RTabWidget* group = MakeGroup(3, {300, 200});
    RTabBar linked;
    for (int i = 0; i < 3; ++i)
        linked.addTab(group->tabText(i));
    group->tabBar()->fLinkedBar = &linked;
    group->setCurrentIndex(1);
    linked.setCurrentIndex(2);
    auto* page = qobject_cast<REditPage*>(group->widget(1));
    QSignalSpy groupSpy(group, &RTabWidget::currentChanged);
    QSignalSpy linkedSpy(&linked, &RTabBar::currentChanged);
    page->MoveToFront(1);
    EXPECT_EQ(linked.currentIndex(), 1);
    EXPECT_EQ(linkedSpy.count(), 0);
    EXPECT_TRUE(page->IsActiveTab());

    auto* other = qobject_cast<REditPage*>(group->widget(0));
    other->MoveToFront(0);
    EXPECT_EQ(group->currentIndex(), 0);
    EXPECT_EQ(linked.currentIndex(), 0);
    EXPECT_EQ(groupSpy.count(), 1);
    EXPECT_EQ(linkedSpy.count(), 1);
    group->tabBar()->fLinkedBar = nullptr;
}

} // namespace
