#include "RSyntaxStyle.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

namespace {

RSyntaxStyle FullStyle()
{
    RSyntaxStyle s;
    s.fName = QStringLiteral("keyword.control");
    s.fColor = RTextColor(1, 2);
    s.fModified = 1;
    s.fCustom = 1;
    s.fLightColor = RTextColor(3, 4);
    s.fDarkColor = RTextColor(5, 6);
    s.fDefaultLightColor = RTextColor(7, 8);
    s.fDefaultDarkColor = RTextColor(9, 10);
    s.fBold = 1;
    return s;
}

struct StyleVersionCase
{
    int version;
    bool flags;
    bool pairs;
    bool bold;
    friend void PrintTo(const StyleVersionCase& c, std::ostream* os) { *os << c.version; }
};

class SyntaxStylesVersions : public ::testing::TestWithParam<StyleVersionCase>
{
};

// A style read over one whose every field differs: what the version lacks is cleared (the two flags) or kept.
TEST_P(SyntaxStylesVersions, ReadsWhatTheVersionHeld)
{
    const StyleVersionCase& c = GetParam();
    const RSyntaxStyle full = FullStyle();
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(full.Write(file, c.version), 0);
    std::rewind(file);
    RSyntaxStyle read;
    read.fModified = 2;
    read.fCustom = 2;
    read.fBold = 2;
    ASSERT_EQ(read.Read(file, c.version), 0);
    EXPECT_EQ(std::fgetc(file), EOF) << "the whole record is consumed";
    std::fclose(file);
    EXPECT_EQ(read.fName, full.fName);
    EXPECT_EQ(read.fColor, full.fColor);
    EXPECT_EQ(read.fModified, c.flags ? 1 : 0);
    EXPECT_EQ(read.fCustom, c.flags ? 1 : 0);
    const RTextColor none(-1, -1);
    EXPECT_EQ(read.fLightColor, c.pairs ? full.fLightColor : none);
    EXPECT_EQ(read.fDarkColor, c.pairs ? full.fDarkColor : none);
    EXPECT_EQ(read.fDefaultLightColor, c.pairs ? full.fDefaultLightColor : none);
    EXPECT_EQ(read.fDefaultDarkColor, c.pairs ? full.fDefaultDarkColor : none);
    EXPECT_EQ(read.fBold, c.bold ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxStylesVersions,
    ::testing::Values(StyleVersionCase{8000, false, false, false}, StyleVersionCase{8001, true, false, false},
                      StyleVersionCase{9003, true, false, false}, StyleVersionCase{9004, true, true, false},
                      StyleVersionCase{15000, true, true, false}, StyleVersionCase{15011, true, true, true},
                      StyleVersionCase{17013, true, true, true}),
    [](const ::testing::TestParamInfo<StyleVersionCase>& info) { return std::to_string(info.param.version); });

struct SwitchCase
{
    const char* label;
    RTextColor light;
    RTextColor dark;
    int darkTheme;
    RTextColor shown;
};

class SyntaxStylesSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(SyntaxStylesSwitch, ThePairOfTheThemesBrightnessOrTheOther)
{
    const SwitchCase& c = GetParam();
    RSyntaxStyle s;
    s.fColor = RTextColor(0x11, 0x22);
    s.fLightColor = c.light;
    s.fDarkColor = c.dark;
    s.SwitchColor(c.darkTheme);
    EXPECT_EQ(s.fColor, c.shown);
}

const RTextColor kNone(-1, -1);
const RTextColor kLight(0x101, -1);
const RTextColor kDark(-1, 0x202);

INSTANTIATE_TEST_SUITE_P(, SyntaxStylesSwitch,
                         ::testing::Values(SwitchCase{"NoPairsLightTheme", kNone, kNone, 0, RTextColor(0x11, 0x22)},
                                           SwitchCase{"NoPairsDarkTheme", kNone, kNone, 1, RTextColor(0x11, 0x22)},
                                           SwitchCase{"OnlyLightUnderDark", kLight, kNone, 1, kLight},
                                           SwitchCase{"OnlyDarkUnderLight", kNone, kDark, 0, kDark},
                                           SwitchCase{"BothUnderDark", kLight, kDark, 1, kDark},
                                           SwitchCase{"BothUnderLight", kLight, kDark, 0, kLight}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(SyntaxStylesReset, OneDefaultGoesToEveryPairThatHoldsAColour)
{
    RSyntaxStyle s;
    EXPECT_EQ(s.CanResetColor(), 0);
    s.fDefaultDarkColor = RTextColor(0x303, -1);
    EXPECT_EQ(s.CanResetColor(), 1);
    s.fDarkColor = RTextColor(1, 1);
    s.ResetColor(0);
    EXPECT_EQ(s.fLightColor, kNone) << "an empty light pair stays empty";
    EXPECT_EQ(s.fDarkColor, RTextColor(0x303, -1));
    EXPECT_EQ(s.fColor, RTextColor(0x303, -1)) << "switched: the light theme falls back to the dark pair";

    s.fLightColor = RTextColor(2, 2);
    s.ResetColor(0);
    EXPECT_EQ(s.fLightColor, RTextColor(0x303, -1)) << "a held light pair takes the only default";

    RSyntaxStyle both;
    both.fDefaultLightColor = RTextColor(4, -1);
    both.fDefaultDarkColor = RTextColor(5, -1);
    both.fLightColor = RTextColor(9, 9);
    EXPECT_EQ(both.CanResetColor(), 1);
    both.ResetColor(1);
    EXPECT_EQ(both.fLightColor, RTextColor(4, -1));
    EXPECT_EQ(both.fDarkColor, RTextColor(5, -1));
    EXPECT_EQ(both.fColor, RTextColor(5, -1));
}

TEST(SyntaxStylesCompare, TheLightAndDarkPairsDoNotCount)
{
    const RSyntaxStyle a = FullStyle();
    RSyntaxStyle b = FullStyle();
    b.fDarkColor = RTextColor(0x777, 0x888);
    b.fDefaultLightColor = RTextColor(0x777, -1);
    EXPECT_EQ(a.Compare(b), 1);
    for (auto change : {+[](RSyntaxStyle& s) { s.fName = QStringLiteral("Keyword.control"); },
                        +[](RSyntaxStyle& s) { s.fColor.fore = 0; }, +[](RSyntaxStyle& s) { s.fModified = 0; },
                        +[](RSyntaxStyle& s) { s.fCustom = 0; }, +[](RSyntaxStyle& s) { s.fBold = 0; }}) {
        RSyntaxStyle c = FullStyle();
        change(c);
        EXPECT_EQ(a.Compare(c), 0);
    }
    std::unique_ptr<RSyntaxStyle> copy(a.Copy());
    EXPECT_EQ(copy->fDefaultDarkColor, a.fDefaultDarkColor);
    EXPECT_EQ(copy->Compare(a), 1);
}

} // namespace
