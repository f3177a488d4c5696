#include "TabBarFixture.h"

#include <QWheelEvent>

namespace {

class TabBarScroll : public TabBarFixture
{
protected:
    void SetUp() override
    {
        TabBarFixture::SetUp();
        fBar->fShowDropDownButton = 1;
        AddTabs(30);
        Show(400);
        fAvailable = 400 - fBar->ExtraWidth();
    }

    void Wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF pos(50, 10);
        QWheelEvent event(pos, fBar->mapToGlobal(pos), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        QApplication::sendEvent(fBar, &event);
    }

    void ScrollToEnd()
    {
        fBar->ScrollTabs(100000);
        ASSERT_EQ(fBar->tabRect(29).right(), fAvailable - 1);
    }

    int FirstHiddenOnTheRight() const
    {
        for (int i = 0; i < fBar->count(); ++i) {
            if (fBar->tabRect(i).right() >= fAvailable)
                return i;
        }
        return -1;
    }

    int LastHiddenOnTheLeft() const
    {
        for (int i = fBar->count() - 1; i >= 0; --i) {
            if (fBar->tabRect(i).left() < 0)
                return i;
        }
        return -1;
    }

    int fAvailable = 0;
};

TEST_F(TabBarScroll, ScrollButtonsShowTheNeighbourOfTheFirstHiddenTab)
{
    const int hidden = FirstHiddenOnTheRight();
    ASSERT_GT(hidden, 0);
    QTest::mouseClick(fBar->ScrollRightButton(), Qt::LeftButton, {}, QPoint(8, 8));
    RunAnimation();
    EXPECT_EQ(fBar->tabRect(hidden + 1).right(), fAvailable - 1 - 8);
    EXPECT_TRUE(fBar->ScrollLeftButton()->isEnabled());

    ScrollToEnd();
    EXPECT_FALSE(fBar->ScrollRightButton()->isEnabled());
    const int cut = LastHiddenOnTheLeft();
    ASSERT_GT(cut, 0);
    QTest::mouseClick(fBar->ScrollLeftButton(), Qt::LeftButton, {}, QPoint(8, 8));
    RunAnimation();
    EXPECT_EQ(fBar->tabRect(cut - 1).left(), 8);
}

TEST_F(TabBarScroll, WheelWithoutPixelsScrollsLikeTheButtons)
{
    ScrollToEnd();
    QTest::mouseClick(fBar->ScrollLeftButton(), Qt::LeftButton, {}, QPoint(8, 8));
    const int byButton = fBar->ScrollOffset();
    ScrollToEnd();
    Wheel(QPoint(), QPoint(0, 120));
    EXPECT_EQ(fBar->ScrollOffset(), byButton);
    EXPECT_NE(fBar->ScrollTimerId(), 0);

    fBar->ScrollTabs(-100000);
    QTest::mouseClick(fBar->ScrollRightButton(), Qt::LeftButton, {}, QPoint(8, 8));
    const int rightByButton = fBar->ScrollOffset();
    fBar->ScrollTabs(-100000);
    Wheel(QPoint(), QPoint(0, -120));
    EXPECT_EQ(fBar->ScrollOffset(), rightByButton);
}

TEST_F(TabBarScroll, PixelWheelMovesAtOnceAndPhasesAreIgnored)
{
    Wheel(QPoint(0, -30), QPoint(0, -120));
    EXPECT_EQ(fBar->ScrollOffset(), 30);
    EXPECT_EQ(fBar->ShownOffset(), 30);
    EXPECT_EQ(fBar->ScrollTimerId(), 0);
    Wheel(QPoint(-5, -5), QPoint());
    EXPECT_EQ(fBar->ShownOffset(), 40);
    Wheel(QPoint(0, -30), QPoint(0, -120), Qt::ScrollBegin);
    Wheel(QPoint(0, -30), QPoint(0, -120), Qt::ScrollEnd);
    EXPECT_EQ(fBar->ScrollOffset(), 40);
    // Clamped at both ends.
    Wheel(QPoint(0, 1000), QPoint());
    EXPECT_EQ(fBar->ScrollOffset(), 0);
    EXPECT_FALSE(fBar->ScrollLeftButton()->isEnabled());
    Wheel(QPoint(0, -100000), QPoint());
    EXPECT_EQ(fBar->tabRect(29).right(), fAvailable - 1);
}

TEST_F(TabBarScroll, AnimationStepsAtLeastTwentyPixelsPerTick)
{
    fBar->setCurrentIndex(29);
    const int target = fBar->ScrollOffset();
    ASSERT_GT(target, 0);
    const int step = fBar->ScrollStep();
    EXPECT_EQ(step, qMax(20, target / 10));
    int shown = fBar->ShownOffset();
    int ticks = 0;
    while (fBar->ScrollTimerId() != 0) {
        QTimerEvent tick(fBar->ScrollTimerId());
        QApplication::sendEvent(fBar, &tick);
        const int moved = fBar->ShownOffset() - shown;
        shown = fBar->ShownOffset();
        ++ticks;
        if (shown != target) {
            EXPECT_EQ(moved, step);
        } else {
            EXPECT_LE(moved, step);
        }
        ASSERT_LT(ticks, 100);
    }
    EXPECT_EQ(shown, target);
    EXPECT_EQ(ticks, (target + step - 1) / step);

    // Back to the start, animated the other way.
    fBar->setCurrentIndex(0);
    RunAnimation();
    EXPECT_EQ(fBar->ShownOffset(), 0);
}

TEST_F(TabBarScroll, SkipAnimatedScrollJumpsToTheTarget)
{
    fBar->setCurrentIndex(29);
    fBar->SkipAnimatedScroll();
    EXPECT_EQ(fBar->ShownOffset(), fBar->ScrollOffset());
    EXPECT_EQ(fBar->ScrollTimerId(), 0);
}

struct KeyCase
{
    Qt::LayoutDirection direction;
    int start;
    Qt::Key key;
    int expected;
};

class TabBarScrollKeys : public TabBarFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TabBarScrollKeys, ArrowsMoveToTheNextEnabledTab)
{
    const KeyCase c = GetParam();
    fBar->setLayoutDirection(c.direction);
    AddTabs(5);
    fBar->setTabEnabled(2, false);
    Show(500);
    fBar->setCurrentIndex(c.start);
    QTest::keyClick(fBar, c.key);
    EXPECT_EQ(fBar->currentIndex(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , TabBarScrollKeys,
    ::testing::Values(KeyCase{Qt::LeftToRight, 0, Qt::Key_Right, 1}, KeyCase{Qt::LeftToRight, 1, Qt::Key_Right, 3},
                      KeyCase{Qt::LeftToRight, 3, Qt::Key_Left, 1}, KeyCase{Qt::LeftToRight, 4, Qt::Key_Right, 4},
                      KeyCase{Qt::LeftToRight, 0, Qt::Key_Left, 0}, KeyCase{Qt::LeftToRight, 1, Qt::Key_Up, 1},
                      KeyCase{Qt::RightToLeft, 1, Qt::Key_Left, 3}, KeyCase{Qt::RightToLeft, 3, Qt::Key_Right, 1},
                      KeyCase{Qt::RightToLeft, 0, Qt::Key_Right, 0}));

} // namespace
