// The editor's geometry on its own: rows, cells and points built from numbers and a line index, no widget.

#include "RowLayoutFixture.h"

#include <cmath>

namespace {

TEST_F(RowLayout, HexRowsFollowTheTopLine)
{
    Hex(16 * 1000);
    fLayout.fTopLine = 10;
    const Rint64 rows = fLayout.fNumRows;

    Rint64 row = 0;
    EXPECT_FALSE(fLayout.LineToRow(9, 0, row));
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(fLayout.LineToRow(10 + rows, 0, row));
    EXPECT_EQ(row, rows);
    EXPECT_FALSE(fLayout.LineToRow(11 + rows, 0, row));

    Rint64 line = 0;
    int subline = 5;
    fLayout.RowToLine(-3, line, subline);
    EXPECT_EQ(line, 7);
    EXPECT_EQ(subline, 0);

    fLayout.PosToLineSubline(35, line, subline);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(subline, -1);
    EXPECT_EQ(fLayout.PosToLine(35), 2);
    EXPECT_EQ(fLayout.CalculateRowDistance(12, 0, 3, 0, 1), -9) << "hex distances are exact";
    EXPECT_EQ(fLayout.GetSubLineCount(4), 1);
}

// Line 0 "aaa", line 1 cut into three rows of 10 bytes, then two short lines.
class RowLayoutWrapped : public RowLayout
{
protected:
    void SetUp() override
    {
        RowLayout::SetUp();
        Text("aaa\nbbbbbbbb cccccccc dddddddd\ne\nf", 10);
        ASSERT_EQ(fLayout.GetSubLineCount(1), 3);
    }
};

TEST_F(RowLayoutWrapped, TablesListEverySubline)
{
    struct
    {
        int row;
        Rint64 line;
        int subline;
    } const rows[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 0}, {5, 3, 0}, {6, 4, 0}};
    for (const auto& r : rows) {
        Rint64 line = -9;
        int subline = -9;
        fLayout.RowToLine(r.row, line, subline);
        EXPECT_EQ(line, r.line) << "row " << r.row;
        EXPECT_EQ(subline, r.subline) << "row " << r.row;
        Rint64 back = -9;
        EXPECT_TRUE(fLayout.LineToRow(r.line, r.subline, back));
        EXPECT_EQ(back, r.row);
    }
    Rint64 row = 0;
    EXPECT_FALSE(fLayout.LineToRow(1, 5, row)) << "a sub-line the line does not have";
}

TEST_F(RowLayoutWrapped, TablesFollowARowCountChangedWithoutTheDirtyMark)
{
    Rint64 line = 0;
    int subline = 0;
    fLayout.RowToLine(0, line, subline);
    ASSERT_FALSE(fLayout.fLayoutDirty);
    fLayout.fNumRows = 40;
    fLayout.RowToLine(35, line, subline);
    EXPECT_EQ(line, 33);
    Rint64 row = 0;
    EXPECT_TRUE(fLayout.LineToRow(33, 0, row));
    EXPECT_EQ(row, 35);
}

TEST_F(RowLayoutWrapped, SubLinesOfAWrappedLine)
{
    struct
    {
        int subline;
        Rint64 start;
        Rint64 width;
        int linefeed;
    } const subs[] = {{0, 4, 10, 0}, {1, 14, 10, 0}, {2, 24, 7, 1}};
    for (const auto& s : subs) {
        Rint64 start = -1, width = -1;
        int linefeed = -1;
        ASSERT_EQ(fLayout.GetSubLine(1, s.subline, start, width, linefeed), 1) << s.subline;
        EXPECT_EQ(start, s.start) << s.subline;
        EXPECT_EQ(width, s.width) << s.subline;
        EXPECT_EQ(linefeed, s.linefeed) << s.subline;
        EXPECT_EQ(fLayout.LineToPos(1, s.subline), s.start);
    }
    Rint64 start = 0, width = 0;
    int linefeed = 0;
    EXPECT_EQ(fLayout.GetSubLine(1, 3, start, width, linefeed), 0) << "past the line's rows";

    Rint64 line = -1, column = -1;
    int subline = -1;
    ASSERT_EQ(fLayout.PosToLineCol(14, 0, line, subline, column), 1);
    EXPECT_EQ(subline, 1);
    EXPECT_EQ(column, 0);
    ASSERT_EQ(fLayout.PosToLineCol(14, 1, line, subline, column), 1);
    EXPECT_EQ(subline, 0) << "a wrap point stays at the end of the upper row when preferred";
    EXPECT_EQ(column, 10);
}

