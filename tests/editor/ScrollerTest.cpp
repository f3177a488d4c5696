// The middle-button scroller and the auto-scroll of a selection drag, ticked by the test.

#include "PaintProbe.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPoint>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

class Scroller : public PointedPaintView
{
protected:
    void SetUp() override { SetUpPointed(QPoint(0, 0)); }

    void Lines(int lines) { OpenHex(QByteArray(16 * lines, 'x')); }

    Rint64 ScrolledPixels() const
    {
        return fEditor->GetTopLine() * fEditor->GetRowHeight() + fEditor->GetTopPixelOffset();
    }

    void StartAt(QPoint anchor)
    {
        fEditor->SetScrollerAnchor(anchor);
        fEditor->SetScrollerOn(3);
    }

    void TearDown() override
    {
        // A failed drag must not leave QTest's button state pressed for the next test; a release without a
        // press changes nothing in the widget.
        QTest::mouseRelease(fEditor.get(), Qt::LeftButton);
        QTest::mouseRelease(fEditor.get(), Qt::MiddleButton);
        PointedPaintView::TearDown();
    }

    void Press(Qt::MouseButton button, QPoint at) { QTest::mousePress(fEditor.get(), button, Qt::NoModifier, at); }
    void Release(Qt::MouseButton button, QPoint at) { QTest::mouseRelease(fEditor.get(), button, Qt::NoModifier, at); }

    void WatchMiddleClicks()
    {
        QObject::connect(fEditor.get(), &REditZyq::OnMiddleClick, [this](const QPoint& at) { fClicks.push_back(at); });
    }

    std::vector<QPoint> fClicks;
};

struct SpeedCase
{
    int lines;
    int distance;
    int linear;
    int speed;
};

class ScrollerSpeed : public Scroller, public ::testing::WithParamInterface<SpeedCase>
{
};

TEST_P(ScrollerSpeed, PixelsPerTick)
{
    const SpeedCase& c = GetParam();
    Lines(c.lines);
    EXPECT_EQ(fEditor->CalculateScrollerVelocity(c.distance, c.linear), c.speed);
}

INSTANTIATE_TEST_SUITE_P(, ScrollerSpeed,
                         ::testing::Values(SpeedCase{1000, 100, 0, 20}, SpeedCase{1000, -149, 0, -29},
                                           SpeedCase{1000, 150, 0, 30}, SpeedCase{1000, -150, 0, -30},
                                           SpeedCase{1000, 200, 0, 35}, SpeedCase{1000, 400, 1, 80},
                                           SpeedCase{100000, 400, 0, 5000}, SpeedCase{100000, -400, 0, -5000}));

struct DragCase
{
    int lines;
    int distance;
    int rows;
};

class ScrollerDragSpeed : public Scroller, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ScrollerDragSpeed, RowsPerTick)
{
    const DragCase& c = GetParam();
    Lines(c.lines);
    EXPECT_EQ(fEditor->CalculateScrollVelocity(c.distance), c.rows);
}

INSTANTIATE_TEST_SUITE_P(, ScrollerDragSpeed,
                         ::testing::Values(DragCase{1000, 15, 1}, DragCase{1000, 16, 1}, DragCase{1000, 116, 50},
                                           DragCase{1000, 500, 50}, DragCase{39, 500, 1}));

TEST_F(Scroller, TicksScrollTowardThePointer)
{
    Lines(1000);
    StartAt(QPoint(400, 200));
    ASSERT_TRUE(fEditor->IsScrollerTimerActive());

    fPointed->fMouse = QPoint(403, 205);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 0) << "5 px is inside the dead zone";
    EXPECT_EQ(fEditor->GetScrollerActive(), 0);

    fPointed->fMouse = QPoint(400, 300);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 20);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 40);
    EXPECT_EQ(fEditor->GetScrollerActive(), 2);

    fPointed->fMouse = QPoint(400, 150);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 30);
    EXPECT_EQ(fEditor->GetScrollerActive(), 1);
}

TEST_F(Scroller, FarInALongDocumentMovesATwentiethPerTick)
{
    Lines(100000);
    StartAt(QPoint(400, 0));
    fPointed->fMouse = QPoint(400, 400);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 5000);
}

TEST_F(Scroller, PendingClickNeitherScrollsNorDraws)
{
    Lines(1000);
    fEditor->SetMiddleClickOption(1);
    const QPoint anchor(400, 200);
    const QImage before = Paint();
    StartAt(anchor);
    EXPECT_EQ(fEditor->GetScrollerPendingClick(), 1);
    fPointed->fMouse = QPoint(400, 300);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 0);
    EXPECT_EQ(Paint(), before);
}

