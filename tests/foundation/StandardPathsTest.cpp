#include "NullMainWindowLink.h"
#include "RApplication.h"
#include "RSettings.h"
#include "RStandardPaths.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Stands in for the main window's status bar.
class StatusLink : public NullMainWindowLink
{
public:
    QStringList warnings;
    int lastHold = 0;
    int lastWait = 1;

    void ShowStatusWarning(const QString& text, int holdMs, int wait) override
    {
        warnings << text;
        lastHold = holdMs;
        lastWait = wait;
    }
};

QString Uid()
{
    return QString::number(geteuid());
}

// A program in a scratch folder, with the user's folders redirected into it as well, so that nothing here
// touches the real home folder.
class StandardPathsEnv : public ::testing::Test
{
protected:
    TestDir fDir;
    QString fRoot = fDir.Path(QString());
    QString fProg = fRoot + QStringLiteral("/stick/app/");
    ScopedEnv fHome{"HOME", fRoot + QStringLiteral("/home")};
    ScopedEnv fConfigHome{"XDG_CONFIG_HOME", fRoot + QStringLiteral("/config")};
    ScopedEnv fDataHome{"XDG_DATA_HOME", fRoot + QStringLiteral("/data")};
    StatusLink fLink;
    QString fSavedDirs[6];

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(fProg));
        RApplication::SetApplicationFilePathForTest(fProg + QStringLiteral("zyqeditor"));
        R_SetMainWindowLink(&fLink);
        QString* dirs[] = {&gSettings->templateDir,    &gSettings->scriptDir, &gSettings->templateReposDir,
                           &gSettings->scriptReposDir, &gSettings->syntaxDir, &gSettings->syntaxDLLDir};
        for (int i = 0; i < 6; ++i)
            fSavedDirs[i] = *dirs[i];
    }

    void TearDown() override
    {
        QString* dirs[] = {&gSettings->templateDir,    &gSettings->scriptDir, &gSettings->templateReposDir,
                           &gSettings->scriptReposDir, &gSettings->syntaxDir, &gSettings->syntaxDLLDir};
        for (int i = 0; i < 6; ++i)
            *dirs[i] = fSavedDirs[i];
        R_SetMainWindowLink(nullptr);
        RApplication::SetApplicationFilePathForTest(QString());
        RStandardPaths::SetCurrentDir(QString());
    }

    void MakePortable() { ASSERT_FALSE(fDir.Write(QStringLiteral("stick/app/portable.dat"), "").isEmpty()); }

    QString Docs() const { return fRoot + QStringLiteral("/home/Documents/Glimtrax/"); }

    static QString Expand(const QString& path, int* result = nullptr)
    {
        QString output = QStringLiteral("stale");
        const int code = R_ExpandEnv(path, &output);
        if (result)
            *result = code;
        return output;
    }
};

} // namespace

TEST(StandardPathsProgram, ProgramAndBaseFolders)
{
    struct Case
    {
        const char* program;
        const char* progWith;
        const char* progWithout;
        const char* base;
        const char* templates; // "($BASEDIR)/Zyq Templates/" expanded
    };
    const Case cases[] = {
        {"/opt/app/zyqeditor", "/opt/app/", "/opt/app", "/opt/", "/opt/Zyq Templates/"},
        {"/app/zyqeditor", "/app/", "/app", "/", "/Zyq Templates/"},
        {"/media/stick/app/zyqeditor", "/media/stick/app/", "/media/stick/app", "/media/stick/",
         "/media/stick/Zyq Templates/"},
    };
    for (const Case& c : cases) {
        RApplication::SetApplicationFilePathForTest(QString::fromUtf8(c.program));
        EXPECT_EQ(RStandardPaths::GetProgDir(true), QString::fromUtf8(c.progWith)) << c.program;
        EXPECT_EQ(RStandardPaths::GetProgDir(false), QString::fromUtf8(c.progWithout)) << c.program;
        EXPECT_EQ(RStandardPaths::GetBaseDir(), QString::fromUtf8(c.base)) << c.program;
        EXPECT_EQ(RStandardPaths::GetDataDir(true), QString::fromUtf8(c.progWith) + QStringLiteral("Data/"));
        EXPECT_EQ(RStandardPaths::GetDataDir(false), QString::fromUtf8(c.progWith) + QStringLiteral("Data"));
        QString expanded;
        EXPECT_EQ(R_ExpandEnv(QStringLiteral("($BASEDIR)/Zyq Templates/"), &expanded), 0);
        EXPECT_EQ(expanded, QString::fromUtf8(c.templates)) << c.program;
        EXPECT_EQ(R_ExpandEnv(RStandardPaths::GetDefaultSyntaxDLLDir(), &expanded), 0);
        EXPECT_EQ(expanded, QString::fromUtf8(c.progWith) + QStringLiteral("Data/tree-sitter/")) << c.program;
    }
    RApplication::SetApplicationFilePathForTest(QString());
}

