#include "ConfigFixture.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"

#include <QDir>

using ConfigFolders = ConfigFixture;

TEST_F(ConfigFolders, SettingTheDefaultStoresNothingButTheComparisonIsExact)
{
    const QString standard = RStandardPaths::GetDefaultTemplateDir();
    fConfig->SetTemplateDir(standard);
    EXPECT_EQ(fConfig->templateDir, QString());
    fConfig->SetTemplateDir(standard + QLatin1Char('/'));
    EXPECT_EQ(fConfig->templateDir, standard + QLatin1Char('/'));
    fConfig->SetScriptReposDir(RStandardPaths::GetDefaultScriptReposDir());
    EXPECT_EQ(fConfig->scriptReposDir, QString());
}

TEST_F(ConfigFolders, UnexpandedFoldersAreNeverCreated)
{
    const QString work = fRoot.Path(QStringLiteral("work"));
    QDir().mkpath(work);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(work);
    fConfig->SetTemplateDir(QStringLiteral("($BASEDIR)/T"));
    EXPECT_EQ(fConfig->GetTemplateDir(0), QStringLiteral("($BASEDIR)/T/"));
    RConfig::CreateDefaultTemplateDir(QStringLiteral("($BASEDIR)/T/"));
    const QString repos = fRoot.Path(QStringLiteral("repos")) + QLatin1Char('/');
    fConfig->SetTemplateReposDir(repos);
    EXPECT_EQ(fConfig->GetTemplateReposDir(0), repos);
    EXPECT_FALSE(R_DirectoryExists(repos));
    EXPECT_TRUE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QDir::setCurrent(saved);

    const QString scripts = fRoot.Path(QStringLiteral("scripts")) + QLatin1Char('/');
    fConfig->SetScriptDir(scripts);
    EXPECT_EQ(fConfig->GetScriptDir(0), scripts);
    EXPECT_TRUE(R_DirectoryExists(scripts));
}

struct LastDirCase
{
    const char* label;
    int kind;
    int mode;
    const char* current;  // "" none, "gone" a vanished folder, "here" an existing one
    const char* expected; // "shared", "own", "here"
};

void PrintTo(const LastDirCase& c, std::ostream* os)
{
    *os << c.label;
}

class ConfigFoldersLastDir : public ConfigFixture, public ::testing::WithParamInterface<LastDirCase>
{
};

TEST_P(ConfigFoldersLastDir, ModeDecidesTheStartFolder)
{
    const LastDirCase& c = GetParam();
    const QString shared = fRoot.Path(QStringLiteral("shared")) + QLatin1Char('/');
    const QString own = fRoot.Path(QStringLiteral("own")) + QLatin1Char('/');
    const QString here = fRoot.Path(QStringLiteral("here"));
    QDir().mkpath(here);
    fConfig->fLastDir = shared;
    fConfig->fLastDirs[0] = own;
    fConfig->fLastDirs[1] = own;
    fConfig->fLastTemplateDir = own;
    fConfig->SetLastDirType(c.kind, c.mode);
    QString current = QLatin1String(c.current);
    if (current == QLatin1String("gone"))
        current = fRoot.Path(QStringLiteral("gone"));
    else if (current == QLatin1String("here"))
        current = here;
    const QString expected = QLatin1String(c.expected) == QLatin1String("shared") ? shared
                             : QLatin1String(c.expected) == QLatin1String("own")  ? own
                                                                                  : here + QLatin1Char('/');
    EXPECT_EQ(fConfig->GetLastDir(c.kind, current), expected);
    EXPECT_EQ(gSettings->GetLastDir(c.kind, current), expected);
}

INSTANTIATE_TEST_SUITE_P(, ConfigFoldersLastDir,
                         ::testing::Values(LastDirCase{"Mode2NoFolder", 1, 2, "", "shared"},
                                           LastDirCase{"Mode2Folder", 1, 2, "here", "here"},
                                           LastDirCase{"Mode3Vanished", 0, 3, "gone", "own"},
                                           LastDirCase{"Mode1Own", 0, 1, "here", "own"},
                                           LastDirCase{"Mode0Shared", 0, 0, "here", "shared"},
                                           LastDirCase{"TemplateKindOwn", 4, 1, "", "own"}),
                         [](const ::testing::TestParamInfo<LastDirCase>& info) { return info.param.label; });

TEST_F(ConfigFolders, RememberingALastFolder)
{
    const QString shared = fConfig->fLastDir;
    fConfig->SetLastDir(0, fRoot.Path(QStringLiteral("missing")));
    EXPECT_EQ(fConfig->fLastDir, shared);
    EXPECT_EQ(fConfig->fLastDirs[0], QString());

    const QString t = fRoot.Path(QStringLiteral("home"));
    fConfig->SetLastDirType(4, 1);
    fConfig->SetLastDir(4, t);
    EXPECT_EQ(fConfig->fLastTemplateDir, t + QLatin1Char('/'));
    EXPECT_EQ(fConfig->fLastDir, shared);
    fConfig->SetLastDirType(0, 0);
    fConfig->SetLastDir(0, t);
    EXPECT_EQ(fConfig->fLastDirs[0], t + QLatin1Char('/'));
    EXPECT_EQ(fConfig->fLastDir, t + QLatin1Char('/'));
}

