#include "EditorViewFixture.h"

#include <QWheelEvent>
#include <atomic>
#include <thread>
#include <vector>

namespace {

class Scrolling : public EditorView
{
protected:
    void Wheel(QPoint angle, QPoint pixels = QPoint())
    {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        fEditor->WheelEvent(&event);
    }

    // A clock the test moves by hand.
    void UseManualClock()
    {
        fEditor->SetAnimationClock([this] { return fNow; });
    }

    Ruint64 fNow = 1000;
};

TEST_F(Scrolling, SetScrollYClampsToTheDocument)
{
    OpenText("line\nbbbbbbbb cccccccc dddddddd\n", 10);
    const int rows = fIndex->GetSubLineCount(2 - 1);
    ASSERT_EQ(rows, 3);
    fEditor->SetScrollY(50, 0, 0, 7, 0);
    EXPECT_EQ(fEditor->GetTopLine(), 2);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 0);
    fEditor->SetScrollY(1, 0, 0, 0, 0);
    fEditor->SetScrollY(-3, 2, 0, 5, 0);
    EXPECT_EQ(fEditor->GetTopLine(), 0);
    EXPECT_EQ(fEditor->GetTopSubLine(), 0);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 0);
}

TEST_F(Scrolling, PastTheEndShowsTheLastSubline)
{
    OpenText("a\nb\nbbbbbbbb cccccccc dddddddd", 10);
    ASSERT_EQ(fIndex->GetSubLineCount(2), 3);
    fEditor->SetScrollY(9, 0, 0, 0, 0);
    EXPECT_EQ(fEditor->GetTopLine(), 2);
    EXPECT_EQ(fEditor->GetTopSubLine(), 2);
}

TEST_F(Scrolling, PixelsCarryIntoRows)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->SetScrollY(5, 0, 0, 0, 0);
    const int h = fEditor->GetRowHeight();
    fEditor->ScrollY(0, 0, -h, 0, 0);
    EXPECT_EQ(fEditor->GetTopLine(), 4);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 0);
    fEditor->ScrollY(1, 0, h + 3, 0, 0);
    EXPECT_EQ(fEditor->GetTopLine(), 6);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 3);
}

TEST_F(Scrolling, WheelNotchesAndTouchpadDeltas)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    {
        REditOptions options = fEditor->GetOptions();
        options.fAnimatedScrolling = 0;
        fEditor->SetOptions(options);
    }
    fEditor->SetScrollY(100, 0, 0, 0, 0);
    Wheel(QPoint(0, -120));
    Wheel(QPoint(0, -120));
    EXPECT_EQ(fEditor->GetTopLine(), 104);

    const QPoint touch(0, 1);
    Wheel(QPoint(0, 30), touch);
    EXPECT_EQ(fEditor->GetTopLine(), 104);
    Wheel(QPoint(0, 30), touch);
    EXPECT_EQ(fEditor->GetTopLine(), 103);
    Wheel(QPoint(0, 30), touch);
    Wheel(QPoint(0, -30), touch);
    EXPECT_EQ(fEditor->GetWheelRemainder(), 0) << "a reversal drops the remainder";
    Wheel(QPoint(0, -30), touch);
    Wheel(QPoint(0, -30), touch);
    EXPECT_EQ(fEditor->GetTopLine(), 104);

    fEditor->SetSkipNextWheel(1);
    Wheel(QPoint(0, -120));
    EXPECT_EQ(fEditor->GetTopLine(), 104) << "swallowed after a click";
}

TEST_F(Scrolling, HorizontalWheelAndOffsets)
{
    fEditor->resize(300, 400);
    OpenHex(QByteArray(1000, 'x'));
    fEditor->ResizeControl();
    ASSERT_GT(fEditor->GetScrollXMax(), 15);
    std::vector<std::pair<Rint64, Rint64>> syncs;
    QObject::connect(fEditor.get(), &REditZyq::OnSynchronize,
                     [&](Rint64 dx, Rint64 dy, int) { syncs.emplace_back(dx, dy); });
    Wheel(QPoint(-120, 0));
    EXPECT_EQ(fEditor->GetScrollX(), 15);
    ASSERT_EQ(int(syncs.size()), 1);
    EXPECT_EQ(syncs[0].first, 15);
    fEditor->SetScrollX(1 << 20);
    EXPECT_EQ(fEditor->GetScrollX(), fEditor->GetScrollXMax());
    fEditor->ScrollX(-(1 << 21));
    EXPECT_EQ(fEditor->GetScrollX(), 0);
}

