#include "RCompile.h"
#include "RDataEngine.h"
#include "RRangeList.h"
#include "RThemeColorNames.h"
#include "TemplateTestDriver.h"
#include "ThemeFixture.h"

#include <QSet>
#include <atomic>
#include <thread>
#include <vector>

using namespace RSlot;

// The slot table: names, numbers and the fall-back chain.
TEST(ThemeColorsSlots, NamesAreUniqueAndNumbersFollowTheTable)
{
    QSet<QString> names;
    for (int i = 0; i < RThemeSlot::kCount; ++i) {
        EXPECT_EQ(gThemeSlots[i].number, i);
        names.insert(QLatin1String(gThemeSlots[i].name));
    }
    EXPECT_EQ(names.size(), RThemeSlot::kCount);
    EXPECT_EQ(FileTabsSelectedBack, 59);
    EXPECT_STREQ(gThemeSlots[59].name, "FileTabsSelectedBack");
    EXPECT_STREQ(gThemeSlots[217].name, "DialogReserved");
    EXPECT_STREQ(gThemeSlots[324].name, "EditorHighlightTextBack");
    EXPECT_STREQ(gThemeSlots[59].optionsLabel, "Selected Tab");
    EXPECT_STREQ(gThemeSlots[171].optionsLabel, "");
    EXPECT_EQ(gThemeSlots[200].otherPlatforms, 1);
    // Template style t: foreground 248 + 2(t - 1), background one further.
    const char* styles[] = {"Heading1",       "Heading1Accent", "Heading2",       "Heading2Accent", "Heading3",
                            "Heading3Accent", "Heading4",       "Heading4Accent", "Section1",       "Section1Accent",
                            "Section2",       "Section2Accent", "Section3",       "Section3Accent", "Section4",
                            "Section4Accent", "Marker",         "MarkerAccent",   "Data",           "DataAccent"};
    for (int t = 1; t <= 20; ++t) {
        const QString style = QLatin1String(styles[t - 1]);
        EXPECT_EQ(QLatin1String(gThemeSlots[248 + 2 * (t - 1)].name), QStringLiteral("Style") + style + "Fore");
        EXPECT_EQ(QLatin1String(gThemeSlots[249 + 2 * (t - 1)].name), QStringLiteral("Style") + style + "Back");
    }
}

TEST(ThemeColorsSlots, ChainIsAcyclicAndShort)
{
    RTheme::AllocateColorChain();
    for (int i = 0; i < RThemeSlot::kCount; ++i) {
        EXPECT_EQ(RTheme::fChain[i], gThemeSlots[i].chain) << i;
        int steps = 0;
        for (int next = RTheme::fChain[i]; next != -1; next = RTheme::fChain[next]) {
            ASSERT_LT(++steps, 6) << "slot " << i;
            ASSERT_GE(next, 0);
            ASSERT_LT(next, RThemeSlot::kCount);
        }
        if (QLatin1String(gThemeSlots[i].name).endsWith(QLatin1String("Alpha"))) {
            EXPECT_EQ(RTheme::fChain[i], -1) << i;
        }
    }
    // A sample of the chain's entries, including the groups that break the pattern.
    const std::pair<int, int> links[] = {{6, 1},    {143, 6},   {309, 308}, {19, 18},   {146, 0},   {151, 0},
                                         {301, 0},  {152, 153}, {153, 172}, {184, 185}, {237, 235}, {289, 83},
                                         {123, 81}, {81, 73},   {73, 1},    {222, 199}, {59, -1},   {0, -1}};
    for (const auto& [slot, next] : links) {
        EXPECT_EQ(RTheme::fChain[slot], next) << slot;
    }
}

using ThemeColorsAccess = ThemeFixture;

