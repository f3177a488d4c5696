#include "EditorViewFixture.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class RowLayout : public EditorView
{
};

TEST_F(RowLayout, HexRowsFollowTheTopLine)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->SetScrollY(10, 0, 1, 0, 1);
    ASSERT_EQ(fEditor->GetTopLine(), 10);
    const Rint64 rows = fEditor->GetNumRows();

    long long row = 0;
    EXPECT_FALSE(fEditor->LineToRow(9, 0, row));
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(fEditor->LineToRow(10 + rows, 0, row));
    EXPECT_EQ(row, rows);
    EXPECT_FALSE(fEditor->LineToRow(11 + rows, 0, row));

    long long line = 0;
    int subline = 5;
    fEditor->RowToLine(-3, line, subline);
    EXPECT_EQ(line, 7);
    EXPECT_EQ(subline, 0);

    fEditor->PosToLineSubline(35, line, subline);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(subline, -1);
    EXPECT_EQ(fEditor->PosToLine(35), 2);
    EXPECT_EQ(fEditor->CalculateRowDistance(12, 0, 3, 0, 1), -9) << "hex distances are exact";
}

// Line 0 "aaa", line 1 wraps into three rows of 10 columns, then two short lines.
class RowLayoutWrapped : public RowLayout
{
protected:
    void SetUp() override
    {
        RowLayout::SetUp();
        OpenText("aaa\nbbbbbbbb cccccccc dddddddd\ne\nf", 10);
        ASSERT_EQ(fIndex->GetSubLineCount(1), 3);
    }
};

TEST_F(RowLayoutWrapped, TablesListEverySubline)
{
    struct
    {
        int row;
        long long line;
        int subline;
    } const rows[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 0}, {5, 3, 0}, {6, 4, 0}};
    for (const auto& r : rows) {
        long long line = -9;
        int subline = -9;
        fEditor->RowToLine(r.row, line, subline);
        EXPECT_EQ(line, r.line) << "row " << r.row;
        EXPECT_EQ(subline, r.subline) << "row " << r.row;
        long long back = -9;
        EXPECT_TRUE(fEditor->LineToRow(r.line, r.subline, back));
        EXPECT_EQ(back, r.row);
    }
    long long row = 0;
    EXPECT_FALSE(fEditor->LineToRow(1, 5, row)) << "a sub-line the line does not have";
}

TEST_F(RowLayoutWrapped, DistancesAndOffsetsWalkSublines)
{
    EXPECT_EQ(fEditor->CalculateRowDistance(1, 2, 2, 0, 100), 1);
    EXPECT_EQ(fEditor->CalculateRowDistance(0, 0, 3, 0, 100), 5);
    EXPECT_EQ(fEditor->CalculateRowDistance(3, 0, 0, 0, 100), -5);
    EXPECT_EQ(fEditor->CalculateRowDistance(0, 0, 3, 0, 2), 4) << "stops once the limit is reached";
    EXPECT_EQ(fEditor->CalculateRowDistance(0, 0, 3, 0, 0), 0);

    long long line = 0;
    int subline = 0;
    EXPECT_EQ(fEditor->CalculateLineOffset(1, 1, 2, line, subline), 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(subline, 0);
    // From the last row: one step reaches the line past the last, four are left.
    EXPECT_EQ(fEditor->CalculateLineOffset(5, 3, 0, line, subline), 4);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(subline, 0);
    EXPECT_EQ(fEditor->CalculateLineOffset(-5, 1, 2, line, subline), -2);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(subline, 0);
    EXPECT_EQ(fEditor->CalculateLineOffset(-2, 2, 0, line, subline), 0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(subline, 1);
}

TEST_F(RowLayout, OffsetUpFromAThirdSublineStopsAtTheTop)
{
    OpenText("bbbbbbbb cccccccc dddddddd\ne\n", 10);
    long long line = 0;
    int subline = 0;
    EXPECT_EQ(fEditor->CalculateLineOffset(-5, 0, 2, line, subline), -3);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(subline, 0);
}

TEST_F(RowLayoutWrapped, RowsFarOutsideTheWidgetHaveNoLine)
{
    const int rows = int(fEditor->GetNumRows());
    long long line = 0;
    int subline = 0;
    fEditor->RowToLine(2 * rows + 1, line, subline);
    EXPECT_EQ(line, -1);
    fEditor->RowToLine(-rows - 1, line, subline);
    EXPECT_EQ(line, -1);
}

TEST_F(RowLayout, PixelsAndRows)
{
    const int h = fEditor->GetRowHeight();
    EXPECT_EQ(fEditor->PixelToRow(-(h - 1)), 0) << "less than one row above the top";
    EXPECT_EQ(fEditor->PixelToRow(h), 1);
    EXPECT_EQ(fEditor->RowToPixel(3), 3 * h);
}

TEST_F(RowLayout, InvalidatingEmptyOrHiddenRangesSchedulesNothing)
{
    OpenHex(QByteArray(16 * 1000, 'x'));
    fEditor->show();
    QCoreApplication::processEvents();
    fEditor->SetScrollY(100, 0, 1, 0, 1);
    QCoreApplication::processEvents();
    int paints = 0;
    struct Counter : QObject
    {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    fEditor->installEventFilter(&counter);
    fEditor->InvalidateRange(1600, 1600);
    fEditor->InvalidateRange(0, 16 * 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    fEditor->InvalidateRange(16 * 101, 16 * 102);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 1);
    fEditor->removeEventFilter(&counter);
}

} // namespace
