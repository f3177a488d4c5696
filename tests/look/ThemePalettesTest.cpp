#include "ThemeFixture.h"

#include <QComboBox>
#include <QListView>

using namespace RSlot;

using ThemePalettes = ThemeFixture;

TEST_F(ThemePalettes, TableKeepsTheApplicationHighlightWhenItsSlotsAreUnset)
{
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 0);
    ASSERT_EQ(raw(TableSelectedRowFore), gColorNone);
    ASSERT_EQ(raw(TableSelectedRowBack), gColorNone);
    theme().SetColor(TableBack, 0x010203);
    theme().SetColor(TableInactiveSelectedRowBack, gColorNone);
    theme().SetColor(TableInactiveSelectedRowFore, 0x0A0B0C);
    const QPalette palette = theme().BuildPaletteForTable();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), R_MakeQColor(kPaletteHighlight));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::HighlightedText), R_MakeQColor(kPaletteHighlightedText));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), R_MakeQColor(kPaletteHighlight));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText), QColor(0x0C, 0x0B, 0x0A));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(3, 2, 1));

    theme().SetColor(TableSelectedRowFore, 0x000011);
    theme().SetColor(TableSelectedRowBack, 0x000022);
    theme().SetColor(TableInactiveSelectedRowBack, 0x000033);
    const QPalette set = theme().BuildPaletteForTable();
    EXPECT_EQ(set.color(QPalette::Active, QPalette::HighlightedText), QColor(0x11, 0, 0));
    EXPECT_EQ(set.color(QPalette::Active, QPalette::Highlight), QColor(0x22, 0, 0));
    EXPECT_EQ(set.color(QPalette::Inactive, QPalette::Highlight), QColor(0x33, 0, 0));
}

TEST_F(ThemePalettes, NativeDialogsKeepTheStartupPaletteButItsLinks)
{
    QPalette start = FixedPalette();
    start.setColor(QPalette::Active, QPalette::Link, QColor(1, 2, 3));
    start.setColor(QPalette::Inactive, QPalette::Link, QColor(4, 5, 6));
    start.setColor(QPalette::Active, QPalette::LinkVisited, QColor(7, 8, 9));
    RApplication::SetStartupPalette(start);
    theme().ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    ASSERT_TRUE(theme().fNative & RTheme::kNativeDialogs);
    const QPalette palette = theme().BuildPaletteForApplication();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(palette.color(group, QPalette::Link), QColor(1, 2, 3)) << group;
        EXPECT_EQ(palette.color(group, QPalette::LinkVisited), QColor(1, 2, 3)) << group;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Text, QPalette::Highlight, QPalette::Button}) {
            EXPECT_EQ(palette.color(group, role), start.color(group, role)) << group << " " << role;
        }
    }
}

TEST_F(ThemePalettes, ThemedApplicationPaletteFromTheDialogSlots)
{
    theme().ChangeTheme(QStringLiteral("Sunset Sky"), 1, 0);
    ASSERT_FALSE(theme().fNative & RTheme::kNativeDialogs);
    theme().SetColor(DialogLinesFore, 0x808080);
    theme().SetColor(DialogBack, 0x000000);
    theme().SetColor(DialogButtonFore, 0xFFFFFF);
    theme().SetColor(DialogDisabledTextForeAlpha, 51);
    const QPalette palette = theme().BuildPaletteForApplication();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), theme().GetQColor(DialogEntryFieldBack));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Link), theme().GetQColor(DialogLinkFore));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Light), QColor(192, 192, 192));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Midlight), QColor(160, 160, 160));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Dark), QColor(89, 89, 89));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::AlternateBase), QColor(128, 128, 128));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Shadow), QColor(0, 0, 0));
    // White over black at 51/255.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(51, 51, 51));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), QColor(255, 255, 255));
}

TEST_F(ThemePalettes, TitleBarMenusHeadersAndCombos)
{
    theme().ChangeTheme(QStringLiteral("Midnight"), 1, 0);
    const QPalette title = theme().BuildPaletteForTitleBar();
    EXPECT_EQ(title.color(QPalette::Active, QPalette::Window), QColor(0x27, 0x27, 0x22));
    EXPECT_EQ(title.color(QPalette::Disabled, QPalette::WindowText),
              theme().MakeDisabledColor(theme().GetQColor(TitleBarDisabledTextFore), TitleBarBack,
                                        TitleBarDisabledTextForeAlpha));
    const QPalette menus = theme().BuildPaletteForMenus();
    EXPECT_EQ(menus.color(QPalette::Active, QPalette::Window), QColor(0x4C, 0x4B, 0x46));
    EXPECT_EQ(menus.color(QPalette::Active, QPalette::Text), QColor(0xF0, 0xF0, 0xF0));
    theme().SetNative(RTheme::kNativeMenus, 1);
    EXPECT_EQ(theme().BuildPaletteForMenus().color(QPalette::Active, QPalette::Window),
              FixedPalette().color(QPalette::Active, QPalette::Window));
    const QPalette header = theme().BuildPaletteForTableHeader();
    EXPECT_EQ(header.color(QPalette::Active, QPalette::Window), theme().GetQColor(TableHeaderBack));
    EXPECT_EQ(header.color(QPalette::Active, QPalette::Mid), theme().GetQColor(TableHeaderHighlightBack));

    QComboBox combo;
    const QPalette before = combo.palette();
    theme().SetPaletteForCombo(&combo);
    EXPECT_EQ(combo.view()->palette().color(QPalette::Active, QPalette::Text), theme().GetQColor(AppFore));
    EXPECT_EQ(combo.view()->palette().color(QPalette::Active, QPalette::Window), theme().GetQColor(AppBack));
    EXPECT_EQ(combo.palette(), before);
}
