#include "ThemeFixture.h"

using namespace RSlot;

// The telling values of every built-in theme.
struct BuiltInCase
{
    const char* name;
    RColor app[2];    // 0, 1
    RColor editor[2]; // 12, 13
    RColor title[2];  // 304, 305
    int native;
    int rounded;
    int dark;
};

void PrintTo(const BuiltInCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr RColor kLightTitle[2] = {0xF7F7F7, 0x000000};
constexpr RColor kDarkTitle[2] = {0x222727, 0xDCDCDC};

class ThemeBuiltInValues : public ThemeFixture, public ::testing::WithParamInterface<BuiltInCase>
{
};

TEST_P(ThemeBuiltInValues, TellingSlotsBitsAndDarkness)
{
    const BuiltInCase& c = GetParam();
    theme().ChangeTheme(QLatin1String(c.name), 1, 0);
    EXPECT_EQ(theme().fName, QLatin1String(c.name));
    EXPECT_EQ(raw(AppBack), c.app[0]);
    EXPECT_EQ(raw(AppFore), c.app[1]);
    EXPECT_EQ(raw(EditorFore), c.editor[0]);
    EXPECT_EQ(raw(EditorBack), c.editor[1]);
    EXPECT_EQ(raw(TitleBarBack), c.title[0]);
    EXPECT_EQ(raw(TitleBarFore), c.title[1]);
    EXPECT_EQ(theme().fNative, c.native);
    EXPECT_EQ(theme().fRounded, c.rounded);
    EXPECT_EQ(theme().IsDark(), c.dark);
    EXPECT_EQ(RTheme::IsThemeDark(QLatin1String(c.name)), c.dark);
    // From the application palette in every theme.
    EXPECT_EQ(raw(EditorSelectedFore), kPaletteHighlightedText);
    EXPECT_EQ(raw(EditorSelectedBack), kPaletteHighlight);
    EXPECT_EQ(raw(TableSelectedRowBack), c.dark ? kPaletteHighlight : gColorNone);
    // Fixed in every theme.
    EXPECT_EQ(raw(TitleBarDisabledTextForeAlpha), 128);
    EXPECT_EQ(raw(TitleBarCloseHoverBackAlpha), 255);
    EXPECT_EQ(raw(TitleBarCloseHoverBack), 0x0060BF);
    EXPECT_EQ(raw(EditorHighlightLineBack), c.dark ? 0xFF6C0E : 0x00FFFF);
    EXPECT_EQ(raw(EditorHighlightLineBackAlpha), c.dark ? 28 : 31);
    EXPECT_EQ(raw(MenuFore), c.dark ? 0xF0F0F0 : gColorNone);
    EXPECT_EQ(raw(MenuBack), c.dark ? 0x464B4C : 0xF0F0F0);
    EXPECT_EQ(raw(DialogEntryFieldBack), c.dark ? 0x232627 : 0xFFFFFF);
    EXPECT_EQ(raw(DialogReserved), c.dark ? 0x484D4F : 0xDCDCDC);
    // Fold guides are drawn in slot 302 over the editor's background: never the background itself.
    EXPECT_NE(theme().GetColor(EditorSectionLinesFore), theme().GetColor(EditorBack));
    EXPECT_GT(theme().GetColor(EditorSectionLinesForeAlpha), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , ThemeBuiltInValues,
    ::testing::Values(
        BuiltInCase{"Sunset Sky", {0x373B3C, 0xD5D5D5}, {0xD5D5D5, 0x202223}, {0x222727, 0xDCDCDC}, 0, 0x33, 1},
        BuiltInCase{"Starry Sky", {0x373B3C, 0xD5D5D5}, {0xD5D5D5, 0x202223}, {0x222727, 0xDCDCDC}, 0, 0x33, 1},
        BuiltInCase{"Evening Sky", {0x373B3C, 0xD5D5D5}, {0xD5D5D5, 0x2E3132}, {0x222727, 0xDCDCDC}, 0x300, 0, 1},
        BuiltInCase{"Midnight", {0x373B3C, 0xD5D5D5}, {0xC0C0C0, 0x000000}, {0x222727, 0xDCDCDC}, 0x300, 0, 1},
        BuiltInCase{"Bright Sky", {0xEAEAEA, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x200, 0x33, 0},
        BuiltInCase{"Morning Sky", {0xEAEAEA, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x200, 0x33, 0},
        BuiltInCase{"Day & Night", {0x373B3D, 0xD5D5D5}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x300, 0, 0},
        BuiltInCase{"Classic", {-2, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x31B, 0, 0},
        BuiltInCase{"Gray Sky", {-2, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x300, 0, 0},
        BuiltInCase{"Blue Sky", {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x300, 0, 0},
        BuiltInCase{"Rain Cloud", {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x300, 0, 0},
        BuiltInCase{"Ocean", {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xF7F7F7, 0x000000}, 0x300, 0, 0}),
    [](const ::testing::TestParamInfo<BuiltInCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        }
        return name;
    });

using ThemeBuiltInSwitch = ThemeFixture;

TEST_F(ThemeBuiltInSwitch, EmptyNameIsSunsetSky)
{
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 0);
    theme().ChangeTheme(QString(), 1, 0);
    EXPECT_EQ(theme().fName, QStringLiteral("Sunset Sky"));
    EXPECT_EQ(raw(EditorBack), 0x202223);
    EXPECT_EQ(raw(FindResultsBack), 0x43257F);
    EXPECT_EQ(raw(OutputWarningFore), 0x6D46F0);
    // A fresh theme starts as the default one.
    RTheme fresh;
    EXPECT_EQ(fresh.fName, QStringLiteral("Sunset Sky"));
    EXPECT_EQ(fresh.fResetOnSwitch, 1);
}

TEST_F(ThemeBuiltInSwitch, OverrideSetsOfTheOlderThemes)
{
    theme().ChangeTheme(QStringLiteral("Classic"), 1, 0);
    EXPECT_EQ(raw(HexAddressesFore), 0x000000);
    EXPECT_EQ(raw(GraphFindItemFore), 0xFF4040);
    EXPECT_EQ(raw(GraphFindSelectedFore), 0x008080);
    theme().ChangeTheme(QStringLiteral("Rain Cloud"), 1, 0);
    EXPECT_EQ(raw(FileTabsSelectedBack), 0xDCDCDC);
    EXPECT_EQ(raw(TableInactiveSelectedRowBack), gColorNone);
    EXPECT_EQ(raw(HexAlternatingLinesBack), 0xF0F0F0);
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    EXPECT_EQ(raw(HexAlternatingLinesBack), 0x232323);
    EXPECT_EQ(raw(TableHeaderFore), 0x000000);
    EXPECT_EQ(raw(FindResultsBack), 0x932F50);
    EXPECT_EQ(raw(OutputWarningFore), 0xFF66B3);
    theme().ChangeTheme(QStringLiteral("Starry Sky"), 1, 0);
    for (int slot : {6, 7, 18, 19, 21, 22, 33, 34, 65, 66, 67, 71, 85, 134, 137, 139, 141}) {
        EXPECT_EQ(raw(slot), gColorNone) << slot;
    }
    EXPECT_EQ(raw(TableSelectedCellFore), R_ScaleColor(kPaletteHighlight, 1.4));
    EXPECT_EQ(raw(DockHeaderHighlightedBack), raw(TableHeaderBack));
    theme().ChangeTheme(QStringLiteral("Morning Sky"), 1, 0);
    EXPECT_EQ(raw(TableSelectedCellFore), R_ScaleColor(kPaletteHighlight, 0.4));
    EXPECT_EQ(raw(FileTabsHighlightedBack), 0xF4E5CC);
    EXPECT_EQ(raw(HexAddressesBack), gColorNone);
    theme().ChangeTheme(QStringLiteral("Day & Night"), 1, 0);
    EXPECT_EQ(raw(StatusBarBack), 0xFFFFFF);
    EXPECT_EQ(raw(FileTabsDivisionLineFore), 0x575757);
}

TEST_F(ThemeBuiltInSwitch, ResetDecidesWhetherModifiedColoursStay)
{
    theme().ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    theme().SetColor(EditorBack, 0x112233);
    theme().SetModified(EditorBack, 1);
    theme().SetColor(StyleMarkerBack, 0x445566);
    theme().SetModified(StyleMarkerBack, 1);
    theme().ChangeTheme(QStringLiteral("Midnight"), 0, 0);
    EXPECT_EQ(raw(EditorBack), 0x112233);
    EXPECT_EQ(raw(StyleMarkerBack), 0x445566);
    EXPECT_EQ(raw(AppBack), 0x373B3C);
    EXPECT_EQ(theme().GetModified(EditorBack), 1);
    EXPECT_EQ(theme().GetModified(StyleMarkerBack), 1);
    EXPECT_EQ(theme().IsModified(1), 1);
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    EXPECT_EQ(raw(EditorBack), 0x000000);
    EXPECT_EQ(theme().GetModified(EditorBack), 0);
    EXPECT_EQ(theme().IsModified(1), 0);
    for (uint64_t word : theme().fModifiedMask) {
        EXPECT_EQ(word, 0u);
    }
}

TEST_F(ThemeBuiltInSwitch, CustomThemeLiesOverItsBase)
{
    theme().fCustomBase = QStringLiteral("Midnight");
    theme().fCustomName = QStringLiteral("Ocean");
    theme().fCustomCount = 3;
    theme().fCustomIndex = {EditorBack, 400, AppFore};
    theme().fCustomColor = {0x101010, 0x202020, 0x303030};
    theme().fCustomNative = 0x5;
    theme().fCustomFlags = 0x7;
    theme().fCustomRounded = 0x9;
    theme().ChangeTheme(QStringLiteral("Custom (Ocean)"), 1, 0);
    EXPECT_EQ(theme().fName, QStringLiteral("Custom (Ocean)"));
    EXPECT_TRUE(theme().IsCustomTheme());
    EXPECT_EQ(raw(EditorBack), 0x101010);
    EXPECT_EQ(raw(AppFore), 0x303030);
    EXPECT_EQ(raw(AppBack), 0x373B3C);
    EXPECT_EQ(theme().IsDark(), 1);
    EXPECT_EQ(theme().GetStyleBackColor(7, nullptr), 0x19197F);
    EXPECT_EQ(theme().fNative, 0x5);
    EXPECT_EQ(theme().fFlags, 0x7);
    EXPECT_EQ(theme().fRounded, 0x9);
    // Dark style colours.
    ASSERT_NE(theme().FindSyntaxStyle(QStringLiteral("keyword")), nullptr);
    EXPECT_EQ(theme().FindSyntaxStyle(QStringLiteral("keyword"))->fColor.fore, 0xFF75BA);

    // An empty base is not the default theme: the light base table.
    theme().fCustomBase.clear();
    theme().fCustomCount = 0;
    theme().ClearCustomArrays();
    theme().ChangeTheme(QStringLiteral("Custom"), 1, 0);
    EXPECT_EQ(raw(EditorBack), 0xFFFFFF);
    EXPECT_EQ(raw(AppBack), 0xFFFFFF);
    EXPECT_EQ(theme().IsDark(), 0);
}

TEST_F(ThemeBuiltInSwitch, CustomDescriptiveName)
{
    theme().fCustomName = QStringLiteral("Custom");
    EXPECT_EQ(theme().GetCustomDescriptiveName(), QStringLiteral("Custom"));
    theme().fCustomName = QStringLiteral("Ocean");
    EXPECT_EQ(theme().GetCustomDescriptiveName(), QStringLiteral("Custom (Ocean)"));
    theme().fCustomName.clear();
    EXPECT_EQ(theme().GetCustomDescriptiveName(), QStringLiteral("Custom ()"));
}

struct ListCase
{
    const char* label;
    int kind, separators, older, custom;
    QStringList expected;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.label;
}

class ThemeBuiltInList : public ThemeFixture, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ThemeBuiltInList, NamesInOrder)
{
    const ListCase& c = GetParam();
    theme().fCustomName = QStringLiteral("Ocean");
    EXPECT_EQ(theme().GetThemeList(c.kind, c.separators, c.older, c.custom), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , ThemeBuiltInList,
    ::testing::Values(
        ListCase{
            "OlderOnly", 0, 0, 1, 0, {"Evening Sky", "Blue Sky", "Rain Cloud", "Day & Night", "Midnight", "Classic"}},
        ListCase{"Everything",
                 1,
                 1,
                 0,
                 1,
                 {"Sunset Sky (Dark)", "Starry Sky (Dark)", "Bright Sky (Light)", "Morning Sky (Light)",
                  "-----Older Themes-----", "Evening Sky (Dark)", "Blue Sky (Light)", "Rain Cloud (Light)",
                  "Day & Night (Mixed)", "Midnight (Dark)", "Classic (Light)", "-----Custom Themes-----",
                  "Custom (Ocean)"}},
        ListCase{"PlainWithCustom",
                 0,
                 0,
                 0,
                 1,
                 {"Sunset Sky", "Starry Sky", "Bright Sky", "Morning Sky", "Evening Sky", "Blue Sky", "Rain Cloud",
                  "Day & Night", "Midnight", "Classic", "Custom (Ocean)"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.label); });

// Syntax styles.
using ThemeBuiltInStyles = ThemeFixture;

QStringList StyleNames(const RSyntaxStyleList& list)
{
    QStringList names;
    for (const auto& s : list)
        names << s->fName;
    return names;
}

TEST_F(ThemeBuiltInStyles, BuiltInStylesGoBeforeTheAddedOnes)
{
    theme().fStyles.clear();
    const RTextColor pair(0x10, gColorNone);
    EXPECT_EQ(theme().AddSyntaxStyle(QStringLiteral("A"), pair, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(theme().AddSyntaxStyle(QStringLiteral("X"), pair, 0, 0, 1, nullptr, nullptr), 1);
    EXPECT_EQ(theme().AddSyntaxStyle(QStringLiteral("Y"), pair, 0, 0, 1, nullptr, nullptr), 2);
    EXPECT_EQ(theme().AddSyntaxStyle(QStringLiteral("B"), pair, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(theme().AddSyntaxStyle(QStringLiteral("Z"), pair, 0, 0, 1, nullptr, nullptr), 4);
    EXPECT_EQ(StyleNames(theme().fStyles), QStringList({"A", "B", "X", "Y", "Z"}));
    EXPECT_EQ(theme().FindSyntaxStyleIndex(QStringLiteral("Y")), 3);
    EXPECT_EQ(theme().FindSyntaxStyleIndex(QStringLiteral("y")), -1);
    EXPECT_EQ(theme().DeleteSyntaxStyle(QStringLiteral("X")), 0);
    EXPECT_EQ(theme().DeleteSyntaxStyle(QStringLiteral("X")), -1);
    EXPECT_EQ(StyleNames(theme().fStyles), QStringList({"A", "B", "Y", "Z"}));
}

TEST_F(ThemeBuiltInStyles, AddedStyleTakesThePairOfTheTheme)
{
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    const RTextColor light(0x111111, gColorNone);
    const RTextColor dark(0x222222, gColorNone);
    const int index = theme().AddSyntaxStyle(QStringLiteral("mine"), RTextColor(), 1, 0, 1, &light, &dark);
    const RSyntaxStyle& s = *theme().fStyles[size_t(index)];
    EXPECT_EQ(s.fColor, dark);
    EXPECT_EQ(s.fDefaultLightColor, light);
    EXPECT_EQ(s.fDefaultDarkColor, dark);
    // Added styles survive switches and follow the theme's darkness.
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 1);
    ASSERT_NE(theme().FindSyntaxStyle(QStringLiteral("mine")), nullptr);
    EXPECT_EQ(theme().FindSyntaxStyle(QStringLiteral("mine"))->fColor, light);
    EXPECT_EQ(theme().FindSyntaxStyle(QStringLiteral("mine"))->fCustom, 1);
    EXPECT_EQ(theme().fStyles.back()->fName, QStringLiteral("mine"));
}

TEST_F(ThemeBuiltInStyles, ModifiedStyleKeepsItsColoursUnlessReset)
{
    theme().ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    RSyntaxStyle* keyword = theme().FindSyntaxStyle(QStringLiteral("keyword"));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->fColor.fore, 0x933AFF);
    keyword->fColor = RTextColor(0x0000AB, gColorNone);
    keyword->fModified = 1;
    keyword->fLightColor = RTextColor(0x000001, gColorNone);
    keyword->fDarkColor = RTextColor(0x000002, gColorNone);
    // Not reset: the user's colours, but the pair for the theme's darkness is still chosen.
    theme().ChangeTheme(QStringLiteral("Midnight"), 0, 0);
    EXPECT_EQ(keyword->fColor, RTextColor(0x000002, gColorNone));
    EXPECT_EQ(keyword->fModified, 1);
    // Reset: the theme's colour and the flag cleared (its own pairs, left unset here, would still win).
    keyword->fLightColor = keyword->fDarkColor = RTextColor(gColorNone, gColorNone);
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    EXPECT_EQ(keyword->fColor.fore, 0xFF75BA);
    EXPECT_EQ(keyword->fModified, 0);
}

struct StyleTableCase
{
    const char* theme;
    const char* style;
    RTextColor color;
    int bold;
};

void PrintTo(const StyleTableCase& c, std::ostream* os)
{
    *os << c.theme << " " << c.style;
}

class ThemeBuiltInStyleTable : public ThemeFixture, public ::testing::WithParamInterface<StyleTableCase>
{
};

TEST_P(ThemeBuiltInStyleTable, ColoursOfTheBuiltInStyles)
{
    const StyleTableCase& c = GetParam();
    theme().ChangeTheme(QLatin1String(c.theme), 1, 1);
    EXPECT_EQ(theme().fStyles.size(), 25u);
    const RSyntaxStyle* s = theme().FindSyntaxStyle(QLatin1String(c.style));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fColor, c.color);
    EXPECT_EQ(s->fBold, c.bold);
    EXPECT_EQ(s->fCustom, 0);
}

INSTANTIATE_TEST_SUITE_P(, ThemeBuiltInStyleTable,
                         ::testing::Values(StyleTableCase{"Sunset Sky", "keyword", {0x6D46F0, -1}, 0},
                                           StyleTableCase{"Midnight", "keyword", {0xFF75BA, -1}, 0},
                                           StyleTableCase{"Bright Sky", "comment", {0x969696, -1}, 0},
                                           StyleTableCase{"Blue Sky", "comment", {0x808080, -1}, 0},
                                           StyleTableCase{"Classic", "type", {0xFF0000, -1}, 0},
                                           StyleTableCase{"Blue Sky", "type.definition", {0xBF5F00, -1}, 1},
                                           StyleTableCase{"Midnight", "function.definition", {0x50D8D6, -1}, 1},
                                           StyleTableCase{"Midnight", "calculator.result", {0xEAEAEA, 0x575757}, 0},
                                           StyleTableCase{"Morning Sky", "calculator.result", {0x000000, 0xE0E0E0}, 0},
                                           StyleTableCase{"Classic", "tag.name", {0xFF0000, -1}, 0},
                                           StyleTableCase{"Starry Sky", "injection", {-1, -1}, 0}));

TEST_F(ThemeBuiltInStyles, OlderNamesFindTheirSuccessors)
{
    const std::pair<const char*, const char*> names[] = {{"tag-php", "tag.php"},
                                                         {"code-keyword", "keyword"},
                                                         {"code-data-type", "type"},
                                                         {"calculator-result", "calculator.result"},
                                                         {"keyword", "keyword"}};
    for (const auto& [old, now] : names) {
        const RSyntaxStyle* s = theme().FindAlternateSyntaxStyle(QLatin1String(old));
        ASSERT_NE(s, nullptr) << old;
        EXPECT_EQ(s->fName, QLatin1String(now));
    }
    EXPECT_EQ(theme().FindAlternateSyntaxStyle(QStringLiteral("code-nothing")), nullptr);
    theme().AddSyntaxStyle(QStringLiteral("tag-php"), RTextColor(), 0, 0, 0, nullptr, nullptr);
    theme().DeleteOldSyntaxStyles();
    EXPECT_EQ(theme().FindSyntaxStyle(QStringLiteral("tag-php")), nullptr);
    EXPECT_NE(theme().FindSyntaxStyle(QStringLiteral("tag.php")), nullptr);
}

TEST_F(ThemeBuiltInStyles, StyleRecordGatesByVersion)
{
    RSyntaxStyle full;
    full.fName = QStringLiteral("style1");
    full.fColor = RTextColor(1, 2);
    full.fModified = 1;
    full.fCustom = 1;
    full.fBold = 1;
    full.fLightColor = RTextColor(3, 4);
    full.fDarkColor = RTextColor(5, 6);
    full.fDefaultLightColor = RTextColor(7, 8);
    full.fDefaultDarkColor = RTextColor(9, 10);
    struct Gate
    {
        int version;
        int flags, pairs, bold;
    };
    for (const Gate g : {Gate{8000, 0, 0, 0}, Gate{8001, 1, 0, 0}, Gate{9003, 1, 0, 0}, Gate{9004, 1, 1, 0},
                         Gate{15010, 1, 1, 0}, Gate{15011, 1, 1, 1}, Gate{17013, 1, 1, 1}}) {
        SCOPED_TRACE(g.version);
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(full.Write(f, g.version), 0);
        EXPECT_EQ(std::ftell(f), RSyntaxStyle::MinRecordBytes(g.version) + 2 * 6);
        std::rewind(f);
        RSyntaxStyle read;
        ASSERT_EQ(read.Read(f, g.version), 0);
        std::fclose(f);
        EXPECT_EQ(read.fName, full.fName);
        EXPECT_EQ(read.fColor, full.fColor);
        EXPECT_EQ(read.fModified, g.flags);
        EXPECT_EQ(read.fCustom, g.flags);
        EXPECT_EQ(read.fDefaultDarkColor, g.pairs ? full.fDefaultDarkColor : RTextColor(-1, -1));
        EXPECT_EQ(read.fBold, g.bold);
        EXPECT_EQ(read.Compare(full), g.flags && g.bold ? 1 : 0);
    }
}

TEST_F(ThemeBuiltInStyles, SwitchColorPrefersThePairOfTheKind)
{
    RSyntaxStyle s;
    s.fColor = RTextColor(1, 1);
    s.SwitchColor(0);
    EXPECT_EQ(s.fColor, RTextColor(1, 1));
    s.fDarkColor = RTextColor(gColorNone, 5);
    s.SwitchColor(0);
    EXPECT_EQ(s.fColor, RTextColor(gColorNone, 5));
    s.fLightColor = RTextColor(7, gColorNone);
    s.SwitchColor(0);
    EXPECT_EQ(s.fColor, RTextColor(7, gColorNone));
    s.SwitchColor(1);
    EXPECT_EQ(s.fColor, RTextColor(gColorNone, 5));
}

TEST_F(ThemeBuiltInStyles, CopyMakesAnExactCopy)
{
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    theme().SetModified(EditorBack, 1);
    theme().fCustomCount = 1;
    theme().fCustomIndex = {3};
    theme().fCustomColor = {0x33};
    RTheme copy;
    copy.fCustomStyles = std::make_unique<RSyntaxStyleList>();
    copy.Copy(theme());
    EXPECT_EQ(copy.fName, QStringLiteral("Midnight"));
    EXPECT_EQ(copy.GetColor(EditorBack), 0x000000);
    EXPECT_EQ(copy.GetModified(EditorBack), 1);
    EXPECT_EQ(copy.fCustomIndex, std::vector<int32_t>({3}));
    EXPECT_EQ(copy.fCustomStyles, nullptr);
    EXPECT_EQ(RTheme::CompareSyntaxStyles(copy.fStyles, theme().fStyles), 1);
    copy.fStyles[0]->fBold = 1;
    EXPECT_EQ(RTheme::CompareSyntaxStyles(copy.fStyles, theme().fStyles), 0);
}