struct MaskCase
{
    const char* date;
    const char* time;
    const char* dateMask;
    const char* timeMask;
    const char* dateTimeMask;
};

class ConfigFoldersMasks : public ConfigFixture, public ::testing::WithParamInterface<MaskCase>
{
};

TEST_P(ConfigFoldersMasks, InputMasksOfTheFormats)
{
    const MaskCase& c = GetParam();
    fConfig->SetDefaultDateFormat(QLatin1String(c.date));
    fConfig->SetDefaultTimeFormat(QLatin1String(c.time));
    EXPECT_EQ(fConfig->GetDefaultDateMask(), QLatin1String(c.dateMask));
    EXPECT_EQ(fConfig->GetDefaultTimeMask(), QLatin1String(c.timeMask));
    EXPECT_EQ(fConfig->GetDefaultDateTimeMask(), QLatin1String(c.dateTimeMask));
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigFoldersMasks,
    ::testing::Values(MaskCase{"MM/dd/yyyy", "hh:mm:ss", "99/99/9999", "99:99:99", "99/99/9999 99:99:99"},
                      MaskCase{"dd/MM/yyyy", "hh:mm:ss", "", "99:99:99", ""},
                      MaskCase{"yyyy-MM-dd", "hh:mm:ss ap", "9999-99-99", "99:99:99 AA", "9999-99-99 99:99:99 AA"},
                      MaskCase{"yyyy-MM-dd", "HH:mm", "9999-99-99", "", ""}));

TEST_F(ConfigFolders, DefaultFormatsAreStoredEmpty)
{
    fConfig->SetDefaultDateFormat(QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(fConfig->dateFormat, QString());
    fConfig->SetDefaultTimeFormat(QStringLiteral("HH:mm"));
    EXPECT_EQ(fConfig->GetDefaultDateTimeFormat(), QStringLiteral("MM/dd/yyyy HH:mm"));
}

TEST_F(ConfigFolders, SmallSettings)
{
    int symbols[10];
    fConfig->GetShowWhitespaceCharacters(symbols, 1);
    int defaults[10];
    RConfig::GetDefaultWhitespaceCharacters(defaults);
    EXPECT_TRUE(std::equal(symbols, symbols + 10, defaults));
    EXPECT_EQ(defaults[0], 0x2E);
    EXPECT_EQ(defaults[9], 0x2798);
    fConfig->GetShowWhitespaceCharacters(symbols, 0);
    EXPECT_EQ(std::count(symbols, symbols + 10, 0), 10);
    symbols[3] = 0x41;
    fConfig->SetShowWhitespaceCharacters(symbols);
    fConfig->GetShowWhitespaceCharacters(symbols, 1);
    EXPECT_EQ(symbols[3], 0x41);
    EXPECT_EQ(symbols[2], defaults[2]);

    fConfig->compileWarningMask = 0;
    EXPECT_EQ(fConfig->GetShowCompileWarningType(0), 1);
    EXPECT_EQ(fConfig->GetShowCompileWarningType(16), 0);
    fConfig->SetShowCompileWarningType(16, 1);
    EXPECT_EQ(fConfig->GetShowCompileWarningType(16), 1);

    EXPECT_EQ(RConfig::IndexToStartupAction(5), 0);
    EXPECT_EQ(RConfig::StartupActionToIndex(-1), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RConfig::StartupActionToIndex(RConfig::IndexToStartupAction(i)), i);
    EXPECT_EQ(RConfig::IndexToStartupAction(0), 4);

    fConfig->fImportByte = QStringLiteral("0x41");
    EXPECT_EQ(fConfig->GetDefaultImportByte(), 65);
    fConfig->fImportByte = QStringLiteral("12");
    EXPECT_EQ(fConfig->GetDefaultImportByte(), 12);

    fConfig->fRecentFiles.Add(QStringLiteral("/b"));
    fConfig->fRecentFiles.Add(QStringLiteral("/a"));
    EXPECT_EQ(fConfig->FindRecentFile(QStringLiteral("/b")), 1);
    EXPECT_EQ(fConfig->FindRecentFile(QStringLiteral("/B")), -1);
}

TEST_F(ConfigFolders, NewsIsReplacedOnlyByAHigherRevision)
{
    fConfig->fNews = QStringLiteral("<news revision=\"3\">old</news>");
    const QString same = fRoot.Write(QStringLiteral("same.news"), "<news revision=\"3\">\nnew\n");
    EXPECT_EQ(fConfig->UpdateNews(same), QStringLiteral("<news revision=\"3\">old</news>"));
    const QString newer = fRoot.Write(QStringLiteral("newer.news"), "<news revision=\"4\">\nline\nlast\n");
    EXPECT_EQ(fConfig->UpdateNews(newer), QStringLiteral("<news revision=\"4\">\nline\nlast\n"));
    EXPECT_EQ(fConfig->UpdateNews(fRoot.Path(QStringLiteral("missing.news"))), fConfig->fNews);
}
