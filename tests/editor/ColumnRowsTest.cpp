// Column selections row by row: hex blocks, text rows with tabs and short lines, the insertion point.

#include "EditorViewFixture.h"
#include "RColor.h"

#include <QColor>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<qint64, int>>;

struct HexBlockCase
{
    const char* name;
    int dataSize;
    qint64 selStart;
    qint64 selSize;
    int firstOp;
    int nextOp;
    Rows rows;
};

class ColumnRowsHex : public EditorView, public ::testing::WithParamInterface<HexBlockCase>
{
};

TEST_P(ColumnRowsHex, VisitsEachRowOfTheBlock)
{
    const HexBlockCase& c = GetParam();
    OpenHex(QByteArray(c.dataSize, '\x01'));
    ASSERT_EQ(fEditor->GetDataWidth(), 16);
    fEditor->SetSelection(c.selStart, c.selSize, 0, 1, 2.0, 5.0); // left 2, width 3
    ASSERT_EQ(fEditor->GetColumnLeft(), 2.0);
    ASSERT_EQ(fEditor->GetColumnWidth(), 3.0);

    RColumnIterator it;
    Rows got;
    qint64 pos = -1;
    int len = -1;
    for (int op = c.firstOp; fEditor->IterateColumnSelectionBytes(op, &it, &pos, &len) && got.size() < 10;
         op = c.nextOp)
        got.emplace_back(pos, len);
    EXPECT_EQ(got, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    , ColumnRowsHex,
    ::testing::Values(HexBlockCase{"TopDown", 256, 0x12, 0x23, 10, 12, {{0x12, 3}, {0x22, 3}, {0x32, 3}}},
                      HexBlockCase{"BottomUp", 256, 0x12, 0x23, 11, 13, {{0x32, 3}, {0x22, 3}, {0x12, 3}}},
                      HexBlockCase{"StartPastTheBlockInItsRow", 256, 0x15, 0x20, 10, 12, {{0x22, 3}, {0x32, 3}}},
                      HexBlockCase{
                          "EndBeforeTheBlockInItsRow", 256, 0x12, 0x30, 10, 12, {{0x12, 3}, {0x22, 3}, {0x32, 3}}},
                      // The last row stops at the data end instead of naming bytes that do not exist.
                      HexBlockCase{"ClippedAtTheDataEnd", 0x33, 0x12, 0x21, 10, 12, {{0x12, 3}, {0x22, 3}, {0x32, 1}}},
                      HexBlockCase{"ClippedBottomUp", 0x33, 0x12, 0x21, 11, 13, {{0x32, 1}, {0x22, 3}, {0x12, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

class ColumnRowsText : public EditorView
{
protected:
    void SetUp() override
    {
        EditorView::SetUp();
        OpenText("x\n");
        fEditor->SetTabSize(4);
        cw = fEditor->GetCharWidth();
        margin = fEditor->GetTextLeftMargin();
    }

    // The block's bytes in one row of text, bounds in columns.
    void Compute(const QByteArray& row, int linefeedWidth, double leftColumns, double widthColumns,
                 double widthAdjust = 0.0)
    {
        it = RColumnIterator{};
        it.padBefore = 99; // must be cleared
        fEditor->ComputeColumnSelectionBytes(0, int(row.size()), reinterpret_cast<const uchar*>(row.constData()),
                                             margin + leftColumns * cw, widthColumns * cw + widthAdjust, linefeedWidth,
                                             &start, &length, &it, nullptr, 0);
    }

    double cw = 0.0;
    double margin = 0.0;
    int start = -1;
    int length = -1;
    RColumnIterator it;
};

TEST_F(ColumnRowsText, RowEndingLeftOfTheBlockPadsBefore)
{
    Compute("ab\n", 1, 5, 3);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(it.padBefore, 3);
    EXPECT_EQ(it.leftTabInside, 0);

    Compute("\n", 1, 2, 3);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(it.padBefore, 2) << "an empty row";
}

TEST_F(ColumnRowsText, PlainCharactersInsideTheBlock)
{
    Compute("abcdef\n", 1, 1, 3);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(it.padBefore, 0);

    Compute("abcdef\n", 1, 4, 5);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 2) << "the row ends inside the block";
}

TEST_F(ColumnRowsText, RightEdgeHasOnePixelOfTolerance)
{
    Compute("abcdef", 0, 1, 2, -0.8);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 2) << "c ends less than a pixel past the edge";

    Compute("abcdef", 0, 1, 2, -1.5);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 1) << "c ends more than a pixel past the edge";
}

TEST_F(ColumnRowsText, TabStraddlingTheLeftEdgeIsNotSelected)
{
    // The tab runs from column 1 to 4; the block is columns 2..5.
    Compute("a\tbcdef", 0, 2, 3);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(it.leftTabInside, 2);
    EXPECT_EQ(it.leftTabWidth, 3);
    EXPECT_EQ(it.rightTabInside, 0);
}

TEST_F(ColumnRowsText, TabStraddlingTheRightEdgeIsNotSelected)
{
    // The tab runs from column 2 to 4; the block is columns 1..3.
    Compute("ab\tc", 0, 1, 2);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(it.rightTabWidth, 2);
    EXPECT_EQ(it.rightTabInside, 1);
}

TEST_F(ColumnRowsText, TabSpanningTheWholeBlock)
{
    // The tab runs from column 0 to 4; the block is columns 1..3.
    Compute("\tb", 0, 1, 2);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(it.leftTabInside, 2);
    EXPECT_EQ(it.leftTabLead, 1);
    EXPECT_EQ(it.leftTabWidth, 4);
}

class ColumnRowsDocument : public EditorView
{
protected:
    void SetUp() override
    {
        EditorView::SetUp();
        // Rows start at 0, 7 and 10.
        OpenText("abcdef\nab\n\tbcdef\n");
        fEditor->SetTabSize(4);
        cw = fEditor->GetCharWidth();
        margin = fEditor->GetTextLeftMargin();
    }

    double cw = 0.0;
    double margin = 0.0;
};

TEST_F(ColumnRowsDocument, IteratesTextRowsBothWays)
{
    const double x1 = margin + 3 * cw, x2 = margin + 5 * cw;
    fEditor->SetSelection(3, 12, 0, 2, x1, x2);
    ASSERT_TRUE(fEditor->HasColumnSelection());

    RColumnIterator it;
    qint64 pos = -1;
    int len = -1;
    Rows down;
    std::vector<int> padBefore, leftTabInside;
    for (int op = 10; fEditor->IterateColumnSelectionBytes(op, &it, &pos, &len) && down.size() < 10; op = 12) {
        down.emplace_back(pos, len);
        padBefore.push_back(it.padBefore);
        leftTabInside.push_back(it.leftTabInside);
    }
    EXPECT_EQ(down, (Rows{{3, 2}, {9, 0}, {11, 1}}));
    EXPECT_EQ(padBefore, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(leftTabInside, (std::vector<int>{0, 0, 1}));

    Rows up;
    for (int op = 11; fEditor->IterateColumnSelectionBytes(op, &it, &pos, &len) && up.size() < 10; op = 13)
        up.emplace_back(pos, len);
    EXPECT_EQ(up, (Rows{{11, 1}, {9, 0}, {3, 2}}));
}

TEST_F(ColumnRowsDocument, InsertionPointInAShortRowIsItsEnd)
{
    RColumnIterator it;
    const QByteArray text = "XY";
    const qint64 at = fEditor->CalculateColumnInsertionPoint(
        1, 0, margin + 4 * cw, 2 * cw, reinterpret_cast<const uchar*>(text.constData()), int(text.size()), &it);
    EXPECT_EQ(at, 9);
    EXPECT_EQ(it.padBefore, 2);

    const qint64 inside = fEditor->CalculateColumnInsertionPoint(
        0, 0, margin + 2 * cw, 3 * cw, reinterpret_cast<const uchar*>(text.constData()), int(text.size()), &it);
    EXPECT_EQ(inside, 2);
    EXPECT_EQ(it.padAfter, 1) << "two inserted characters in a block three wide";
}

TEST_F(ColumnRowsDocument, SelectionColouringCoversOnlyTheRowsPartOfTheBlock)
{
    fEditor->SetSelection(3, 12, 0, 2, margin + 3 * cw, margin + 5 * cw);
    struct Row
    {
        qint64 pos;
        QByteArray bytes;
        std::vector<bool> selected;
    };
    const Row rows[] = {
        {0, "abcdef\n", {0, 0, 0, 1, 1, 0, 0}}, {7, "ab\n", {0, 0, 0}}, {10, "\tbcdef\n", {0, 1, 0, 0, 0, 0, 0}}};
    const RColor plain = R_MakeRColor(QColor(1, 2, 3));
    for (const Row& row : rows) {
        const int n = int(row.bytes.size());
        std::vector<RColor> fore(size_t(n), plain), back(size_t(n), plain);
        fEditor->ApplySelectionColoring(row.pos, n, reinterpret_cast<const uchar*>(row.bytes.constData()), 1,
                                        fore.data(), back.data());
        std::vector<bool> got;
        for (int i = 0; i < n; ++i)
            got.push_back(back[size_t(i)] != plain);
        EXPECT_EQ(got, row.selected) << "row at " << row.pos;
    }
}

} // namespace
