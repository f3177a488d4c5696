// The caret: its rectangle near the edges of the view, the fade cycle on an injected clock, how it is drawn, and
// the cached rows that a caret-only repaint copies.

#include "PaintProbe.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

class CaretView : public PaintView
{
protected:
    void SetUp() override
    {
        PaintView::SetUp();
        OpenHex(QByteArray(64 * 1024, 'x'));
        fEditor->SetCaretClock([this] { return fNow; });
        fEditor->SetFocusOverride(1);
        fEditor->SetCursorFlashTime(1000);
        fEditor->SetActive(1);
    }

    Ruint64 fNow = 0;
};

TEST_F(CaretView, RectangleJustOutsideTheRowsOnly)
{
    const Rint64 bpl = fEditor->GetDataWidth();
    const Rint64 rows = fEditor->GetNumRows();
    QRect rect;
    fEditor->SetCursor((rows + 1) * bpl, 0, 0, 0, 0, 1);
    EXPECT_TRUE(fEditor->GetCursorRect(rect)) << "one row below the last visible row";
    EXPECT_EQ(rect.top(), fEditor->RowToPixel(int(rows)) + fEditor->GetRowHeight());
    fEditor->SetCursor((rows + 2) * bpl, 0, 0, 0, 0, 1);
    EXPECT_FALSE(fEditor->GetCursorRect(rect)) << "two rows below";

    fEditor->SetCursor(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(fEditor->GetCursorRect(rect));
    EXPECT_EQ(rect.left(), fEditor->GetAddressWidth() + int(fEditor->GetCursorX()));
    EXPECT_EQ(rect.width(), 2) << "default style: two pixels";

    // Scrolled so that the caret lies left of the data area.
    fEditor->resize(300, 400);
    fEditor->ResizeControl();
    fEditor->SetScrollX(40);
    ASSERT_EQ(fEditor->GetScrollX(), 40);
    EXPECT_FALSE(fEditor->GetCursorRect(rect));
    fEditor->SetCursor(3, 0, 0, 0, 0, 1);
    EXPECT_TRUE(fEditor->GetCursorRect(rect));
}

TEST_F(CaretView, FadeCycleOfOneSecond)
{
    fEditor->SetCursorStyle(1);
    fEditor->ShowCursor();
    EXPECT_TRUE(fEditor->IsCaretTimerActive());
    struct Step
    {
        Ruint64 at;
        double level;
    };
    const Step steps[] = {{100, 1.0}, {399, 1.0}, {450, 0.5},  {500, 0.0}, {899, 0.0},
                          {950, 0.5}, {999, 1.0}, {1001, 1.0}, {1300, 1.0}};
    for (const Step& step : steps) {
        fNow = step.at;
        fEditor->AnimateCursor();
        EXPECT_NEAR(fEditor->GetFadeLevel(), step.level, 0.02) << "at " << step.at << " ms";
    }
}

TEST_F(CaretView, BlinkTogglesAndFlashTimeZeroStaysSolid)
{
    fEditor->SetCursorStyle(0);
    fEditor->ShowCursor();
    EXPECT_TRUE(fEditor->IsCaretTimerActive());
    fEditor->AnimateCursor();
    EXPECT_EQ(fEditor->GetFadeLevel(), 0.0);
    fEditor->AnimateCursor();
    EXPECT_EQ(fEditor->GetFadeLevel(), 1.0);

    fEditor->SetCursorFlashTime(0);
    fEditor->ShowCursor();
    EXPECT_FALSE(fEditor->IsCaretTimerActive());
    EXPECT_EQ(fEditor->GetFadeLevel(), 1.0);
    fEditor->HideCursor();
    EXPECT_TRUE(fEditor->IsCaretStopped());
}

TEST_F(CaretView, TimerBlinksAndMovesShowTheCaretAgain)
{
    fEditor->SetCursorStyle(0);
    fEditor->SetCursorFlashTime(60);
    fEditor->ShowCursor();
    QElapsedTimer clock;
    clock.start();
    while (fEditor->GetFadeLevel() == 1.0 && clock.elapsed() < 5000)
        TurnEvents(10);
    EXPECT_EQ(fEditor->GetFadeLevel(), 0.0) << "the blink timer toggled the caret";
    fEditor->SetCursor(fEditor->GetCursorPos() + 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(fEditor->GetFadeLevel(), 1.0) << "a move shows the caret fully";
    fEditor->SetActive(0);
    EXPECT_TRUE(fEditor->IsCaretStopped());
    EXPECT_FALSE(fEditor->IsCaretTimerActive());
}

TEST_F(CaretView, DrawnColoursByStyleAndFocus)
{
    fEditor->SetHighlightLine(false);
    fEditor->SetCaretColor(0x0000FF);
    fEditor->SetCursor(1, 0, 0, 0, 0, 1);
    QRect rect;
    ASSERT_TRUE(fEditor->GetCursorRect(rect));
    const QColor row = Q(0xFDF5F5);
    const int y = rect.top() + 1;
    QImage image = Paint();
    EXPECT_EQ(image.pixelColor(rect.left(), y), Q(0x0000FF));
    // The second pixel at half alpha.
    EXPECT_NEAR(image.pixelColor(rect.left() + 1, y).green(), (row.green() * 127) / 255, 2);

    fEditor->SetCursorWidth(5);
    ASSERT_TRUE(fEditor->GetCursorRect(rect));
    EXPECT_GE(rect.width(), 6);
    EXPECT_FALSE(fEditor->IsCursorRect(rect)) << "a block is never cached";
    image = Paint();
    EXPECT_NEAR(image.pixelColor(rect.left() + 1, rect.top()).green(), (row.green() * 128) / 255, 2)
        << "block at half alpha";

    fEditor->SetCursorWidth(0);
    fEditor->SetFocusOverride(0);
    fEditor->SetInactiveCaretColor(0x00FF00);
    fEditor->SetShadowCursor(false);
    ASSERT_TRUE(fEditor->GetCursorRect(rect));
    EXPECT_EQ(Paint().pixelColor(rect.left(), y), row) << "no focus, no shadow caret";
    fEditor->SetShadowCursor(true);
    EXPECT_EQ(Paint().pixelColor(rect.left(), y), Q(0x00FF00));
    fEditor->ShowShadowCursor(0);
    EXPECT_EQ(Paint().pixelColor(rect.left(), y), row) << "suppressed by the document";
}

TEST_F(CaretView, BlinksPaintTheRowOnceThenCopyTheCache)
{
    fEditor->SetCursorStyle(0);
    fEditor->SetCursor(40, 0, 0, 0, 0, 1);
    QImage image = Paint();
    QRect rect;
    ASSERT_TRUE(fEditor->GetCursorRect(rect));
    ASSERT_TRUE(fEditor->IsCursorRect(rect));
    const int rowsBefore = fEditor->GetRowPaintCount();
    const int copiesBefore = fEditor->GetCursorCacheCopyCount();
    const int ticks = 6;
    for (int i = 0; i < ticks; ++i) {
        fEditor->AnimateCursor();
        fEditor->render(&image, rect.topLeft(), QRegion(rect));
    }
    EXPECT_EQ(fEditor->GetRowPaintCount() - rowsBefore, 1);
    EXPECT_EQ(fEditor->GetCursorCacheCopyCount() - copiesBefore, ticks - 1);
    // Any other paint drops the cache.
    Paint();
    EXPECT_FALSE(fEditor->HasCursorCache());
}