TEST_F(Scroller, DiscAndAllowedArrowsArePainted)
{
    Lines(1000);
    const QPoint a(400, 200);
    const QImage before = Paint();
    StartAt(a); // up and down only
    const QImage image = Paint();
    const QColor arrow = Q(0x202020);
    EXPECT_NE(image.pixelColor(a + QPoint(7, 7)), before.pixelColor(a + QPoint(7, 7))) << "disc";
    EXPECT_EQ(image.pixelColor(a + QPoint(20, 0)), before.pixelColor(a + QPoint(20, 0))) << "outside the disc";
    EXPECT_EQ(image.pixelColor(a), arrow) << "centre dot";
    EXPECT_EQ(image.pixelColor(a + QPoint(0, -7)), arrow) << "up arrow";
    EXPECT_EQ(image.pixelColor(a + QPoint(0, 7)), arrow) << "down arrow";
    EXPECT_NE(image.pixelColor(a + QPoint(-8, 0)), arrow) << "no left arrow";
    EXPECT_NE(image.pixelColor(a + QPoint(8, 0)), arrow) << "no right arrow";
}

TEST_F(Scroller, AfterStoppingTheViewGlidesToARow)
{
    Lines(1000);
    const int h = fEditor->GetRowHeight();
    ASSERT_GT(h, 6);
    StartAt(QPoint(400, 200));
    fEditor->SetScrollerOn(0);
    fEditor->ScrollY(0, 0, h / 2 + 1, 0, 0);
    ASSERT_EQ(fEditor->GetTopPixelOffset(), h / 2 + 1);

    const Rint64 start = ScrolledPixels();
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), start + 3);
    for (int i = 0; i < 20 && fEditor->GetTopPixelOffset() != 0; ++i)
        fEditor->ScrollerTick();
    EXPECT_EQ(fEditor->GetTopLine(), 1);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 0);
    fEditor->ScrollerTick();
    EXPECT_FALSE(fEditor->IsScrollerTimerActive());
}

TEST_F(Scroller, DragBelowTheWidgetScrollsByDistance)
{
    Lines(1000);
    Rint64 line = 0;
    int subline = 0;
    fEditor->SetDragState(1, QPoint(100, fEditor->height() + 16), Qt::NoModifier);
    fEditor->DragScrollTick();
    fEditor->GetScrollYTarget(line, subline);
    EXPECT_EQ(line, 1);

    fEditor->SetDragState(1, QPoint(100, fEditor->height() + 116), Qt::NoModifier);
    fEditor->DragScrollTick();
    fEditor->GetScrollYTarget(line, subline);
    EXPECT_EQ(line, 51);

    fEditor->SetDragState(0, QPoint(100, fEditor->height() + 116), Qt::NoModifier);
    fEditor->DragScrollTick();
    fEditor->GetScrollYTarget(line, subline);
    EXPECT_EQ(line, 51) << "only a selection drag scrolls";
}

TEST_F(Scroller, MiddleClickWithPasteOptionPastesAndEnds)
{
    Lines(1000);
    fEditor->SetMiddleClickOption(1);
    WatchMiddleClicks();
    const QPoint a(400, 200);
    Press(Qt::MiddleButton, a);
    ASSERT_NE(fEditor->GetScrollerOn(), 0);
    EXPECT_EQ(fEditor->GetScrollerAnchor(), a);
    EXPECT_EQ(fEditor->GetScrollerPendingClick(), 1);
    fPointed->fMouse = QPoint(400, 300);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 0) << "no move event yet";

    Release(Qt::MiddleButton, a);
    EXPECT_EQ(fEditor->GetScrollerOn(), 0);
    EXPECT_EQ(fClicks, std::vector<QPoint>{fEditor->mapToGlobal(a)});
}

TEST_F(Scroller, MovedMiddlePressScrollsAndEndsOnRelease)
{
    Lines(1000);
    fEditor->SetMiddleClickOption(1);
    WatchMiddleClicks();
    const QPoint a(400, 200);
    const QImage before = Paint();
    Press(Qt::MiddleButton, a);
    QTest::mouseMove(fEditor.get(), QPoint(400, 204));
    EXPECT_EQ(fEditor->GetScrollerPendingClick(), 1) << "4 px is no move";
    EXPECT_EQ(Paint(), before);
    QTest::mouseMove(fEditor.get(), QPoint(400, 300));
    EXPECT_EQ(fEditor->GetScrollerPendingClick(), 0);
    EXPECT_EQ(Paint().pixelColor(a), Q(0x202020)) << "the marker shows once the press moved";
    fPointed->fMouse = QPoint(400, 300);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 20);

    Release(Qt::MiddleButton, QPoint(400, 300));
    EXPECT_EQ(fEditor->GetScrollerOn(), 0);
    EXPECT_TRUE(fClicks.empty()) << "a drag pastes nothing";
}

struct DirectionsCase
{
    const char* name;
    int lines;
    int bytesPerLine;
    int directions;
};