TEST(StandardPathsCurrent, RememberedFolderElseWorkingFolder)
{
    RStandardPaths::SetCurrentDir(QString());
    EXPECT_EQ(RStandardPaths::GetCurrentDir(false), QDir::currentPath());
    EXPECT_EQ(RStandardPaths::GetCurrentDir(true), QDir::currentPath() + QLatin1Char('/'));

    RStandardPaths::SetCurrentDir(QStringLiteral("/data/work"));
    EXPECT_EQ(RStandardPaths::GetCurrentDir(true), QStringLiteral("/data/work/"));
    EXPECT_EQ(RStandardPaths::GetCurrentDir(false), QStringLiteral("/data/work"));
    RStandardPaths::SetCurrentDir(QStringLiteral("/data/work//"));
    EXPECT_EQ(RStandardPaths::GetCurrentDir(false), QStringLiteral("/data/work"));
    RStandardPaths::SetCurrentDir(QString());
}

TEST(StandardPathsCurrent, ReadersAndWritersOnTwoThreadsSeeWholeValues)
{
    const QString a = QStringLiteral("/first/folder/");
    const QString b = QStringLiteral("/second/much/longer/folder/name/");
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
            RStandardPaths::SetCurrentDir(i % 2 ? a : b);
    });
    int torn = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString seen = RStandardPaths::GetCurrentDir(true);
        if (seen != a && seen != b && seen != QDir::currentPath() + QLatin1Char('/'))
            ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    RStandardPaths::SetCurrentDir(QString());
}

TEST(StandardPathsDefaults, TemporaryFolderIsPerUserInNormalMode)
{
    RApplication::SetApplicationFilePathForTest(QStringLiteral("/nonexistent/app/zyqeditor"));
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(1, 0), QStringLiteral("/tmp/ZyqEditor-") + Uid() + QStringLiteral("/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(0, 0), QStringLiteral("/tmp/ZyqEditor-") + Uid());
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(0, 1), QStringLiteral("/tmp"));
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(1, 1), QStringLiteral("/tmp/"));
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(1, 1),
              QStringLiteral("/tmp/ZyqEditor-") + Uid() + QStringLiteral("/Recovery/"));
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(0, 1),
              QStringLiteral("/tmp/ZyqEditor-") + Uid() + QStringLiteral("/Recovery"));
    RApplication::SetApplicationFilePathForTest(QString());
}

TEST(StandardPathsDefaults, FixupPathAddsTheMakerFoldersOnce)
{
    RApplication::SetApplicationFilePathForTest(QStringLiteral("/opt/app/zyqeditor"));
    EXPECT_EQ(RStandardPaths::FixupPath(QStringLiteral("/d/x"), 1), QStringLiteral("/d/x/Glimtrax/Zyq Editor/"));
    EXPECT_EQ(RStandardPaths::FixupPath(QStringLiteral("/d/x/"), 0), QStringLiteral("/d/x/Glimtrax/Zyq Editor"));
    EXPECT_EQ(RStandardPaths::FixupPath(QStringLiteral("/d/Glimtrax/Zyq Editor"), 1),
              QStringLiteral("/d/Glimtrax/Zyq Editor/"));
    EXPECT_EQ(RStandardPaths::FixupPath(QStringLiteral("/d/Glimtrax/Zyq Editor//"), 0),
              QStringLiteral("/d/Glimtrax/Zyq Editor"));
    EXPECT_EQ(RStandardPaths::FixupPath(QString(), 1), QStringLiteral("/opt/app/"));
    EXPECT_EQ(RStandardPaths::FixupPath(QString(), 0), QStringLiteral("/opt/app"));
    RApplication::SetApplicationFilePathForTest(QString());
}