TEST_F(ThemeColorsAccess, UnsetChainGivesNoneAndWhite)
{
    // 19 falls back to 18, 18 to 13, 13 to nothing.
    theme().SetColor(EditorAddressSeparatorLineFore, gColorNone);
    theme().SetColor(HexAddressesBack, gColorNone);
    theme().SetColor(EditorBack, gColorNone);
    EXPECT_EQ(theme().GetColor(EditorAddressSeparatorLineFore), gColorNone);
    EXPECT_EQ(theme().GetQColor(EditorAddressSeparatorLineFore), QColor(255, 255, 255, 255));
    theme().SetColor(EditorBack, 0x123456);
    EXPECT_EQ(theme().GetColor(EditorAddressSeparatorLineFore), 0x123456);
    EXPECT_EQ(theme().GetBaseQColor(EditorAddressSeparatorLineFore), QColor(255, 255, 255));
    // Raw pairs never follow the chain.
    theme().SetColor(HexAddressesFore, 0x000111);
    const RTextColor pair = theme().GetTextColor(HexAddressesFore);
    EXPECT_EQ(pair, RTextColor(0x000111, gColorNone));
    theme().SetColor(FindResultsFore, gColorNone);
    theme().SetColor(FindResultsBack, 0x0000AA);
    EXPECT_EQ(theme().GetFindColor(), RTextColor(gColorNone, 0x0000AA));
    theme().SetColor(HexModifiedFore, 0x0000BB);
    theme().SetColor(HexModifiedBack, gColorNone);
    EXPECT_EQ(theme().GetModifiedColor(), RTextColor(0x0000BB, gColorNone));
    EXPECT_EQ(R_GetModifiedColor(), RTextColor(0x0000BB, gColorNone));
}

struct StyleStatusCase
{
    int style;
    int status;
    int slot; // background slot, -1 none
};

class ThemeColorsStyleStatus : public ThemeFixture, public ::testing::WithParamInterface<StyleStatusCase>
{
};