TEST_F(Scrolling, AnimationLengthAndEasing)
{
    fEditor->resize(800, 20 * fEditor->GetRowHeight() + 1);
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->ResizeControl();
    ASSERT_EQ(fEditor->GetNumRows(), 20);
    UseManualClock();

    fEditor->AnimatedScrollY(60, 0, 0, 0);
    EXPECT_DOUBLE_EQ(fEditor->GetAnimationDuration(), 0.2);
    fEditor->SetScrollY(60, 0, 0, 0, 0);
    fEditor->AnimatedScrollY(62, 0, 0, 0);
    EXPECT_DOUBLE_EQ(fEditor->GetAnimationDuration(), 0.05);
    fNow += 25;
    EXPECT_EQ(fEditor->UpdatedAnimatedScrolling(), 0);
    EXPECT_EQ(fEditor->GetTopLine(), 61) << "half way, linear";
    fNow += 30;
    EXPECT_EQ(fEditor->UpdatedAnimatedScrolling(), 1);
    EXPECT_EQ(fEditor->GetTopLine(), 62);
    EXPECT_FALSE(fEditor->IsAnimating());

    // Exactly two pages: a far jump that eases out.
    fEditor->AnimatedScrollY(102, 0, 0, 0);
    ASSERT_EQ(fEditor->GetFarJump(), 1);
    fNow += 100;
    fEditor->UpdatedAnimatedScrolling();
    EXPECT_EQ(fEditor->GetTopLine(), 102 - 10) << "a quarter of the way left at half the time";
    fNow += 200;
    EXPECT_EQ(fEditor->UpdatedAnimatedScrolling(), 1);
    EXPECT_EQ(fEditor->GetTopLine(), 102);
    EXPECT_EQ(fEditor->GetTopPixelOffset(), 0);
}

TEST_F(Scrolling, WheelDuringAnAnimationAddsToItsTarget)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    UseManualClock();
    Wheel(QPoint(0, -120));
    Wheel(QPoint(0, -120));
    ASSERT_TRUE(fEditor->IsAnimating());
    Rint64 line = 0;
    int subline = 0;
    fEditor->GetScrollYTarget(line, subline);
    EXPECT_EQ(line, 4);
    fNow += 1000;
    fEditor->UpdatedAnimatedScrolling();
    EXPECT_EQ(fEditor->GetTopLine(), 4);
}

TEST_F(Scrolling, CursorIsKeptInView)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    {
        REditOptions options = fEditor->GetOptions();
        options.fAnimatedScrolling = 0;
        fEditor->SetOptions(options);
    }
    const Rint64 rows = fEditor->GetNumRows();
    fEditor->SetCursor(16 * 500, 0, 0, 0, 1, 1);
    EXPECT_FALSE(fEditor->IsAnimating());
    EXPECT_EQ(fEditor->GetTopLine(), 500 - rows + 1) << "the cursor row becomes the last row";
    fEditor->SetCursor(16 * 100, 0, 0, 0, 1, 1);
    EXPECT_EQ(fEditor->GetTopLine(), 100);
    fEditor->SetCursor(16 * 300, 0, 0, 0, 4, 1);
    EXPECT_EQ(fEditor->GetTopLine(), 300 - rows / 2);
    const Rint64 top = fEditor->GetTopLine();
    fEditor->SetCursor(16 * 301, 0, 0, 0, 3, 1);
    EXPECT_EQ(fEditor->GetTopLine(), top) << "already visible";
}

TEST_F(Scrolling, LongestLineOnlyGrows)
{
    OpenText("short\n");
    fEditor->CheckLongestLine(500);
    const Rint64 max = fEditor->GetScrollXMax();
    EXPECT_EQ(fEditor->CheckLongestLine(400), 0);
    EXPECT_EQ(fEditor->GetLongestLineWidth(), 500);
    EXPECT_EQ(fEditor->GetScrollXMax(), max);
    EXPECT_EQ(fEditor->CheckLongestLine(5000), 1);
    EXPECT_GT(fEditor->GetScrollXMax(), max);
    fIndex->SetWrapWidth(200);
    fIndex->SetWordWrap(1);
    EXPECT_EQ(fEditor->CheckLongestLine(6000), 1);
    EXPECT_EQ(fEditor->GetScrollXMax(), 0);
}