TEST_F(StandardPathsEnv, NormalModeFoldersLieUnderTheDocumentsFolder)
{
    EXPECT_EQ(RStandardPaths::GetDocumentsDir(true, true), Docs());
    EXPECT_TRUE(QFileInfo(Docs()).isDir());
    EXPECT_EQ(RStandardPaths::GetDocumentsDir(false, false), fRoot + QStringLiteral("/home/Documents"));

    EXPECT_EQ(RStandardPaths::GetDefaultProjectDir(), Docs() + QStringLiteral("Zyq Projects/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTemplateDir(), Docs() + QStringLiteral("Zyq Templates/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTemplateReposDir(), Docs() + QStringLiteral("Zyq Templates/Repository/"));
    EXPECT_EQ(RStandardPaths::GetDefaultScriptDir(), Docs() + QStringLiteral("Zyq Scripts/"));
    EXPECT_EQ(RStandardPaths::GetDefaultScriptReposDir(), Docs() + QStringLiteral("Zyq Scripts/Repository/"));
    EXPECT_EQ(RStandardPaths::GetDefaultSyntaxDir(), Docs() + QStringLiteral("Zyq Syntax/"));
    EXPECT_EQ(RStandardPaths::GetTutorialDir(), Docs() + QStringLiteral("Tutorial/"));
    // Defaults are names only: nothing below the documents folder is made for them.
    EXPECT_FALSE(QFileInfo::exists(Docs() + QStringLiteral("Zyq Templates")));
}

TEST_F(StandardPathsEnv, NormalModeConfigurationAndRecoveryFoldersAreCreated)
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(appData.startsWith(fRoot + QStringLiteral("/data/")));
    const QString config = RStandardPaths::FixupPath(appData, 1);
    EXPECT_TRUE(config.endsWith(QStringLiteral("Glimtrax/Zyq Editor/")));

    EXPECT_EQ(RStandardPaths::GetConfigDir(true), config);
    EXPECT_TRUE(QFileInfo(config).isDir());
    EXPECT_EQ(RStandardPaths::GetConfigDir(false), config.chopped(1));
    EXPECT_EQ(RStandardPaths::GetAltConfigDir(true), appData + QStringLiteral("/Zyq Editor/"));
    EXPECT_EQ(RStandardPaths::GetAltConfigDir(false), appData + QStringLiteral("/Zyq Editor"));

    const QString recovery =
        RStandardPaths::FixupPath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation), 1) +
        QStringLiteral("Recovery");
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(0, 0), recovery);
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(1, 0), recovery + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(recovery).isDir());
}

