// Text positions of the layout: byte positions to x in the text area and back, with 8-pixel characters.

#include "RowLayoutFixture.h"

#include <algorithm>
#include <string>

namespace {

class RowLayoutText : public RowLayout
{
protected:
    static constexpr double kW = FixedWidthRowSource::kUnitWidth;
};

TEST_F(RowLayoutText, TabMovesToTheNextStop)
{
    Text("a\tb\n");
    double x = 0;
    int column = -5;
    ASSERT_EQ(fLayout.TextPosToPoint(2, 0, 0, x, &column), 1);
    EXPECT_DOUBLE_EQ(x, kMargin + fLayout.fTabWidth);
    EXPECT_EQ(column, 4);
    ASSERT_EQ(fLayout.TextPosToPoint(1, 0, 0, x, &column), 1);
    EXPECT_DOUBLE_EQ(x, kMargin + kW);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(fLayout.TextPosToPoint(0, 7, 0, x), 0) << "no such line";
}

TEST_F(RowLayoutText, ProportionalFontHasNoColumns)
{
    Text("ab\n");
    fLayout.fFixedPitch = 0;
    double x = 0;
    int column = 0;
    ASSERT_EQ(fLayout.TextPosToPoint(2, 0, 0, x, &column), 1);
    EXPECT_EQ(column, -1);
    EXPECT_DOUBLE_EQ(x, kMargin + 2 * kW);
}

struct ClickCase
{
    const char* name;
    double fraction; // of the character width into character 1 ('b')
    Rint64 pos;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowLayoutTextClicks : public RowLayoutText, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(RowLayoutTextClicks, HalvesOfACharacter)
{
    Text("abc\nxy");
    const ClickCase& c = GetParam();
    Rint64 pos = -1;
    int rowEnd = -1;
    ASSERT_EQ(fLayout.TextPointToPos(int(kMargin + kW + c.fraction * kW), 0, 0, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(rowEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(, RowLayoutTextClicks,
                         ::testing::Values(ClickCase{"left edge", 0.1, 1}, ClickCase{"left half", 0.4, 1},
                                           ClickCase{"right half", 0.7, 2}, ClickCase{"next left half", 1.2, 2}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(RowLayoutText, RightOfTheTextGivesTheRowEnd)
{
    Text("abcdefgh ijklmnop\nxy", 10);
    ASSERT_EQ(fIndex->GetSubLineCount(0), 2);
    Rint64 pos = -1;
    int rowEnd = -1;
    // A continued row: its end is flagged.
    ASSERT_EQ(fLayout.TextPointToPos(5000, 0, 0, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(rowEnd, 1);
    // The last row of a line ends at its linefeed: not flagged.
    ASSERT_EQ(fLayout.TextPointToPos(5000, 0, 1, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, 17);
    EXPECT_EQ(rowEnd, 0);
    // The end of the file has no linefeed.
    ASSERT_EQ(fLayout.TextPointToPos(5000, 1, 0, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, 20);
    EXPECT_EQ(rowEnd, 1);
    // Below the last line: the end of the last row.
    ASSERT_EQ(fLayout.TextPointToPos(0, 9, 0, pos), 1);
    EXPECT_EQ(pos, 20);
    ASSERT_EQ(fLayout.TextPointToPos(5000, -4, 0, pos), 1);
    EXPECT_EQ(pos, 10);
}

TEST_F(RowLayoutText, ByteOrderMarkIsNeverAPosition)
{
    Text("\xEF\xBB\xBFxyz\n");
    fLayout.fBOMSize = 3;
    for (int x : {-50, 0, 1, int(kMargin)}) {
        Rint64 pos = -1;
        ASSERT_EQ(fLayout.TextPointToPos(x, 0, 0, pos), 1);
        EXPECT_EQ(pos, 3) << "x " << x;
    }
    double x = 0;
    fLayout.TextPosToPoint(4, 0, 0, x);
    EXPECT_DOUBLE_EQ(x, kMargin + kW);
}

// "e" and a combining acute accent are one character on screen: a point anywhere on it gives its first byte,
// and the character after it starts past both units.
TEST_F(RowLayoutText, CombinedCharacterIsOneStop)
{
    Text(QByteArray("e\0\x01\x03x\0\n\0", 8), 8096, kUnicodeSet);
    double x = 0;
    ASSERT_EQ(fLayout.TextPosToPoint(4, 0, 0, x), 1);
    EXPECT_DOUBLE_EQ(x, kMargin + 2 * kW);
    Rint64 pos = -1;
    ASSERT_EQ(fLayout.TextPointToPos(int(kMargin + 1.5 * kW), 0, 0, pos), 1);
    EXPECT_EQ(pos, 4) << "past the middle of the combined character";
    ASSERT_EQ(fLayout.TextPointToPos(int(kMargin + 0.5 * kW), 0, 0, pos), 1);
    EXPECT_EQ(pos, 0);
}

// View points: rows counted through the wrapped line above, the address column and the horizontal scroll.
TEST_F(RowLayoutText, ViewPointsCountWrappedRowsAddressAndScroll)
{
    Text("abcdefghi jklmnop\nxy\n", 10);
    fLayout.fAddressWidth = 50;
    const int h = fLayout.fRowHeight;
    for (Rint64 scroll : {0, 4}) {
        int x = 0, y = 0;
        ASSERT_EQ(fLayout.PosToPoint(19, 0, 0, scroll, x, y), 1) << "scroll " << scroll;
        EXPECT_EQ(y, 2 * h);
        EXPECT_EQ(x, int(50 + kMargin + kW - double(scroll)));
        Rint64 pos = -1;
        int charIndex = -1, area = -1, rowEnd = -1;
        ASSERT_EQ(fLayout.PointToPos(QPoint(x + 1, y + 1), scroll, pos, charIndex, area, &rowEnd), 1);
        EXPECT_EQ(pos, 19);
        EXPECT_EQ(charIndex, 0);
        EXPECT_EQ(area, 0);
        EXPECT_EQ(rowEnd, 0);
    }
    int x = 0, y = 0;
    EXPECT_EQ(fLayout.PosToPoint(18, 0, 0, 16, x, y), 0) << "scrolled under the address column";
    Rint64 pos = -1;
    int charIndex = -1, area = -1, rowEnd = -1;
    ASSERT_EQ(fLayout.PointToPos(QPoint(5000, 1), 0, pos, charIndex, area, &rowEnd), 1);
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(rowEnd, 1) << "right of a row that continues below";
}

} // namespace
