// The program itself, run as a child in a sandbox of its own: its start-up trace, its endings and its exit codes.

#include "ChildSandbox.h"
#include "RConfig.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RUtilFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

const QStringList kFullTrace = {
    "ZyqEditor Startup",     "-Initializing...", "-CreateConfig...", "-ReadStartup...",       "-CreateApplication...",
    "-Platform:'offscreen'", "-InstallFonts...", "-CheckRunning...", "-Style:'QFusionStyle'", "-InitCodecs...",
    "-InitHelp...",          "-SplashScreen...", "-CreateWindow...", "-ReadConfig...",        "-InitApplication...",
    "-StartupPage...",       "-CommandLine..."};

// The sandboxed program with what these tests look for in its folders.
class Child : public ChildSandbox
{
public:
    QString DataHome() const { return Folder("data"); }

    // Where the child keeps its configuration: the same place below its data folder as this process's below its own.
    QString ConfigDir() const
    {
        const QString ours = RStandardPaths::GetConfigDir(true);
        const QString ourData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        EXPECT_TRUE(ours.startsWith(ourData)) << ours.toStdString();
        const QString dir = DataHome() + ours.mid(ourData.size());
        QDir().mkpath(dir);
        return dir;
    }

    // The default template folder, which the window's initialisation creates, at its place in the child's home.
    bool HasTemplateFolder() const
    {
        const QString ours = RStandardPaths::GetDefaultTemplateDir();
        const QString home = QDir::homePath();
        EXPECT_TRUE(ours.startsWith(home)) << ours.toStdString();
        return QDir(Folder("home") + ours.mid(home.size())).exists();
    }
};

std::string Show(const QStringList& lines)
{
    return lines.join(QLatin1String(" | ")).toStdString();
}

} // namespace

struct TraceCase
{
    const char* name;
    QStringList arguments;
    QStringList trace;

    friend void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }
};

class StartupTrace : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(StartupTrace, PrintsItsStagesAndEndsWithoutAWindow)
{
    const TraceCase& c = GetParam();
    Child child;
    const ChildRun run = child.Run(c.arguments);
    ASSERT_TRUE(run.finished) << "the program did not end: " << Show(run.OutLines());
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.OutLines(), c.trace) << Show(run.OutLines());
    EXPECT_FALSE(run.OutLines().contains(QStringLiteral("Finished Startup")));
    // Without a window to show, main ran the initialisation itself.
    EXPECT_TRUE(child.HasTemplateFolder());
}

QStringList Without(QStringList lines, const char* line)
{
    lines.removeAll(QLatin1String(line));
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    , StartupTrace,
    ::testing::Values(TraceCase{"DebugNoUI", {"-debug", "-noui"}, kFullTrace},
                      TraceCase{"ResetAllSkipsTheStartupSettings",
                                {"-debug", "-noui", "-resetall"},
                                Without(kFullTrace, "-ReadStartup...")},
                      TraceCase{"ResetAllInCapitalsReadsThem", {"-debug", "-noui", "-RESETALL"}, kFullTrace},
                      TraceCase{"NoUIInAnyCase", {"-debug:3", "-NoUI"}, kFullTrace},
                      TraceCase{"SilentWithoutADebugLevel", {"-noui"}, {}}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

TEST(StartupEnd, CancelledNewerConfigurationEndsBeforeTheWindowShows)
{
    Child child;
    const QString config = child.ConfigDir() + QStringLiteral("ZyqEditor170.cfg");
    {
        // A tag and a version from a later release; nothing after it is ever read.
        FILE* newer = R_FOpen(config, "wb");
        ASSERT_TRUE(newer);
        R_WriteTag("%CFG", RConfig::kVersion + 1, newer);
        std::fclose(newer);
        QFile older(config + QStringLiteral(".v") + QString::number(RConfig::kVersion));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    }
    const ChildRun run = child.Run({"-debug", "-noui"});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    // Nobody could answer, so the question took its cancel answer and said so on stderr.
    EXPECT_TRUE(run.err.contains(QLatin1String("newer version of Zyq Editor"))) << run.err.toStdString();
    const QStringList upToRead = kFullTrace.mid(0, kFullTrace.indexOf(QStringLiteral("-ReadConfig...")) + 1);
    EXPECT_EQ(run.OutLines(), upToRead) << Show(run.OutLines());
    EXPECT_FALSE(child.HasTemplateFolder());
}

TEST(StartupEnd, ErrorWithoutAnInterfaceEndsTheBatchRunWithMinus100)
{
    Child child;
    {
        QFile corrupt(child.ConfigDir() + QStringLiteral("ZyqEditor170.cfg"));
        ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("not a configuration file");
    }
    const ChildRun run = child.Run({"-noui"});
    ASSERT_TRUE(run.finished) << "an error box must not wait for an answer";
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 256 - 100);
    EXPECT_TRUE(run.err.contains(QLatin1String("Error: The configuration file '"))) << run.err.toStdString();
    EXPECT_TRUE(run.OutLines().isEmpty());
}

TEST(StartupEnd, NoUIKeepsThePlatformTheCallerChose)
{
    Child child;
    const ChildRun run = child.Run({"-debug", "-noui"}, QStringLiteral("minimal"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("-Platform:'minimal'"))) << Show(run.OutLines());
}