TEST_F(StandardPathsEnv, FoldersThatCannotBeCreatedFallBackToTheProgramFolder)
{
    // A regular file where a parent folder should be: no folder can be made below it, not even as root.
    fDir.Write(QStringLiteral("blocker"), "x");
    const ScopedEnv home("HOME", fRoot + QStringLiteral("/blocker/home"));
    const ScopedEnv data("XDG_DATA_HOME", fRoot + QStringLiteral("/blocker/data"));

    EXPECT_EQ(RStandardPaths::GetDocumentsDir(true, true), fProg);
    EXPECT_EQ(RStandardPaths::GetDocumentsDir(false, true), fProg.chopped(1));
    EXPECT_EQ(RStandardPaths::GetDefaultProjectDir(), fProg + QStringLiteral("Zyq Projects/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTemplateDir(), fProg + QStringLiteral("Zyq Templates/"));
    EXPECT_EQ(RStandardPaths::GetDefaultScriptDir(), fProg + QStringLiteral("Zyq Scripts/"));
    EXPECT_EQ(RStandardPaths::GetDefaultSyntaxDir(), fProg + QStringLiteral("Zyq Syntax/"));
    EXPECT_EQ(RStandardPaths::GetConfigDir(true), fProg);
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(1, 0), fProg);
}

TEST_F(StandardPathsEnv, PortableModeKeepsUserFoldersBesideTheProgramFolder)
{
    MakePortable();
    ASSERT_TRUE(RApplication::IsPortable());

    const QString templates = RStandardPaths::GetDefaultTemplateDir();
    EXPECT_EQ(templates, QStringLiteral("($BASEDIR)/Zyq Templates/"));
    EXPECT_EQ(RStandardPaths::GetDefaultProjectDir(), QStringLiteral("($BASEDIR)/Zyq Projects/"));
    EXPECT_EQ(RStandardPaths::GetDefaultScriptDir(), QStringLiteral("($BASEDIR)/Zyq Scripts/"));
    EXPECT_EQ(RStandardPaths::GetDefaultSyntaxDir(), QStringLiteral("($BASEDIR)/Zyq Syntax/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTemplateReposDir(), QStringLiteral("($BASEDIR)/Zyq Templates/Repository/"));
    EXPECT_EQ(RStandardPaths::GetDefaultScriptReposDir(), QStringLiteral("($BASEDIR)/Zyq Scripts/Repository/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(1, 0), QStringLiteral("($BASEDIR)/AppData/Temp/"));
    EXPECT_EQ(RStandardPaths::GetDefaultTempDir(0, 1), QStringLiteral("($BASEDIR)/AppData/Temp"));
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(1, 0), QStringLiteral("($BASEDIR)/AppData/Recovery/"));
    EXPECT_EQ(RStandardPaths::GetDefaultRecoveryDir(1, 1), QStringLiteral("($BASEDIR)/AppData/Temp/Recovery/"));
    EXPECT_EQ(RStandardPaths::GetTutorialDir(), fRoot + QStringLiteral("/stick/Tutorial/"));
    EXPECT_EQ(RStandardPaths::GetAltConfigDir(true), QString());

    EXPECT_EQ(RStandardPaths::GetConfigDir(true), fProg + QStringLiteral("Config/"));
    EXPECT_EQ(RStandardPaths::GetConfigDir(false), fProg + QStringLiteral("Config"));
    EXPECT_FALSE(QFileInfo::exists(fProg + QStringLiteral("Config")));

    EXPECT_EQ(Expand(templates), fRoot + QStringLiteral("/stick/Zyq Templates/"));
    // The stored text follows the installation when it moves.
    RApplication::SetApplicationFilePathForTest(QStringLiteral("/media/stick/app/zyqeditor"));
    EXPECT_EQ(Expand(templates), QStringLiteral("/media/stick/Zyq Templates/"));
}

TEST_F(StandardPathsEnv, ExpandReplacesProgramFolderAndEnvironmentVariables)
{
    const ScopedEnv home("HOME", QStringLiteral("/home/someone"));
    const ScopedEnv lower("templatedir", QStringLiteral("/from/env"));
    const ScopedEnv nested("ZYQ_NESTED", QStringLiteral("($HOME)"));
    const QByteArray longName(300, 'N');
    const ScopedEnv longVariable(longName.constData(), QStringLiteral("/long"));
    const QString prog = fProg.chopped(1);
    const QString base = fRoot + QStringLiteral("/stick");

    struct Case
    {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("($HOME)/x"), QStringLiteral("/home/someone/x")},
        {QStringLiteral("($PROGDIR)/Data"), prog + QStringLiteral("/Data")},
        {QStringLiteral("($BASEDIR)/Zyq Templates/"), base + QStringLiteral("/Zyq Templates/")},
        {QStringLiteral("($templatedir)/t"), QStringLiteral("/from/env/t")},
        {QStringLiteral("a($BASEDIR"), QStringLiteral("a") + base},
        {QStringLiteral("($BASEDIR)(x)$y("), base + QStringLiteral("(x)$y(")},
        {QStringLiteral("a(b$c)d$"), QStringLiteral("a(b$c)d$")},
        {QStringLiteral("(($HOME))"), QStringLiteral("(/home/someone)")},
        {QStringLiteral("($ZYQ_NESTED)/y"), QStringLiteral("($HOME)/y")}, // values are not expanded again
        {QStringLiteral("/plain/path"), QStringLiteral("/plain/path")},
        {QString(), QString()},
        {QStringLiteral("/a") + QChar(0) + QStringLiteral("($NOPE_ZYQ)"), QStringLiteral("/a")},
        {QStringLiteral("($") + QString::fromLatin1(longName) + QStringLiteral(")"), QStringLiteral("/long")},
    };
    for (const Case& c : cases) {
        int result = 1;
        EXPECT_EQ(Expand(c.path, &result), c.expected) << c.path.toStdString();
        EXPECT_EQ(result, 0) << c.path.toStdString();
    }
    EXPECT_TRUE(fLink.warnings.isEmpty()) << fLink.warnings.join(QLatin1Char('|')).toStdString();

    QString same = QStringLiteral("($HOME)/in/place");
    EXPECT_EQ(R_ExpandEnv(same, &same), 0);
    EXPECT_EQ(same, QStringLiteral("/home/someone/in/place"));
}

TEST_F(StandardPathsEnv, UnresolvableVariableEmptiesTheOutputAndWarnsOnce)
{
    const ScopedEnv unset("ZYQ_UNSET_NAME", nullptr);
    const ScopedEnv empty("ZYQ_EMPTY_NAME", QString());
    struct Case
    {
        QString path;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("/a/($ZYQ_UNSET_NAME)/b"), QStringLiteral("ZYQ_UNSET_NAME")},
        {QStringLiteral("($ZYQ_EMPTY_NAME)"), QStringLiteral("ZYQ_EMPTY_NAME")},
        {QStringLiteral("($)/x"), QString()},
        {QStringLiteral("($HOME)/($ZYQ_UNSET_NAME"), QStringLiteral("ZYQ_UNSET_NAME")},
    };
    for (const Case& c : cases) {
        fLink.warnings.clear();
        int result = 0;
        EXPECT_EQ(Expand(c.path, &result), QString()) << c.path.toStdString();
        EXPECT_EQ(result, -1);
        EXPECT_EQ(fLink.warnings, QStringList{QStringLiteral("Could not locate environment variable '") + c.name +
                                              QStringLiteral("'.")})
            << c.path.toStdString();
        EXPECT_EQ(fLink.lastHold, -1);
        EXPECT_EQ(fLink.lastWait, 0);
    }
}

TEST_F(StandardPathsEnv, LongPathsExpandInFull)
{
    const QString folder = QStringLiteral("/") + QString(2000, QLatin1Char('d'));
    const ScopedEnv longValue("ZYQ_LONG_VALUE", folder);
    EXPECT_EQ(Expand(folder + QStringLiteral("/f")), folder + QStringLiteral("/f"));
    EXPECT_EQ(Expand(QStringLiteral("($ZYQ_LONG_VALUE)($ZYQ_LONG_VALUE)")), folder + folder);
}

TEST_F(StandardPathsEnv, FolderSettingsExpandThroughTheirGetters)
{
    gSettings->templateDir = fRoot + QStringLiteral("/t1");
    gSettings->syntaxDir = fRoot + QStringLiteral("/a/../syn//");
    gSettings->syntaxDLLDir = QString(); // the default, under the program folder
    gSettings->scriptReposDir = QStringLiteral("($TEMPLATEDIR)/scripts");

    EXPECT_EQ(Expand(QStringLiteral("($TEMPLATEDIR)/x.bt")), fRoot + QStringLiteral("/t1/x.bt"));
    EXPECT_TRUE(QFileInfo(fRoot + QStringLiteral("/t1")).isDir());
    EXPECT_EQ(Expand(QStringLiteral("($SYNTAX_DIR)")), fRoot + QStringLiteral("/syn"));
    EXPECT_EQ(Expand(QStringLiteral("($SYNTAX_DLL_DIR)/c.so")), fProg + QStringLiteral("Data/tree-sitter/c.so"));
    EXPECT_TRUE(QFileInfo(fProg + QStringLiteral("Data/tree-sitter")).isDir());
    EXPECT_EQ(Expand(QStringLiteral("($SCRIPT_REPOS_DIR)")), fRoot + QStringLiteral("/t1/scripts"));
    EXPECT_EQ(Expand(QStringLiteral("($SCRIPTDIR)")), Docs() + QStringLiteral("Zyq Scripts"));
    EXPECT_EQ(Expand(QStringLiteral("($TEMPLATE_REPOS_DIR)")), Docs() + QStringLiteral("Zyq Templates/Repository"));
    EXPECT_TRUE(fLink.warnings.isEmpty());
}

TEST_F(StandardPathsEnv, FolderSettingThatNamesItselfFailsInsteadOfRecursing)
{
    struct Case
    {
        const char* what;
        QString template_;
        QString script;
        QString expectedName;
    };
    const Case cases[] = {
        {"direct", QStringLiteral("($TEMPLATEDIR)/sub"), QString(), QStringLiteral("TEMPLATEDIR")},
        {"through another", QStringLiteral("($SCRIPTDIR)/t"), QStringLiteral("($TEMPLATEDIR)/s"),
         QStringLiteral("TEMPLATEDIR")},
        {"unset inside", QStringLiteral("($ZYQ_NOT_SET_EVER)/t"), QString(), QStringLiteral("ZYQ_NOT_SET_EVER")},
    };
    for (const Case& c : cases) {
        gSettings->templateDir = c.template_;
        gSettings->scriptDir = c.script;
        fLink.warnings.clear();
        int result = 0;
        EXPECT_EQ(Expand(QStringLiteral("($TEMPLATEDIR)/x"), &result), QString()) << c.what;
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_EQ(fLink.warnings, QStringList{QStringLiteral("Could not locate environment variable '") +
                                              c.expectedName + QStringLiteral("'.")})
            << c.what;
        EXPECT_EQ(gSettings->GetTemplateDir(1), QString()) << c.what;
    }
}

TEST_F(StandardPathsEnv, FolderGettersFollowDefaultsAndCreateFolders)
{
    gSettings->templateDir = QString();
    gSettings->syntaxDir = QString();
    gSettings->scriptDir = fRoot + QStringLiteral("/scripts//");

    EXPECT_EQ(gSettings->GetTemplateDir(0), Docs() + QStringLiteral("Zyq Templates/"));
    EXPECT_TRUE(QFileInfo(Docs() + QStringLiteral("Zyq Templates")).isDir());
    EXPECT_EQ(gSettings->GetScriptDir(0), fRoot + QStringLiteral("/scripts//"));
    EXPECT_TRUE(QFileInfo(fRoot + QStringLiteral("/scripts")).isDir());

    EXPECT_EQ(gSettings->GetSyntaxDir(0), Docs() + QStringLiteral("Zyq Syntax/"));
    EXPECT_FALSE(QFileInfo::exists(Docs() + QStringLiteral("Zyq Syntax")));
    EXPECT_EQ(gSettings->GetSyntaxDir(1), Docs() + QStringLiteral("Zyq Syntax/"));
    EXPECT_TRUE(QFileInfo(Docs() + QStringLiteral("Zyq Syntax")).isDir());

    EXPECT_EQ(gSettings->GetSyntaxDLLDir(0), QStringLiteral("($PROGDIR)/Data/tree-sitter/"));
    EXPECT_EQ(gSettings->GetSyntaxDLLDir(1), fProg + QStringLiteral("Data/tree-sitter/"));
}

TEST_F(StandardPathsEnv, PortableFolderGettersCreateOnlyRealFolders)
{
    MakePortable();
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fRoot));
    gSettings->templateDir = QString();

    EXPECT_EQ(gSettings->GetTemplateDir(0), QStringLiteral("($BASEDIR)/Zyq Templates/"));
    EXPECT_TRUE(QDir(fRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral("$")).isEmpty());
    EXPECT_EQ(gSettings->GetTemplateDir(1), fRoot + QStringLiteral("/stick/Zyq Templates/"));
    EXPECT_TRUE(QFileInfo(fRoot + QStringLiteral("/stick/Zyq Templates")).isDir());
    QDir::setCurrent(cwd);
}

