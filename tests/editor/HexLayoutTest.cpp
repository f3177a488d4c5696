#include "EditorFixture.h"

namespace {

class HexLayout : public EditorFixture
{
};

TEST_F(HexLayout, FixedPitchFontMeasuresOneWidthForEverything)
{
    EXPECT_EQ(fEditor->GetFixedPitch(), 1);
    EXPECT_DOUBLE_EQ(fEditor->GetCharWidth(), fEditor->GetSpaceWidth());
    EXPECT_EQ(fEditor->GetTabWidth(), int(4 * fEditor->GetCharWidth()));
    EXPECT_DOUBLE_EQ(fEditor->GetTextLeftMargin(), fEditor->GetSpaceWidth());
    QFont proportional = TestFont("DejaVu Sans");
    fEditor->SetEditorFont(&proportional);
    EXPECT_EQ(fEditor->GetFixedPitch(), 0);
}

TEST_F(HexLayout, MinimumCharacterWidthWidensTheCells)
{
    const double w = fEditor->GetCharWidth();
    fEditor->SetMinCharWidth(w + 3);
    EXPECT_DOUBLE_EQ(fEditor->GetCharWidth(), w + 3);
    EXPECT_DOUBLE_EQ(fEditor->GetHexDigitWidth(), w);
    EXPECT_EQ(fEditor->GetFixedPitch(), 0);
    const double* right = fEditor->GetXPositions(1);
    EXPECT_DOUBLE_EQ(right[1] - right[0], w + 3);
    // Without automatic resize the minimum is pinned to the current width and no longer grows.
    fEditor->SetAutoResizeCharArea(0);
    fEditor->SetMinCharWidth(w + 10);
    EXPECT_DOUBLE_EQ(fEditor->GetCharWidth(), w + 3);
}

struct WidthCase
{
    const char* name;
    int startWidth;
    int startGroup;
    int charSet;
    int typeRight;
    bool textMode;
    int callGroup; // -100 skips SetGroupBy
    int callWidth; // 0x7FFF skips SetDataWidth
    int wantWidth;
    int wantGroup;
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexLayoutWidth : public EditorFixture, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(HexLayoutWidth, BytesPerLineAndGroup)
{
    const WidthCase& c = GetParam();
    fEditor->SetGroupBy(0);
    fEditor->SetDataWidth(c.startWidth);
    fEditor->SetGroupBy(c.startGroup);
    fEditor->SetTypeRight(c.typeRight);
    fEditor->SetCharSetID(c.charSet);
    ASSERT_EQ(fEditor->GetDataWidth(), c.startWidth);
    ASSERT_EQ(fEditor->GetGroupBy(), c.startGroup);
    if (c.textMode)
        fEditor->SetTextMode(1);
    if (c.callGroup != -100)
        fEditor->SetGroupBy(c.callGroup);
    if (c.callWidth != 0x7FFF)
        fEditor->SetDataWidth(c.callWidth);
    EXPECT_EQ(fEditor->GetDataWidth(), c.wantWidth);
    EXPECT_EQ(fEditor->GetGroupBy(), c.wantGroup);
    EXPECT_GE(fEditor->GetRowCapacity(), fEditor->GetDataWidth());
    EXPECT_GE(fEditor->GetTextCapacity(), c.textMode ? 0 : 10 * std::min(c.wantWidth, c.callWidth));
}

const WidthCase kWidths[] = {
    {"GroupFourWidensEighteen", 18, 1, kAnsi, 1, false, 4, 0x7FFF, 20, 4},
    {"GroupThreeAtTheLimit", 0x4000, 1, kAnsi, 1, false, 3, 0x7FFF, 0x4000, 4},
    {"NegativeGroupRefused", 16, 1, kAnsi, 1, false, -1, 0x7FFF, 16, 1},
    {"GroupAboveLimitRefused", 16, 1, kAnsi, 1, false, 0x4001, 0x7FFF, 16, 1},
    {"WidthTwelveShrinksGroupEight", 16, 8, kAnsi, 1, false, -100, 12, 12, 6},
    {"WidthZeroIgnored", 16, 8, kAnsi, 1, false, -100, 0, 16, 8},
    {"WidthAboveLimitIgnored", 16, 8, kAnsi, 1, false, -100, 0x4001, 16, 8},
    {"WidthInTextModeIgnored", 16, 1, kAnsi, 1, true, -100, 32, 16, 1},
    {"OddWidthWidenedForWideCharacters", 16, 1, kUtf16, 1, false, -100, 15, 16, 1},
    {"OddWidthKeptWithoutCharacterArea", 16, 1, kUtf16, 0, false, -100, 15, 15, 1},
    {"GroupZeroStaysZero", 16, 0, kAnsi, 1, false, -100, 13, 13, 0},
};

INSTANTIATE_TEST_SUITE_P(HexLayout, HexLayoutWidth, ::testing::ValuesIn(kWidths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexLayout, AutomaticWidthFitsWholeGroupsToTheWindow)
{
    fEditor->SetGroupBy(4);
    fEditor->SetAutoWidth(true);
    const double w = fEditor->GetHexDigitWidth();
    const double s = fEditor->GetSpaceWidth();
    for (int width : {500, 800, 1200}) {
        fEditor->resize(width, 300);
        fEditor->ResizeControl();
        const int bytes = fEditor->GetDataWidth();
        EXPECT_EQ(bytes % 4, 0) << width;
        // Each group costs four bytes of both areas and a space; one more group would not fit.
        const double group = 4 * 2 * w + s + 4 * w;
        const double used = 4 * s + 4 + (bytes / 4) * group;
        const double available = width - fEditor->GetAddressWidth();
        EXPECT_LT(used, available) << width;
        EXPECT_GE(used + group, available) << width;
    }
}

TEST_F(HexLayout, AutomaticWidthInAWindowTooNarrowForOneGroupKeepsTheWidth)
{
    fEditor->SetGroupBy(8);
    fEditor->SetDataWidth(24);
    fEditor->resize(fEditor->GetAddressWidth() + 60, 300);
    fEditor->SetAutoWidth(true);
    fEditor->ResizeControl();
    EXPECT_EQ(fEditor->GetDataWidth(), 24);
}

TEST_F(HexLayout, ControlLayoutRowsAndSpareWidth)
{
    int resized = 0;
    QObject::connect(fEditor.get(), &REditZyq::OnResize, [&] { ++resized; });
    fEditor->resize(1000, 500);
    fEditor->ResizeControl();
    const int rowHeight = QFontMetrics(fEditor->font()).height() + 2;
    EXPECT_EQ(fEditor->GetRowHeight(), rowHeight);
    EXPECT_EQ(fEditor->GetNumRows(), 500 / rowHeight);
    EXPECT_EQ(fEditor->GetSpareWidth(), 1000 - fEditor->GetAddressWidth() - fEditor->GetContentWidth());
    EXPECT_GE(resized, 1);
    fEditor->resize(100, 5);
    fEditor->ResizeControl();
    EXPECT_EQ(fEditor->GetNumRows(), 1);
    EXPECT_EQ(fEditor->GetSpareWidth(), 0);
    fEditor->SetTextMode(1);
    EXPECT_EQ(fEditor->GetContentWidth(), 100 - fEditor->GetAddressWidth());
}

TEST_F(HexLayout, SeparatorOptionsMoveTheRightArea)
{
    const double before = fEditor->GetXPositions(1)[0];
    fEditor->SetLineWidth(10);
    fEditor->SetSeparatorSpacing(5);
    EXPECT_DOUBLE_EQ(fEditor->GetXPositions(1)[0], before - 4 - 6 + 10 + 10);
    fEditor->SetTypeRight(-1);
    EXPECT_EQ(fEditor->GetCharsPerByteRight(), 0);
    EXPECT_EQ(fEditor->GetContentWidth(), fEditor->GetLeftAreaWidth() + 10 + 10);
}

} // namespace