TEST_F(RowLayoutWrapped, DistancesAndOffsetsWalkSublines)
{
    EXPECT_EQ(fLayout.CalculateRowDistance(1, 2, 2, 0, 100), 1);
    EXPECT_EQ(fLayout.CalculateRowDistance(0, 0, 3, 0, 100), 5);
    EXPECT_EQ(fLayout.CalculateRowDistance(3, 0, 0, 0, 100), -5);
    EXPECT_EQ(fLayout.CalculateRowDistance(0, 0, 3, 0, 2), 4) << "stops once the limit is reached";
    EXPECT_EQ(fLayout.CalculateRowDistance(0, 0, 3, 0, 0), 0);

    Rint64 line = 0;
    int subline = 0;
    EXPECT_EQ(fLayout.CalculateLineOffset(1, 1, 2, line, subline), 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(subline, 0);
    // From the last row: one step reaches the line past the last, four are left.
    EXPECT_EQ(fLayout.CalculateLineOffset(5, 3, 0, line, subline), 4);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(subline, 0);
    EXPECT_EQ(fLayout.CalculateLineOffset(-5, 1, 2, line, subline), -2);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(subline, 0);
    EXPECT_EQ(fLayout.CalculateLineOffset(-2, 2, 0, line, subline), 0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(subline, 1);
}

TEST_F(RowLayout, OffsetUpFromAThirdSublineStopsAtTheTop)
{
    Text("bbbbbbbb cccccccc dddddddd\ne\n", 10);
    Rint64 line = 0;
    int subline = 0;
    EXPECT_EQ(fLayout.CalculateLineOffset(-5, 0, 2, line, subline), -3);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(subline, 0);
}

TEST_F(RowLayoutWrapped, RowsFarOutsideTheViewHaveNoLine)
{
    const int rows = int(fLayout.fNumRows);
    Rint64 line = 0;
    int subline = 0;
    fLayout.RowToLine(2 * rows + 1, line, subline);
    EXPECT_EQ(line, -1);
    fLayout.RowToLine(-rows - 1, line, subline);
    EXPECT_EQ(line, -1);
}

TEST_F(RowLayout, PixelsAndRows)
{
    Hex(100);
    const int h = fLayout.fRowHeight;
    EXPECT_EQ(fLayout.PixelToRow(-(h - 1)), 0) << "less than one row above the top";
    EXPECT_EQ(fLayout.PixelToRow(h), 1);
    EXPECT_EQ(fLayout.RowToPixel(3), 3 * h);
    fLayout.fTopPixelOffset = 4;
    EXPECT_EQ(fLayout.RowToPixel(3), 3 * h - 4) << "smooth scrolling pushes the rows up";
    EXPECT_EQ(fLayout.PixelToRow(h - 4), 1);
}

TEST_F(RowLayout, HexLineCountRoundsUp)
{
    Hex(0);
    const Rint64 sizes[][2] = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 3}};
    for (const auto& row : sizes) {
        fLayout.SetDataSize(row[0]);
        EXPECT_EQ(fLayout.fNumHexLines, row[1]) << row[0];
        EXPECT_EQ(fLayout.GetNumLines(), row[1]);
    }
}

TEST_F(RowLayout, LineOperationsInBothModes)
{
    Hex(40);
    EXPECT_EQ(fLayout.PosToEndOfLine(35), 40);
    EXPECT_EQ(fLayout.PosToEndOfLine(3), 16);
    EXPECT_EQ(fLayout.PosToStartOfLine(35), 32);
    EXPECT_EQ(fLayout.GetLineWidth(2), 8);
    EXPECT_EQ(fLayout.GetLineWidth(1), 16);

    Text("ab\r\ncd");
    EXPECT_EQ(fLayout.PosToEndOfLine(5), 6);
    EXPECT_EQ(fLayout.PosToEndOfLine(1), 4);
    int lf = -1;
    EXPECT_EQ(fLayout.GetLineWidth(0, &lf), 4);
    EXPECT_EQ(lf, 2);
    Rint64 line = -1;
    int subline = -1;
    fLayout.GetLastLine(line, subline);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(subline, 0);
}