class ScrollerDirections : public Scroller, public ::testing::WithParamInterface<DirectionsCase>
{
};

TEST_P(ScrollerDirections, MiddlePressAllowsWhatTheViewCanScroll)
{
    const DirectionsCase& c = GetParam();
    OpenHex(QByteArray(c.lines * c.bytesPerLine, 'x'));
    fEditor->SetDataWidth(c.bytesPerLine);
    fEditor->ResizeControl();
    ASSERT_EQ(fEditor->GetScrollXMax() > 0, (c.directions & 12) != 0);
    const QPoint a(400, 200);
    const QImage before = Paint();
    Press(Qt::MiddleButton, a);
    EXPECT_EQ(fEditor->GetScrollerOn(), c.directions);
    if (c.directions) {
        // Arrows only for the allowed directions, in the arrow colour.
        const QImage image = Paint();
        const QPoint probes[] = {{0, -7}, {0, 7}, {-8, 0}, {8, 0}};
        for (int bit = 0; bit < 4; ++bit) {
            const bool drawn = image.pixelColor(a + probes[bit]) == Q(0x202020);
            EXPECT_EQ(drawn, (c.directions & (1 << bit)) != 0) << "direction bit " << (1 << bit);
        }
    } else {
        EXPECT_EQ(Paint(), before);
    }
    Release(Qt::MiddleButton, a);
}

INSTANTIATE_TEST_SUITE_P(, ScrollerDirections,
                         ::testing::Values(DirectionsCase{"Vertical", 1000, 16, 3},
                                           DirectionsCase{"Both", 1000, 96, 15},
                                           DirectionsCase{"Horizontal", 1, 96, 12}, DirectionsCase{"None", 1, 16, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scroller, WithoutPasteOptionAStillClickLeavesItRunning)
{
    Lines(1000);
    WatchMiddleClicks();
    const QPoint a(400, 200);
    fEditor->SetCursor(5, 0, 0, 0, 0, 0);
    QTest::mouseClick(fEditor.get(), Qt::MiddleButton, Qt::NoModifier, a);
    ASSERT_NE(fEditor->GetScrollerOn(), 0);
    EXPECT_TRUE(fClicks.empty());
    fPointed->fMouse = QPoint(400, 300);
    fEditor->ScrollerTick();
    EXPECT_EQ(ScrolledPixels(), 20) << "it scrolls without a button held";

    // The next click only ends it: the cursor stays.
    QTest::mouseClick(fEditor.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    EXPECT_EQ(fEditor->GetScrollerOn(), 0);
    EXPECT_EQ(fEditor->GetCursorPos(), 5);

    QTest::mouseClick(fEditor.get(), Qt::MiddleButton, Qt::NoModifier, a);
    ASSERT_NE(fEditor->GetScrollerOn(), 0);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(fEditor.get(), &out);
    EXPECT_EQ(fEditor->GetScrollerOn(), 0) << "focus loss ends it";
}

TEST_F(Scroller, DragTimerScrollsAndTheSelectionFollows)
{
    Lines(1000);
    {
        REditOptions options = fEditor->GetOptions();
        options.fAnimatedScrolling = 0;
        fEditor->SetOptions(options);
    }
    const int h = fEditor->GetRowHeight();
    const QPoint start(fEditor->GetAddressWidth() + int(fEditor->GetXPositions(0)[0]) + 2, h / 2);
    Press(Qt::LeftButton, start);
    ASSERT_NE(fEditor->GetDragScrollTimerId(), 0);
    const QPoint below(start.x(), fEditor->height() + 16);
    QTest::mouseMove(fEditor.get(), below);
    EXPECT_EQ(fEditor->GetTopLine(), 0) << "only the timer scrolls";
    const Rint64 end = fEditor->GetSelStart() + fEditor->GetSelSize();
    ASSERT_GT(end, 0);

    QTimerEvent tick(fEditor->GetDragScrollTimerId());
    QApplication::sendEvent(fEditor.get(), &tick);
    EXPECT_EQ(fEditor->GetTopLine(), 1);
    EXPECT_EQ(fEditor->GetSelStart(), 0);
    EXPECT_EQ(fEditor->GetSelStart() + fEditor->GetSelSize(), end + 16) << "the synthetic move extends it";

    QTest::mouseMove(fEditor.get(), QPoint(start.x(), fEditor->height() + 116));
    EXPECT_EQ(fEditor->GetTopLine(), 1);
    QApplication::sendEvent(fEditor.get(), &tick);
    EXPECT_EQ(fEditor->GetTopLine(), 51);

    Release(Qt::LeftButton, below);
    EXPECT_EQ(fEditor->GetDragScrollTimerId(), 0) << "the release stops the drag timer";
}

} // namespace