TEST_F(Scrolling, NotificationsAndEcho)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    int scrolls = 0;
    std::vector<std::pair<Rint64, Rint64>> syncs;
    QObject::connect(fEditor.get(), &REditZyq::OnScroll, [&] { ++scrolls; });
    QObject::connect(fEditor.get(), &REditZyq::OnSynchronize,
                     [&](Rint64 dx, Rint64 dy, int) { syncs.emplace_back(dx, dy); });
    fEditor->SetScrollY(3, 0, 0, 0, 0);
    EXPECT_EQ(scrolls, 1);
    ASSERT_EQ(int(syncs.size()), 1);
    EXPECT_EQ(syncs[0].second, 3);
    fEditor->SetScrollY(3, 0, 0, 0, 0);
    EXPECT_EQ(scrolls, 1) << "no change, no signal";
    fEditor->SetScrollY(500, 0, 0, 0, 0);
    EXPECT_EQ(syncs[1].second, 497) << "a far move reports the line difference";
    fEditor->SetScrollY(501, 0, 0, 0, 1);
    EXPECT_EQ(int(syncs.size()), 2) << "suppressed";

    // A scroll bar answering OnScroll calls back; the flag stops the echo.
    QObject::connect(fEditor.get(), &REditZyq::OnScroll, fEditor.get(), [this] { fEditor->SetScrollY(7, 0, 0, 0, 0); });
    fEditor->SetScrollY(600, 0, 0, 0, 0);
    EXPECT_EQ(fEditor->GetTopLine(), 600);
}

TEST_F(Scrolling, VisibleRangeAndRectangleRows)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->SetScrollY(10, 0, 0, 0, 0);
    Rint64 start = 0, size = 0;
    fEditor->CalculateVisibleRange(start, size);
    EXPECT_EQ(start, 160);
    EXPECT_EQ(size, (fEditor->GetNumRows() + 2) * 16);
    Rint64 published = 0, publishedSize = 0;
    fEditor->GetPublishedVisibleRange(published, publishedSize);
    EXPECT_EQ(published, start);
    EXPECT_EQ(publishedSize, size);
    int first = 0, end = 0;
    const int h = fEditor->GetRowHeight();
    fEditor->CalculateRowsForRectangle(QRect(0, h + 1, 10, h), first, end);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(end, 3);
}

TEST_F(Scrolling, AvoidMovesTheCursorFromUnderARectangle)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->SetScrollY(100, 0, 0, 0, 0);
    fEditor->SetCursor(16 * 102, 0, 0, 0, 0, 1);
    int x = 0, y = 0;
    ASSERT_EQ(fEditor->PosToPoint(16 * 102, 0, 0, x, y), 1);
    const QPoint g = fEditor->mapToGlobal(QPoint(0, 0));
    fEditor->ScrollToAvoid(g.x(), g.y(), 400, y + fEditor->GetRowHeight());
    EXPECT_LT(fEditor->GetTopLine(), 100);
    ASSERT_EQ(fEditor->PosToPoint(16 * 102, 0, 0, x, y), 1);
    EXPECT_GT(y, fEditor->GetRowHeight() * 2);
}

TEST_F(Scrolling, LongFilesJumpWithoutCountingRows)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "aaaa bbbb cccc dddd\n";
    OpenText(text, 10);
    ASSERT_EQ(fIndex->GetSubLineCount(0), 2);
    const Rint64 before = fIndex->GetSubLineCalculations();
    fEditor->ScrollY(1000, 0, 0, 0, 0);
    // The estimate: half the approximate bytes of 1000 rows, not the exact 500 lines.
    Rint64 line = -1;
    int subline = -1;
    fIndex->GetSubLineNumber(1000 * fEditor->GetApproxBytesPerWrapRow() / 2, &line, &subline);
    EXPECT_EQ(fEditor->GetTopLine(), line);
    EXPECT_NE(fEditor->GetTopLine(), 500);
    EXPECT_LT(fIndex->GetSubLineCalculations() - before, 8 * fEditor->GetNumRows());

    fEditor->ScrollY(-3, 0, 0, 0, 0);
    EXPECT_EQ(fEditor->GetTopLine(), line - 2) << "short moves walk the rows";
    EXPECT_EQ(fEditor->GetTopSubLine(), 1 - subline);
}

// A stand-in for the highlight worker: reads only the published range while the main thread scrolls and edits.
TEST_F(Scrolling, WorkerReadsAConsistentVisibleRange)
{
    OpenHex(QByteArray(16 * 4000, 'x'));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, reads{0};
    std::thread worker([&] {
        while (!stop) {
            Rint64 start = 0, size = 0;
            fEditor->GetPublishedVisibleRange(start, size);
            if (start < 0 || size < 0 || start % 16 != 0 || start + size > 16 * 4000)
                ++bad;
            ++reads;
        }
    });
    for (int i = 0; i < 300; ++i) {
        fEditor->SetScrollY(i * 7 % 3900, 0, 0, 0, 0);
        fEditor->SetDataSize(16 * (3000 + i % 1000), 0);
    }
    while (reads < 100)
        std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