TEST_P(ThemeColorsStyleStatus, StatusAndColour)
{
    const StyleStatusCase c = GetParam();
    int status = 99;
    const RColor back = theme().GetStyleBackColor(c.style, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(back, c.slot < 0 ? gColorNone : theme().GetColor(c.slot));
    status = 99;
    EXPECT_EQ(theme().GetStyleForeColor(c.style, &status), gColorNone);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(theme().GetStyleBackColor(c.style, nullptr), back);
}

INSTANTIATE_TEST_SUITE_P(, ThemeColorsStyleStatus,
                         ::testing::Values(StyleStatusCase{0, 0, -1}, StyleStatusCase{21, -1, -1},
                                           StyleStatusCase{-1, -1, -1}, StyleStatusCase{1, 0, 249},
                                           StyleStatusCase{7, 0, 261}, StyleStatusCase{20, 0, 287}));

TEST_F(ThemeColorsAccess, DisabledColourBlendsOverTheBackSlot)
{
    const QColor white(255, 255, 255);
    theme().SetColor(DialogBack, gColorNone);
    theme().SetColor(AppBack, gColorNone);
    EXPECT_EQ(theme().MakeDisabledColor(QColor(10, 20, 30), DialogBack, DialogDisabledTextForeAlpha),
              QColor(10, 20, 30));
    theme().SetColor(DialogBack, 0x000000);
    theme().SetColor(DialogDisabledTextForeAlpha, 128);
    EXPECT_EQ(theme().MakeDisabledColor(white, DialogBack, DialogDisabledTextForeAlpha), QColor(128, 128, 128));
    theme().SetColor(DialogBack, 0xFFFFFF);
    theme().SetColor(DialogDisabledTextForeAlpha, 0);
    EXPECT_EQ(theme().MakeDisabledColor(QColor(0, 0, 0), DialogBack, DialogDisabledTextForeAlpha), white);
}

TEST_F(ThemeColorsAccess, LineColourIsFixedWithNativeDialogs)
{
    theme().SetColor(DialogLinesFore, 0x010203);
    theme().SetNative(RTheme::kNativeDialogs, 1);
    EXPECT_EQ(RTheme::GetLineColor(), QColor(168, 172, 178));
    theme().SetNative(RTheme::kNativeDialogs, 0);
    EXPECT_EQ(RTheme::GetLineColor(), QColor(3, 2, 1));
}

TEST_F(ThemeColorsAccess, InterpreterColourNamesComeFromTheTheme)
{
    theme().ChangeTheme(QStringLiteral("Sunset Sky"), 1, 0);
    theme().SetColor(OutputErrorBack, 0x0000CC);
    EXPECT_EQ(R_GetThemeColorName(kThemeColorErrorBack), QStringLiteral("#cc0000"));
    EXPECT_EQ(R_GetThemeColorName(kThemeColorWarningText), QStringLiteral("#f0466d"));
    // Unset along its chain: the fixed default.
    theme().SetColor(OutputWarningBack, gColorNone);
    theme().SetColor(OutputBack, gColorNone);
    theme().SetColor(DockWindowBack, gColorNone);
    theme().SetColor(AppBack, gColorNone);
    EXPECT_EQ(R_GetThemeColorName(kThemeColorWarningBack), QStringLiteral("#ffff99"));
}

// Template style backgrounds in both classifications, worked by hand from the style table.
struct StyleColourCase
{
    const char* theme;
    int style;
    RColor back;
};

void PrintTo(const StyleColourCase& c, std::ostream* os)
{
    *os << c.theme << " style " << c.style;
}

class ThemeColorsTemplateStyles : public ThemeFixture, public ::testing::WithParamInterface<StyleColourCase>
{
};

TEST_P(ThemeColorsTemplateStyles, BackgroundFromTheStyleTable)
{
    const StyleColourCase c = GetParam();
    theme().ChangeTheme(QLatin1String(c.theme), 1, 0);
    EXPECT_EQ(theme().GetStyleBackColor(c.style, nullptr), c.back);
    for (int slot = RTheme::kFirstStyleSlot; slot < RTheme::kFirstStyleSlot + 40; slot += 2) {
        EXPECT_EQ(raw(slot), gColorNone) << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ThemeColorsTemplateStyles,
    ::testing::Values(StyleColourCase{"Midnight", 7, 0x19197F}, StyleColourCase{"Midnight", 8, 0x36368F},
                      StyleColourCase{"Midnight", 1, 0x462D99}, StyleColourCase{"Midnight", 2, 0x5E48A6},
                      StyleColourCase{"Midnight", 17, 0x4444AA}, StyleColourCase{"Midnight", 18, 0x5C5CB5},
                      StyleColourCase{"Midnight", 19, 0x2D2D2D}, StyleColourCase{"Midnight", 20, 0xB84A4A},
                      StyleColourCase{"Blue Sky", 1, 0x9A88EC}, StyleColourCase{"Blue Sky", 2, 0x8777CF},
                      StyleColourCase{"Blue Sky", 11, 0xFFFF99}, StyleColourCase{"Blue Sky", 12, 0xE0E086},
                      StyleColourCase{"Blue Sky", 17, 0xAAAAEA}, StyleColourCase{"Blue Sky", 18, 0xC2C2D8},
                      StyleColourCase{"Blue Sky", 19, 0xF4F4F4}, StyleColourCase{"Day & Night", 20, 0xFF9494}));

TEST(ThemeColorsStyleColour, ChannelsAreTruncatedAndLimited)
{
    // 0x80 * 2.5 passes 255; light factor 1 gives white, and its accent 255 * 0.88.
    EXPECT_EQ(RTheme::CreateStyleColor(0x408080, 1, 0, 2.5, 0), 0xA0FFFF);
    EXPECT_EQ(RTheme::CreateStyleColor(0x123456, 0, 0, 0, 1.0), 0xFFFFFF);
    EXPECT_EQ(RTheme::CreateStyleColor(0x123456, 0, 1, 0, 1.0), 0xE0E0E0);
}

// Worker threads read while the main thread switches themes: every read is the old or the new value.
using ThemeColorsThreads = ThemeFixture;

TEST_F(ThemeColorsThreads, ReadersSeeOldOrNewValues)
{
    const QString names[2] = {QStringLiteral("Sunset Sky"), QStringLiteral("Bright Sky")};
    RColor values[2][RTheme::kSlotCount];
    RTextColor find[2];
    RTextColor modified[2];
    for (int t = 0; t < 2; ++t) {
        theme().ChangeTheme(names[t], 1, 0);
        for (int i = 0; i < RTheme::kSlotCount; ++i)
            values[t][i] = raw(i);
        find[t] = theme().GetFindColor();
        modified[t] = theme().GetModifiedColor();
    }
    std::vector<int> checked;
    for (int i = 0; i < RTheme::kSlotCount; ++i) {
        if (values[0][i] != gColorNone && values[1][i] != gColorNone)
            checked.push_back(i);
    }
    ASSERT_GT(checked.size(), 100u);

    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            long n = 0;
            while (!done.load()) {
                for (int slot : checked) {
                    const RColor c = gTheme->GetColor(slot);
                    if (c != values[0][slot] && c != values[1][slot])
                        bad.fetch_add(1);
                }
                const RTextColor f = gTheme->GetFindColor();
                const RTextColor m = gTheme->GetModifiedColor();
                if ((f.fore != find[0].fore && f.fore != find[1].fore) ||
                    (f.back != find[0].back && f.back != find[1].back) ||
                    (m.fore != modified[0].fore && m.fore != modified[1].fore) ||
                    (m.back != modified[0].back && m.back != modified[1].back))
                    bad.fetch_add(1);
                const int dark = gTheme->IsDark();
                if (dark != 0 && dark != 1)
                    bad.fetch_add(1);
                ++n;
            }
            reads.fetch_add(n);
        });
    }
    for (int i = 0; i < 1000; ++i)
        theme().ChangeTheme(names[i % 2], 1, 0);
    done.store(true);
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(theme().IsDark(), 0);
}

