#include "MessagesTestSupport.h"
#include "RDragTab.h"
#include "RMovableTabWidget.h"
#include "RSettings.h"
#include "RTabBarPrivate.h"
#include "TabGroupFixture.h"

#include <QProxyStyle>
#include <QRubberBand>

namespace {

// A style that asks widgets not to animate.
class StillStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_Widget_Animate)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

class TabDragTest : public TabGroupFixture
{
protected:
    void SetUp() override
    {
        TabGroupFixture::SetUp();
        fSavedTearOff = gSettings->tabTearOff;
        gSettings->tabTearOff = 1;
        R_SetMainWindowLink(&fMain);
    }

    void TearDown() override
    {
        R_SetMainWindowLink(nullptr);
        gSettings->tabTearOff = fSavedTearOff;
        TabGroupFixture::TearDown();
    }

    void Press(QPoint p) { QTest::mousePress(fBar, Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(fBar, Qt::LeftButton, {}, p); }
    // A move with the left button held, as the window system reports it while a tab is dragged.
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(fBar->mapToGlobal(p)), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(fBar, &event);
    }

    QList<QString> Texts() const
    {
        QList<QString> texts;
        for (int i = 0; i < fBar->count(); ++i)
            texts.append(fBar->tabText(i));
        return texts;
    }

    RMovableTabWidget* MovingTab() const { return fBar->findChild<RMovableTabWidget*>(); }

    FakeMainWindow fMain;
    int fSavedTearOff = 1;
};

TEST_F(TabDragTest, ShortMoveMovesNothing)
{
    AddTabs(3);
    Show(400);
    const QPoint start = fBar->tabRect(1).center();
    Press(start);
    Move(start + QPoint(QApplication::startDragDistance(), 0));
    EXPECT_FALSE(fBar->IsDragInProgress());
    EXPECT_TRUE(MovingTab() == nullptr || !MovingTab()->isVisible());
    EXPECT_EQ(fBar->TabDragOffset(1), 0);
    Release(start);
}

struct SwapCase
{
    const char* name;
    bool animate;
};

class TabDragSwapTest : public TabDragTest, public ::testing::WithParamInterface<SwapCase>
{
};

TEST_P(TabDragSwapTest, PastHalfOfANeighbourTheTabsSwap)
{
    StillStyle still;
    if (!GetParam().animate)
        fBar->setStyle(&still);
    AddTabs(3);
    Show(400);
    QSignalSpy moved(fBar, &RTabBar::tabMoved);
    const QRect first = fBar->tabRect(0);
    const QRect second = fBar->tabRect(1);
    Press(first.center());
    Move(first.center() + QPoint(second.width() / 2 - 3, 0));
    EXPECT_TRUE(fBar->IsDragInProgress());
    ASSERT_NE(MovingTab(), nullptr);
    EXPECT_TRUE(MovingTab()->isVisible());
    EXPECT_EQ(moved.count(), 0);
    Move(first.center() + QPoint(second.width() / 2 + 3, 0));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(Texts(), QList<QString>({"Tab1", "Tab0", "Tab2"}));
    EXPECT_EQ(fBar->PressedIndex(), 1);
    if (GetParam().animate) {
        EXPECT_TRUE(fBar->IsTabAnimationRunning());
        EXPECT_NE(fBar->TabDragOffset(0), 0);
        EXPECT_EQ(fBar->TabAnimationDuration(0), 250);
    } else {
        EXPECT_FALSE(fBar->IsTabAnimationRunning());
        EXPECT_EQ(fBar->TabDragOffset(0), 0);
    }
    Release(fBar->tabRect(1).center());
    EXPECT_TRUE(WaitFor([&] { return !fBar->IsTabAnimationRunning(); }));
    fBar->setStyle(nullptr);
}