TEST_F(RowLayout, HundredGibibyteFileMapsItsLastRow)
{
    // A 100 GiB file in hex mode: rows, cells and points are arithmetic on the top line.
    Hex(Rint64(100) << 30);
    fLayout.ResizeAreas();
    const Rint64 last = fLayout.fNumHexLines - 1;
    fLayout.fTopLine = last - 5;
    Rint64 row = 0;
    EXPECT_TRUE(fLayout.LineToRow(last, 0, row));
    EXPECT_EQ(row, 5);
    EXPECT_EQ(fLayout.GetLineWidth(last), 16);
    Rint64 pos = -1;
    int charIndex = -1, area = -1;
    const QRect cell = fLayout.CellRect(fLayout.fDataSize - 1, 0, 0);
    ASSERT_EQ(fLayout.PointToHexPos(cell.center(), 0, pos, charIndex, area), 1);
    EXPECT_EQ(pos, fLayout.fDataSize - 1);
}

struct CellCase
{
    int group;
    int bytesPerChar;
    double digit; // hex-digit width
    double space;
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << "group " << c.group << " bytes per character " << c.bytesPerChar << " digit " << c.digit << " space "
        << c.space;
}

class RowLayoutCells : public RowLayout, public ::testing::WithParamInterface<CellCase>
{
};

// Hex area: half a space (rounded up) before the first cell, two digits per byte, a space after every g-th byte;
// the character area after the separator, one character per byte, and for a 2-byte set the odd byte of each pair
// an empty cell at the character's end.
TEST_P(RowLayoutCells, CellPositions)
{
    const CellCase& c = GetParam();
    Hex(1000);
    fLayout.fGroupBy = c.group;
    fLayout.fBytesPerChar = c.bytesPerChar;
    fLayout.fHexDigitWidth = c.digit;
    fLayout.fCharWidth = c.digit;
    fLayout.fSpaceWidth = c.space;
    const int end = fLayout.ResizeAreas();
    const double w = c.digit, s = c.space;
    const double half = std::ceil(s / 2);

    const double* left = fLayout.GetXPositions(0);
    for (int i = 0; i <= 16; ++i) {
        const int gaps = c.group > 0 ? i / c.group : 0;
        EXPECT_DOUBLE_EQ(left[i], half + i * 2 * w + gaps * s) << "hex cell " << i;
    }
    const int gapsTotal = c.group > 0 ? 16 / c.group : 0;
    const int leftWidth = int(half + 16 * 2 * w + gapsTotal * s - s + half);
    EXPECT_EQ(fLayout.fLeftAreaWidth, leftWidth);

    const double start = leftWidth + 4 + 2 * 3;
    const double* right = fLayout.GetXPositions(1);
    for (int i = 0; i <= 16; ++i) {
        const int advanced = c.bytesPerChar == 2 ? (i + 1) / 2 : i;
        EXPECT_DOUBLE_EQ(right[i], start + advanced * w) << "character cell " << i;
    }
    EXPECT_EQ(end, int(right[16]));
}

INSTANTIATE_TEST_SUITE_P(RowLayout, RowLayoutCells,
                         ::testing::Values(CellCase{0, 1, 8, 8}, CellCase{1, 1, 8, 8}, CellCase{4, 1, 8, 8},
                                           CellCase{1, 2, 8, 8}, CellCase{4, 2, 7.5, 6.25}, CellCase{3, 1, 9.3, 5}));

TEST_F(RowLayout, HiddenRightAreaHasNoCells)
{
    Hex(100);
    fLayout.SetAreaTypes(0, -1);
    EXPECT_EQ(fLayout.fCharsPerByteRight, 0);
    const int end = fLayout.ResizeAreas();
    EXPECT_EQ(end, fLayout.fLeftAreaWidth + 4 + 2 * 3);
    EXPECT_TRUE(fLayout.CellRect(5, 1, 0).isEmpty());
    EXPECT_FALSE(fLayout.CellRect(5, 0, 0).isEmpty());
}

