#include "TabBarFixture.h"

#include <vector>

namespace {

enum class Op
{
    Add,
    Insert,
    Remove,
    Select,
    Disable,
    Activate
};

struct Step
{
    Op op;
    int arg = 0;
};

struct StateCase
{
    const char* name;
    std::vector<Step> steps;
    int current;
    std::vector<int> emitted;
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class TabBarLayoutState : public TabBarFixture, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(TabBarLayoutState, CurrentIndexAndSignals)
{
    Show(400);
    QSignalSpy changed(fBar, &RTabBar::currentChanged);
    int added = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.op) {
        case Op::Add:
            fBar->addTab(QStringLiteral("Tab") + QString::number(added++));
            break;
        case Op::Insert:
            fBar->insertTab(step.arg, QStringLiteral("Tab") + QString::number(added++));
            break;
        case Op::Remove:
            fBar->removeTab(step.arg);
            break;
        case Op::Select:
            fBar->setCurrentIndex(step.arg);
            break;
        case Op::Disable:
            fBar->setTabEnabled(step.arg, false);
            break;
        case Op::Activate:
            fBar->SetActive(step.arg);
            break;
        }
    }
    std::vector<int> seen;
    for (const QList<QVariant>& args : changed)
        seen.push_back(args.at(0).toInt());
    EXPECT_EQ(fBar->currentIndex(), GetParam().current);
    EXPECT_EQ(seen, GetParam().emitted);
}

const Step kAdd{Op::Add};