// A template run's colour ranges: dark themes dim a plain background by the run's scale, never a style's.
struct RangeScaleCase
{
    const char* theme;
    float scale;
    RColor plain;
};

void PrintTo(const RangeScaleCase& c, std::ostream* os)
{
    *os << c.theme << " scale " << c.scale;
}

class ThemeColorsTemplateRanges : public ThemeFixture, public ::testing::WithParamInterface<RangeScaleCase>
{
};

TEST_P(ThemeColorsTemplateRanges, PlainBackgroundsScaleInDarkThemes)
{
    const RangeScaleCase c = GetParam();
    theme().ChangeTheme(QLatin1String(c.theme), 1, 0);
    TemplateTestDriver driver;
    driver.SetData(QByteArray(4, '\0'));
    const TemplateRun run = driver.Run("uchar a <bgcolor=0x604080>; uchar b <style=sHeading4>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    driver.compile.colorScale = c.scale;
    RRangeList ranges;
    driver.compile.BuildRangeListSub(driver.compile.variables.get(), &ranges, 0);
    ASSERT_EQ(ranges.GetCount(), 2);
    EXPECT_EQ(ranges.Get(0)->color.back, c.plain);
    EXPECT_EQ(ranges.Get(1)->color.back, R_MakeStyledColor(7));
}

INSTANTIATE_TEST_SUITE_P(, ThemeColorsTemplateRanges,
                         ::testing::Values(RangeScaleCase{"Midnight", 0.5f, 0x302040},
                                           RangeScaleCase{"Sunset Sky", 0.25f, 0x181020},
                                           RangeScaleCase{"Midnight", 1.0f, 0x604080},
                                           RangeScaleCase{"Bright Sky", 0.5f, 0x604080},
                                           RangeScaleCase{"Day & Night", 0.5f, 0x604080}));