INSTANTIATE_TEST_SUITE_P(TabDragSwap, TabDragSwapTest,
                         ::testing::Values(SwapCase{"Animated", true}, SwapCase{"Still", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabDragTest, EndTabsDraggedOutwardStay)
{
    AddTabs(3);
    Show(400);
    QSignalSpy moved(fBar, &RTabBar::tabMoved);
    Press(fBar->tabRect(0).center());
    Move(fBar->tabRect(0).center() - QPoint(40, 0));
    Release(fBar->tabRect(0).center() - QPoint(40, 0));
    Press(fBar->tabRect(2).center());
    Move(fBar->tabRect(2).center() + QPoint(40, 0));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(Texts(), QList<QString>({"Tab0", "Tab1", "Tab2"}));
    Release(fBar->tabRect(2).center() + QPoint(40, 0));
}

TEST_F(TabDragTest, ReleaseGlidesBackInProportionToTheOffset)
{
    AddTabs(3);
    Show(400);
    const QRect tab = fBar->tabRect(1);
    Press(tab.center());
    Move(tab.center() + QPoint(12, 0));
    ASSERT_EQ(fBar->TabDragOffset(1), 12);
    Release(tab.center() + QPoint(12, 0));
    EXPECT_EQ(fBar->TabAnimationDuration(1), qMin(250, 12 * 250 / tab.width()));
    EXPECT_TRUE(WaitFor([&] { return fBar->TabDragOffset(1) == 0 && !fBar->IsDragInProgress(); }));
    EXPECT_EQ(fBar->PressedIndex(), -1);
}

TEST_F(TabDragTest, RestingAtTheStartScrollsUntilTheFirstTabShows)
{
    AddTabs(12);
    Show(250);
    fBar->setCurrentIndex(11);
    RunAnimation();
    ASSERT_GT(fBar->ScrollOffset(), 0);
    const QPoint start = fBar->tabRect(11).center();
    Press(start);
    Move(QPoint(start.x() - 10, start.y()));
    Move(QPoint(10, start.y()));
    for (int i = 0; i < 50 && fBar->ScrollOffset() > 0; ++i)
        RunAnimation();
    EXPECT_EQ(fBar->ScrollOffset(), 0);
    EXPECT_GE(fBar->tabRect(0).left(), 0);
    Release(QPoint(10, start.y()));
}

TEST_F(TabDragTest, MovingTheCurrentTabReportsItsNewIndex)
{
    AddTabs(4);
    fBar->setCurrentIndex(1);
    QStringList order;
    QObject::connect(fBar, &RTabBar::tabMoved, fBar,
                     [&](int from, int to) { order << QStringLiteral("moved %1 %2").arg(from).arg(to); });
    QObject::connect(fBar, &RTabBar::currentChanged, fBar,
                     [&](int index) { order << QStringLiteral("current %1").arg(index); });
    fBar->moveTab(1, 3);
    EXPECT_EQ(order, QStringList({"moved 1 3", "current 3"}));
    EXPECT_EQ(Texts(), QList<QString>({"Tab0", "Tab2", "Tab3", "Tab1"}));
    order.clear();
    fBar->moveTab(0, 1);
    EXPECT_EQ(order, QStringList({"moved 0 1"}));
    fBar->moveTab(0, 9);
    EXPECT_EQ(order.size(), 1);
}

TEST(TabDragPosition, NewPositionTable)
{
    struct Case
    {
        int from, to, index, expected;
    } cases[] = {{1, 3, 1, 3}, {1, 3, 2, 1}, {1, 3, 3, 2}, {1, 3, 0, 0}, {1, 3, 4, 4},
                 {3, 1, 3, 1}, {3, 1, 1, 2}, {3, 1, 2, 3}, {3, 1, 0, 0}, {3, 1, 4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(RTabBarPrivate::calculateNewPosition(c.from, c.to, c.index), c.expected)
            << c.from << "->" << c.to << " at " << c.index;
}

TEST_F(TabDragTest, DraggingOutTearsOffAndComingBackContinues)
{
    AddTabs(3);
    fBar->SetAllowDragging(1);
    Show(400);
    const QPoint start = fBar->tabRect(1).center();
    Press(start);
    Move(start + QPoint(0, 20));
    Move(QPoint(start.x(), fBar->height() + 40));
    EXPECT_EQ(fBar->fDragTab, nullptr);
    Move(QPoint(start.x(), fBar->height() + 41));
    ASSERT_NE(fBar->fDragTab, nullptr);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(fMain.titleBarMasks, 0);

    Move(start);
    EXPECT_EQ(fBar->fDragTab, nullptr);
    EXPECT_TRUE(fBar->IsDragInProgress());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(fMain.titleBarMasks, 1);
    Release(start);
}

TEST_F(TabDragTest, ReleaseOverEmptySpaceTearsOff)
{
    AddTabs(3);
    fBar->SetAllowDragging(1);
    Show(400);
    const QPoint start = fBar->tabRect(0).center();
    Press(start);
    const QPoint away(start.x() - 500, start.y());
    Move(away);
    ASSERT_NE(fBar->fDragTab, nullptr);
    const QPixmap image = fBar->GrabTab(0);
    QTest::mouseRelease(fBar, Qt::LeftButton, {}, away);
    EXPECT_EQ(fBar->fDragTab, nullptr);
    ASSERT_EQ(fHost->fTearOffs.size(), 1);
    EXPECT_EQ(fHost->fTearOffs[0], fBar->mapToGlobal(away) - QPoint(image.width() / 2, image.height() / 2));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TabDragTest, WithoutTearOffTheCursorForbidsAndReleaseDoesNothing)
{
    gSettings->tabTearOff = 0;
    AddTabs(3);
    fBar->SetAllowDragging(1);
    Show(400);
    const QPoint start = fBar->tabRect(0).center();
    Press(start);
    const QPoint away(start.x() - 500, start.y());
    Move(away);
    ASSERT_NE(fBar->fDragTab, nullptr);
    Move(away - QPoint(5, 0));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    EXPECT_FALSE(fBar->fDragTab->IsStartingWidget(fBar));
    EXPECT_FALSE(fBar->fDragTab->IsStartingWidget(fWindow.get()));
    QTest::mouseRelease(fBar, Qt::LeftButton, {}, away);
    EXPECT_TRUE(fHost->fTearOffs.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Records in order when the insert markers of groups hide and show.
class MarkerLog : public QObject
{
public:
    QStringList fLog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            fLog << watched->parent()->objectName() + (event->type() == QEvent::Show ? " show" : " hide");
        return false;
    }
};

TEST_F(TabDragTest, MovingBetweenGroupsLeavesBeforeEntering)
{
    AddTabs(2);
    Show(300);
    QWidget windows[2];
    RTabWidget* groups[2];
    for (int i = 0; i < 2; ++i) {
        groups[i] = new RTabWidget(&windows[i]);
        groups[i]->setObjectName(QStringLiteral("G%1").arg(i));
        AddPage(groups[i], QStringLiteral("P"));
        windows[i].setGeometry(50 + 370 * i, 250, 300, 300);
        groups[i]->setGeometry(0, 0, 300, 300);
        windows[i].show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows[i]));
        groups[i]->setInsertTabPosition(0);
        groups[i]->setInsertTabPosition(-1);
    }
    MarkerLog log;
    for (RTabWidget* group : groups)
        group->InsertMarker()->installEventFilter(&log);
    RDragTab drag(fBar, fBar->GrabTab(0), 0, 0);
    drag.MouseMove(groups[0]->mapToGlobal(QPoint(150, 150)));
    drag.MouseMove(groups[1]->mapToGlobal(QPoint(150, 150)));
    EXPECT_EQ(log.fLog, QStringList({"G0 show", "G0 hide", "G1 show"}));
    EXPECT_EQ(groups[0]->fInsertTabPosition, -1);
    EXPECT_EQ(groups[1]->fInsertTabPosition, 0);
    drag.ClearTargetWidget();
    EXPECT_EQ(groups[1]->fInsertTabPosition, -1);
}

TEST_F(TabDragTest, TabDraggedInOpensAGapAndLeavingClosesAll)
{
    AddTabs(3);
    Show(400);
    QPixmap image(90, 20);
    image.fill(Qt::blue);
    const int overlap = fBar->style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, fBar);
    fBar->DragEnterEvent(fBar->tabRect(1).center(), 0, image);
    EXPECT_EQ(fBar->fInsertIndex, 1);
    EXPECT_EQ(fBar->TabGapOffset(0), 0);
    EXPECT_EQ(fBar->TabGapOffset(1), 90 - 2 * overlap);
    EXPECT_EQ(fBar->TabGapOffset(2), 90 - 2 * overlap);
    fBar->DragLeaveEvent();
    EXPECT_EQ(fBar->fInsertIndex, -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fBar->TabGapOffset(i), 0);
        EXPECT_EQ(fBar->TabDragOffset(i), 0);
    }
}

TEST_F(TabDragTest, DropOnTheBarIsReportedLater)
{
    AddTabs(2);
    Show(400);
    QList<QVariantList> drops;
    QObject::connect(fBar, &RTabBar::dragTab, fBar, [&](int place, int index, QByteArray& data) {
        drops.append({place, index, data});
    });
    QPixmap image(60, 20);
    image.fill(Qt::blue);
    EXPECT_FALSE(fBar->DropEvent(QPoint(10, fBar->height() + 5)));
    const QPoint free(fBar->tabRect(1).right() + 20, 5);
    fBar->DragEnterEvent(free, 0, image);
    EXPECT_TRUE(fBar->DropEvent(free));
    EXPECT_TRUE(drops.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return drops.size() == 1; }));
    EXPECT_EQ(drops[0][0].toInt(), 1);
    EXPECT_EQ(drops[0][1].toInt(), 2);
    EXPECT_TRUE(drops[0][2].toByteArray().isEmpty());
    EXPECT_EQ(fBar->fInsertIndex, -1);
}