TEST_F(StandardPathsEnv, PrivateFolderIsMadeForThisUserAlone)
{
    const QString fresh = fRoot + QStringLiteral("/shared/ZyqEditor-x/");
    ASSERT_EQ(RStandardPaths::PreparePrivateDir(fresh), 0);
    struct stat info;
    ASSERT_EQ(stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(RStandardPaths::PreparePrivateDir(fresh), 0); // again, now existing

    const QString link = fRoot + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(fresh.chopped(1), link));
    EXPECT_EQ(RStandardPaths::PreparePrivateDir(link), -1);

    const QString open = fRoot + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    EXPECT_EQ(RStandardPaths::PreparePrivateDir(open), -1);

    EXPECT_EQ(RStandardPaths::PreparePrivateDir(fDir.Write(QStringLiteral("file"), "x")), -1);
    EXPECT_EQ(RStandardPaths::PreparePrivateDir(QString()), -1);
}

TEST_F(StandardPathsEnv, PrivateFolderOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder away";
    const QString theirs = fRoot + QStringLiteral("/theirs");
    ASSERT_TRUE(QDir().mkdir(theirs));
    const QByteArray native = QFile::encodeName(theirs);
    ASSERT_EQ(chmod(native.constData(), 0700), 0);
    ASSERT_EQ(chown(native.constData(), 65534, 65534), 0);
    EXPECT_EQ(RStandardPaths::PreparePrivateDir(theirs), -1);
}