INSTANTIATE_TEST_SUITE_P(
    , TabBarLayoutState,
    ::testing::Values(
        StateCase{"FirstTabBecomesCurrent", {kAdd}, 0, {0}},
        StateCase{"InsertBeforeCurrentShiftsSilently", {kAdd, kAdd, {Op::Select, 1}, {Op::Insert, 0}}, 2, {0, 1}},
        StateCase{"InsertAfterCurrentKeepsIt", {kAdd, kAdd, {Op::Insert, 1}}, 0, {0}},
        StateCase{"RemoveCurrentOnActiveBar",
                  {{Op::Activate, 1}, kAdd, kAdd, kAdd, {Op::Select, 1}, {Op::Remove, 1}},
                  1,
                  {0, 1}},
        StateCase{"RemoveCurrentOnInactiveBar", {kAdd, kAdd, kAdd, {Op::Select, 1}, {Op::Remove, 1}}, 1, {0, 1, 1}},
        StateCase{"RemoveCurrentLastTab",
                  {{Op::Activate, 1}, kAdd, kAdd, kAdd, {Op::Select, 2}, {Op::Remove, 2}},
                  1,
                  {0, 2, 1}},
        StateCase{"RemoveBeforeCurrentShiftsSilently",
                  {{Op::Activate, 1}, kAdd, kAdd, kAdd, {Op::Select, 2}, {Op::Remove, 0}},
                  1,
                  {0, 2}},
        StateCase{"RemoveOnlyTabThenAddAgain", {kAdd, {Op::Remove, 0}, kAdd}, 0, {0, 0}},
        StateCase{"SelectCurrentOnInactiveBar", {kAdd, kAdd, {Op::Select, 0}}, 0, {0, 0}},
        StateCase{"SelectCurrentOnActiveBar", {{Op::Activate, 1}, kAdd, kAdd, {Op::Select, 0}}, 0, {0}},
        StateCase{"DisableCurrentSelectsNext", {kAdd, kAdd, kAdd, {Op::Select, 1}, {Op::Disable, 1}}, 2, {0, 1, 2}},
        StateCase{
            "DisableLastCurrentWrapsToFirst", {kAdd, kAdd, kAdd, {Op::Select, 2}, {Op::Disable, 2}}, 0, {0, 2, 0}},
        StateCase{"InvalidIndexesIgnored",
                  {kAdd, kAdd, {Op::Remove, 5}, {Op::Remove, -1}, {Op::Select, 7}, {Op::Disable, 9}},
                  0,
                  {0}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

class TabBarLayoutSizes : public TabBarFixture
{
protected:
    // The width of one tab "Document" with the given decorations.
    int TabWidth(int readOnly, int keepTime, int close)
    {
        RTabBar bar;
        bar.fShowCloseButton = close;
        bar.addTab(QStringLiteral("Document"));
        bar.SetTabShowReadOnly(0, readOnly);
        bar.SetTabShowKeepTime(0, keepTime);
        return bar.sizeHint().width();
    }
};

TEST_F(TabBarLayoutSizes, EmptyBar)
{
    Show(300);
    EXPECT_EQ(fBar->sizeHint(), QSize(0, 0));
    EXPECT_EQ(fBar->currentIndex(), -1);
    EXPECT_TRUE(fBar->ScrollLeftButton()->isHidden());
    EXPECT_TRUE(fBar->ScrollRightButton()->isHidden());
    EXPECT_TRUE(fBar->ListButton()->isHidden());
    EXPECT_TRUE(fBar->tabRect(0).isNull());
    fBar->addTab(QStringLiteral("One"));
    EXPECT_TRUE(fBar->tabRect(99).isNull());
    EXPECT_TRUE(fBar->tabRect(-1).isNull());
    EXPECT_EQ(fBar->tabAt(QPoint(-5, 5)), -1);
    EXPECT_TRUE(fBar->tabText(3).isNull());
    // Operations on invalid indexes change nothing.
    fBar->setTabText(5, QStringLiteral("x"));
    fBar->setTabToolTip(-2, QStringLiteral("x"));
    fBar->setTabData(1, 7);
    fBar->setTabIcon(4, QIcon());
    fBar->setTabTextColor(9, Qt::red);
    fBar->SetTabShowReadOnly(3, 1);
    fBar->SetTabShowKeepTime(-1, 1);
    EXPECT_FALSE(fBar->isTabEnabled(4));
    EXPECT_FALSE(fBar->tabData(1).isValid());
    EXPECT_EQ(fBar->count(), 1);
    EXPECT_EQ(fBar->tabText(0), QStringLiteral("One"));
}

TEST_F(TabBarLayoutSizes, MarksAndCloseButtonWidenTheTab)
{
    const int plain = TabWidth(0, 0, 0);
    EXPECT_EQ(TabWidth(1, 0, 0) - plain, 13);
    EXPECT_EQ(TabWidth(0, 1, 0) - plain, 13);
    EXPECT_EQ(TabWidth(1, 1, 0) - plain, 26);
    EXPECT_EQ(TabWidth(0, 0, 1) - plain, 12);
    EXPECT_EQ(TabWidth(1, 1, 1) - plain, 38);
}

TEST_F(TabBarLayoutSizes, NoTabLowerThanTheDefaultHeight)
{
    RTabBar::fDefaultTabHeight = 47;
    AddTabs(2);
    EXPECT_EQ(fBar->sizeHint().height(), 47);
    RTabBar::fDefaultTabHeight = 1;
    fBar->setTabText(0, QStringLiteral("Again"));
    const int natural = fBar->sizeHint().height();
    EXPECT_GT(natural, QFontMetrics(fBar->font()).height());
    EXPECT_LT(natural, 47);
    QFont font = fBar->font();
    EXPECT_EQ(RTabBar::ComputeDefaultHeight(fBar->style(), &font, fBar), natural);
}

TEST_F(TabBarLayoutSizes, CurrentTabKeepsItsWidth)
{
    fBar->addTab(QStringLiteral("First"));
    fBar->addTab(QStringLiteral("WWWWWWWWWW"));
    Show(600);
    const int before = fBar->tabRect(1).width();
    fBar->setCurrentIndex(1);
    EXPECT_EQ(fBar->tabRect(1).width(), before);
    // The width is that of the bold caption even before the tab is current.
    QFont bold = fBar->font();
    bold.setWeight(QFont::Bold);
    const int boldGain = QFontMetrics(bold).horizontalAdvance(QStringLiteral("WWWWWWWWWW")) -
                         QFontMetrics(fBar->font()).horizontalAdvance(QStringLiteral("WWWWWWWWWW"));
    ASSERT_GT(boldGain, 0);
    RTabBar plain;
    plain.addTab(QStringLiteral("First"));
    plain.addTab(QStringLiteral("WWWWWWWWWW"));
    EXPECT_EQ(plain.sizeHint().width(), fBar->sizeHint().width());
}

TEST_F(TabBarLayoutSizes, ElideRightShrinksLongCaptionsToTheirMinimum)
{
    // The minimum of "Document12345" is the size of "Docu..."; "Doc" cannot shrink.
    RTabBar reference;
    reference.addTab(QStringLiteral("Docu..."));
    reference.addTab(QStringLiteral("Doc"));
    const int shortWidth = reference.sizeHint().width() - reference.tabRect(1).width();
    const int docWidth = reference.tabRect(1).width();

    fBar->setElideMode(Qt::ElideRight);
    fBar->addTab(QStringLiteral("Document12345"));
    fBar->addTab(QStringLiteral("Doc"));
    Show(40);
    EXPECT_EQ(fBar->tabRect(0).width(), shortWidth);
    EXPECT_EQ(fBar->tabRect(1).width(), docWidth);

    // Between the minimum and the hint the long tab gives up only what is missing.
    Resize(shortWidth + docWidth + 10);
    EXPECT_EQ(fBar->tabRect(0).width(), shortWidth + 10);
    EXPECT_EQ(fBar->tabRect(1).width(), docWidth);
}

struct StripCase
{
    int scroll;
    int list;
    int width;
};

class TabBarLayoutStrip : public TabBarFixture, public ::testing::WithParamInterface<StripCase>
{
};

TEST_P(TabBarLayoutStrip, ButtonStripWidthAndPlaces)
{
    const StripCase c = GetParam();
    fBar->fShowScrollButtons = c.scroll;
    fBar->fShowDropDownButton = c.list;
    AddTabs(40);
    Show(500);
    EXPECT_EQ(fBar->ExtraWidth(), c.width);
    const int strip = 500 - c.width;
    EXPECT_EQ(fBar->ScrollLeftButton()->isVisible(), bool(c.scroll));
    EXPECT_EQ(fBar->ScrollRightButton()->isVisible(), bool(c.scroll));
    EXPECT_EQ(fBar->ListButton()->isVisible(), bool(c.list));
    if (c.scroll) {
        EXPECT_EQ(fBar->ScrollLeftButton()->geometry(), QRect(strip, 0, 16, fBar->height() - 2));
        EXPECT_EQ(fBar->ScrollRightButton()->geometry().left(), strip + 16);
    }
    if (c.list) {
        EXPECT_EQ(fBar->ListButton()->geometry().left(), strip + (c.scroll ? 32 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(, TabBarLayoutStrip,
                         ::testing::Values(StripCase{1, 1, 52}, StripCase{1, 0, 32}, StripCase{0, 1, 16},
                                           StripCase{0, 0, 0}));

TEST_F(TabBarLayoutSizes, FittingTabsHideScrollButtonsButKeepTheStrip)
{
    fBar->fShowDropDownButton = 1;
    AddTabs(3);
    Show(600);
    EXPECT_EQ(fBar->ExtraWidth(), 52);
    EXPECT_FALSE(fBar->ScrollLeftButton()->isVisible());
    EXPECT_FALSE(fBar->ScrollRightButton()->isVisible());
    EXPECT_TRUE(fBar->ListButton()->isVisible());
}

TEST_F(TabBarLayoutSizes, MinimumSizeHint)
{
    AddTabs(3);
    EXPECT_EQ(fBar->minimumSizeHint(),
              QSize(2 * fBar->ScrollRightButton()->sizeHint().width() + 75, fBar->sizeHint().height()));
}

class TabBarLayoutVisible : public TabBarFixture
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

    void Select(int index)
    {
        fBar->setCurrentIndex(index);
        fBar->SkipAnimatedScroll();
    }

    int fAvailable = 0;
};

TEST_F(TabBarLayoutVisible, MarginsExceptAtTheEnds)
{
    Select(29);
    EXPECT_EQ(fBar->tabRect(29).right(), fAvailable - 1);
    Select(10);
    EXPECT_EQ(fBar->tabRect(10).left(), 8);
    Select(0);
    EXPECT_EQ(fBar->ScrollOffset(), 0);
    EXPECT_EQ(fBar->tabRect(0).left(), 0);
    Select(20);
    EXPECT_EQ(fBar->tabRect(20).right(), fAvailable - 1 - 8);
    // A tab already in view does not scroll.
    const int offset = fBar->ScrollOffset();
    Select(19);
    EXPECT_EQ(fBar->ScrollOffset(), offset);
}

TEST_F(TabBarLayoutVisible, TabRectFollowsTheShownOffset)
{
    const QRect first = fBar->tabRect(0);
    fBar->setCurrentIndex(29);
    ASSERT_GT(fBar->ScrollOffset(), 0);
    EXPECT_EQ(fBar->ShownOffset(), 0);
    EXPECT_EQ(fBar->tabRect(0), first);
    RunAnimation();
    EXPECT_EQ(fBar->tabRect(0), first.translated(-fBar->ScrollOffset(), 0));
}

TEST_F(TabBarLayoutVisible, OffsetClampedWhenTheBarGrows)
{
    Select(29);
    const int lastEnd = fBar->tabRect(29).right() + fBar->ScrollOffset();
    Resize(600);
    EXPECT_EQ(fBar->ScrollOffset(), lastEnd + 1 - (600 - fBar->ExtraWidth()));
    EXPECT_EQ(fBar->ShownOffset(), fBar->ScrollOffset());
    EXPECT_EQ(fBar->tabRect(29).right(), 600 - fBar->ExtraWidth() - 1);
    Resize(lastEnd + 200);
    EXPECT_EQ(fBar->ScrollOffset(), 0);
    EXPECT_FALSE(fBar->ScrollRightButton()->isVisible());
    EXPECT_EQ(fBar->ExtraWidth(), 52);
}

} // namespace

namespace {

TEST_F(TabBarLayoutSizes, VerticalShapeStacksTabsAndScrollButtons)
{
    fBar->setShape(RTabBar::RoundedWest);
    AddTabs(30);
    fWindow->resize(200, 300);
    fBar->setGeometry(0, 0, fBar->sizeHint().width(), 300);
    fWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow.get()));
    EXPECT_EQ(fBar->tabRect(0).topLeft(), QPoint(0, 0));
    EXPECT_EQ(fBar->tabRect(1).top(), fBar->tabRect(0).bottom() + 1);
    EXPECT_EQ(fBar->tabRect(1).width(), fBar->width());
    ASSERT_TRUE(fBar->ScrollRightButton()->isVisible());
    const int half = fBar->ExtraWidth() / 2;
    EXPECT_EQ(fBar->ScrollLeftButton()->geometry(), QRect(0, 300 - fBar->ExtraWidth(), fBar->width(), half));
    EXPECT_EQ(fBar->ScrollRightButton()->geometry(), QRect(0, 300 - fBar->ExtraWidth() + half, fBar->width(), half));
    fBar->setCurrentIndex(29);
    fBar->SkipAnimatedScroll();
    EXPECT_EQ(fBar->tabRect(29).bottom(), 300 - fBar->ExtraWidth() - 1);
}

} // namespace