TEST_F(TabDragTest, TitleBarMaskCoversTabsAndPassesTheRest)
{
    RTabBar empty(fWindow.get());
    empty.fInTitleBar = 1;
    empty.UpdateTitleMask();
    EXPECT_TRUE(empty.testAttribute(Qt::WA_TransparentForMouseEvents));

    fBar->fInTitleBar = 1;
    AddTabs(2);
    Show(400);
    QSignalSpy changed(fBar, &RTabBar::titleMaskChanged);
    fBar->UpdateTitleMask();
    EXPECT_FALSE(fBar->testAttribute(Qt::WA_TransparentForMouseEvents));
    QRegion expected(QRect(0, 0, fBar->tabRect(1).right() + 1, fBar->height()));
    for (QWidget* button : {static_cast<QWidget*>(fBar->ListButton()), static_cast<QWidget*>(fBar->ScrollLeftButton()),
                            static_cast<QWidget*>(fBar->ScrollRightButton())}) {
        if (button->isVisible())
            expected += button->geometry();
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(fBar->mask(), expected);
    EXPECT_GE(changed.count(), 1);

    int seen = int(changed.count());
    Press(fBar->tabRect(0).center());
    EXPECT_TRUE(fBar->mask().isEmpty());
    EXPECT_GT(changed.count(), seen);
    seen = int(changed.count());
    Release(fBar->tabRect(0).center());
    // Rebuilt only after a short wait.
    EXPECT_TRUE(fBar->mask().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !fBar->mask().isEmpty(); }));
    EXPECT_GT(changed.count(), seen);
    EXPECT_EQ(fBar->mask(), expected);
}

} // namespace
