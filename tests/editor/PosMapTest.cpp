#include "EditorViewFixture.h"

#include <climits>

namespace {

class PosMap : public EditorView
{
protected:
    double Origin() const { return fEditor->GetTextLeftMargin(); }
    double Advance(const char* s) const { return QFontMetricsF(fEditor->font()).horizontalAdvance(QLatin1String(s)); }
};

TEST_F(PosMap, TabMovesToTheNextStop)
{
    OpenText("a\tb\n");
    fEditor->SetTabSize(4);
    ASSERT_EQ(fEditor->GetTabWidth(), int(4 * fEditor->GetHexDigitWidth()));
    double x = 0;
    int column = -5;
    ASSERT_EQ(fEditor->TextPosToPoint(2, 0, 0, x, &column), 1);
    EXPECT_DOUBLE_EQ(x, Origin() + fEditor->GetTabWidth());
    EXPECT_EQ(column, 4);
    ASSERT_EQ(fEditor->TextPosToPoint(1, 0, 0, x, &column), 1);
    EXPECT_DOUBLE_EQ(x, Origin() + Advance("a"));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(fEditor->TextPosToPoint(0, 7, 0, x), 0) << "no such line";
}

TEST_F(PosMap, ProportionalFontHasNoColumns)
{
    QFont font = TestFont("DejaVu Sans");
    fEditor->SetEditorFont(&font);
    OpenText("ab\n");
    ASSERT_EQ(fEditor->GetFixedPitch(), 0);
    double x = 0;
    int column = 0;
    ASSERT_EQ(fEditor->TextPosToPoint(2, 0, 0, x, &column), 1);
    EXPECT_EQ(column, -1);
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

class PosMapClicks : public PosMap, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(PosMapClicks, HalvesOfACharacter)
{
    OpenText("abc\nxy");
    const ClickCase& c = GetParam();
    const double w = fEditor->GetCharWidth();
    Rint64 pos = -1;
    int rowEnd = -1;
    ASSERT_EQ(fEditor->TextPointToPos(int(Origin() + w + c.fraction * w), 0, 0, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(rowEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(, PosMapClicks,
                         ::testing::Values(ClickCase{"left edge", 0.1, 1}, ClickCase{"left half", 0.4, 1},
                                           ClickCase{"right half", 0.7, 2}, ClickCase{"next left half", 1.2, 2}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(PosMap, RightOfTheTextGivesTheRowEnd)
{
    OpenText("abcdefgh ijklmnop\nxy", 10);
    ASSERT_EQ(fIndex->GetSubLineCount(0), 2);
    Rint64 pos = -1;
    int rowEnd = -1;
    // A wrapped row continues: its end is flagged.
    ASSERT_EQ(fEditor->TextPointToPos(5000, 0, 0, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, 9);
    EXPECT_EQ(rowEnd, 1);
    // The last row of a line ends at its linefeed: not flagged.
    ASSERT_EQ(fEditor->TextPointToPos(5000, 0, 1, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, 17);
    EXPECT_EQ(rowEnd, 0);
    // The end of the file has no linefeed.
    ASSERT_EQ(fEditor->TextPointToPos(5000, 1, 0, pos, nullptr, &rowEnd), 1);
    EXPECT_EQ(pos, 20);
    EXPECT_EQ(rowEnd, 1);
    // Below the last line: the end of the last row.
    ASSERT_EQ(fEditor->TextPointToPos(0, 9, 0, pos), 1);
    EXPECT_EQ(pos, 20);
    ASSERT_EQ(fEditor->TextPointToPos(5000, -4, 0, pos), 1);
    EXPECT_EQ(pos, 9);
}

TEST_F(PosMap, WrapPointShowsOnTheUpperRowWhenPreferred)
{
    OpenText("abcdefgh ijklmnop\n", 10);
    Rint64 line = -1, column = -1;
    int subline = -1;
    ASSERT_EQ(fEditor->PosToLineCol(9, 1, line, subline, column), 1);
    EXPECT_EQ(subline, 0);
    EXPECT_EQ(column, 9);
    ASSERT_EQ(fEditor->PosToLineCol(9, 0, line, subline, column), 1);
    EXPECT_EQ(subline, 1);
    EXPECT_EQ(column, 0);
}

TEST_F(PosMap, ByteOrderMarkIsNeverAPosition)
{
    OpenText("\xEF\xBB\xBFxyz\n");
    fEditor->SetBOMSize(3);
    for (int x : {-50, 0, 1, int(Origin())}) {
        Rint64 pos = -1;
        ASSERT_EQ(fEditor->TextPointToPos(x, 0, 0, pos), 1);
        EXPECT_EQ(pos, 3) << "x " << x;
    }
    double x = 0;
    fEditor->TextPosToPoint(4, 0, 0, x);
    EXPECT_DOUBLE_EQ(x, Origin() + Advance("x"));
}

TEST_F(PosMap, HexPointsRoundTrip)
{
    OpenHex(QByteArray(100, 'x'));
    for (Rint64 p : {0, 5, 17, 99}) {
        for (int area : {0, 1}) {
            int x = 0, y = 0;
            ASSERT_EQ(fEditor->PosToPoint(p, 0, area, x, y), 1);
            Rint64 pos = -1;
            int sub = -1, gotArea = -1;
            ASSERT_EQ(fEditor->PointToPos(x + 1, y + 1, pos, sub, gotArea), 1);
            EXPECT_EQ(pos, p) << "area " << area;
            EXPECT_EQ(gotArea, area);
        }
    }
    Rint64 pos = -1;
    int sub = 0, area = 0;
    ASSERT_EQ(fEditor->PointToPos(2, fEditor->GetRowHeight() * 3 + 1, pos, sub, area), 1);
    EXPECT_EQ(pos, 48) << "the address column gives the row's first byte";
    ASSERT_EQ(fEditor->PointToPos(fEditor->GetAddressWidth() + 1, fEditor->GetRowHeight() * 20, pos, sub, area), 1);
    EXPECT_EQ(pos, 100) << "clamped to the data size";
    EXPECT_EQ(fEditor->PointToPos(-1, 5, pos, sub, area), 0);
}

} // namespace
