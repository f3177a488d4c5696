#include "ConfigFixture.h"

#include <QApplication>

// The theme record in its place in the configuration file, and the steps after it.
struct ThemeSwitchCase
{
    int version;
    const char* written;
    const char* read;
};

void PrintTo(const ThemeSwitchCase& c, std::ostream* os)
{
    *os << c.version << " " << c.written;
}

class ThemeFileConfig : public ConfigFixture, public ::testing::WithParamInterface<ThemeSwitchCase>
{
};

TEST_P(ThemeFileConfig, OlderFilesSwitchToACurrentThemeAndThePaletteIsInstalled)
{
    const ThemeSwitchCase& c = GetParam();
    fConfig->CreateDefaults();
    gTheme->ChangeTheme(QLatin1String(c.written), 1, 0);
    gTheme->SetColor(196, 0x010203);
    gTheme->SetModified(196, 1);
    ASSERT_TRUE(fConfig->WriteFixture(c.version));
    gTheme->ChangeTheme(QStringLiteral("Classic"), 1, 0);
    QApplication::setPalette(QPalette(Qt::green));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    EXPECT_EQ(gTheme->fName, QLatin1String(c.read));
    // A switch drops the modified colours.
    EXPECT_EQ(gTheme->GetModified(196), gTheme->fName == QLatin1String(c.written) ? 1 : 0);
    const QPalette expected = gTheme->BuildPaletteForApplication();
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window),
              expected.color(QPalette::Active, QPalette::Window));
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::WindowText),
              expected.color(QPalette::Active, QPalette::WindowText));
    EXPECT_TRUE(closer.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(, ThemeFileConfig,
                         ::testing::Values(ThemeSwitchCase{12000, "Midnight", "Sunset Sky"},
                                           ThemeSwitchCase{15024, "Evening Sky", "Sunset Sky"},
                                           ThemeSwitchCase{15024, "Blue Sky", "Bright Sky"},
                                           ThemeSwitchCase{15024, "Day & Night", "Bright Sky"},
                                           ThemeSwitchCase{15025, "Midnight", "Midnight"},
                                           ThemeSwitchCase{17013, "Rain Cloud", "Rain Cloud"}),
                         [](const ::testing::TestParamInfo<ThemeSwitchCase>& info) {
                             std::string name = "v" + std::to_string(info.param.version) + "_";
                             for (const char* p = info.param.written; *p; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             }
                             return name;
                         });

using ThemeFileConfigStyles = ConfigFixture;

// Files 53 to 8001 kept the syntax styles in a list of their own: each joins the theme unless it is there already
// or named "none".
TEST_F(ThemeFileConfigStyles, OldStyleListJoinsTheTheme)
{
    fConfig->CreateDefaults();
    const RTextColor pair(0x123456, -1);
    gTheme->AddSyntaxStyle(QStringLiteral("legacy"), pair, 0, 0, 1, &pair, &pair);
    gTheme->AddSyntaxStyle(QStringLiteral("none"), pair, 0, 0, 1, &pair, &pair);
    gTheme->FindSyntaxStyle(QStringLiteral("keyword"))->fColor = RTextColor(1, 1);
    ASSERT_TRUE(fConfig->WriteFixture(8000));

    RTheme fresh;
    gTheme = &fresh;
    auto read = MakeConfig();
    BoxCloser closer;
    const bool ok = read->ReadBack();
    gTheme = fTheme.get();
    ASSERT_TRUE(ok);
    ASSERT_NE(fresh.FindSyntaxStyle(QStringLiteral("legacy")), nullptr);
    EXPECT_EQ(fresh.FindSyntaxStyle(QStringLiteral("legacy"))->fColor, pair);
    EXPECT_EQ(fresh.FindSyntaxStyle(QStringLiteral("none")), nullptr);
    EXPECT_NE(fresh.FindSyntaxStyle(QStringLiteral("keyword"))->fColor, RTextColor(1, 1));
    EXPECT_TRUE(closer.seen.empty());
}