// Hex cells and points in view pixels: a 50-pixel address column, 8-pixel digits and spaces.
class RowLayoutPoints : public RowLayout
{
protected:
    void SetUp() override
    {
        RowLayout::SetUp();
        Hex(100);
        fLayout.fAddressWidth = 50;
        fLayout.ResizeAreas();
    }
};

TEST_F(RowLayoutPoints, GapSelectsTheNearerCell)
{
    const double* xs = fLayout.GetXPositions(0);
    const int digit = int(fLayout.fHexDigitWidth);
    const double s = fLayout.fSpaceWidth;
    const double gapStart = xs[0] + 2 * fLayout.fHexDigitWidth;
    Rint64 pos = -1;
    int sub = -1;
    // Closer than 2/3 of a space to the next cell.
    ASSERT_EQ(fLayout.HexPointToPos(xs[1] - s / 2, pos, sub, 2, digit, xs, 2), 1);
    EXPECT_EQ(pos, 33);
    EXPECT_EQ(sub, 0);
    // Further left: the last digit of its own cell.
    ASSERT_GT(xs[1] - gapStart, s / 1.5);
    ASSERT_EQ(fLayout.HexPointToPos(xs[1] - s / 1.5 - 0.5, pos, sub, 2, digit, xs, 2), 1);
    EXPECT_EQ(pos, 32);
    EXPECT_EQ(sub, 1);
    ASSERT_EQ(fLayout.HexPointToPos(xs[3] + digit + 1, pos, sub, 2, digit, xs, 2), 1);
    EXPECT_EQ(pos, 35);
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(fLayout.HexPointToPos(xs[16] + 100, pos, sub, 2, digit, xs, 2), 0);
}

TEST_F(RowLayoutPoints, CellsAndPointsRoundTrip)
{
    for (Rint64 scroll : {0, 4}) {
        for (Rint64 p : {0, 5, 17, 99}) {
            for (int area : {0, 1}) {
                const QRect cell = fLayout.CellRect(p, area, scroll);
                ASSERT_FALSE(cell.isEmpty());
                EXPECT_EQ(cell.top(), int(p / 16) * fLayout.fRowHeight);
                EXPECT_EQ(cell.height(), fLayout.fRowHeight);
                EXPECT_EQ(cell.width(), area == 0 ? 16 : 8);
                Rint64 pos = -1;
                int sub = -1, gotArea = -1;
                ASSERT_EQ(fLayout.PointToHexPos(cell.topLeft() + QPoint(1, 1), scroll, pos, sub, gotArea), 1);
                EXPECT_EQ(pos, p) << "area " << area << " scroll " << scroll;
                EXPECT_EQ(gotArea, area);
                EXPECT_EQ(sub, 0);
                ASSERT_EQ(fLayout.PointToHexPos(cell.topRight() + QPoint(0, 1), scroll, pos, sub, gotArea), 1);
                EXPECT_EQ(pos, p);
                EXPECT_EQ(sub, area == 0 ? 1 : 0) << "the last character of the cell";
            }
        }
    }
}

TEST_F(RowLayoutPoints, AddressColumnAndEndOfData)
{
    Rint64 pos = -1;
    int sub = 0, area = 0;
    ASSERT_EQ(fLayout.PointToHexPos(QPoint(2, fLayout.fRowHeight * 3 + 1), 0, pos, sub, area), 1);
    EXPECT_EQ(pos, 48) << "the address column gives the row's first byte";
    ASSERT_EQ(fLayout.PointToHexPos(QPoint(51, fLayout.fRowHeight * 20), 0, pos, sub, area), 1);
    EXPECT_EQ(pos, 100) << "clamped to the data size";
    EXPECT_EQ(fLayout.PointToHexPos(QPoint(2000, 5), 0, pos, sub, area), 0) << "right of both areas";
    fLayout.fTopLine = 2;
    ASSERT_EQ(fLayout.PointToHexPos(QPoint(2, 1), 0, pos, sub, area), 1);
    EXPECT_EQ(pos, 32) << "rows count from the top line";
}

} // namespace
