// The program itself, run as a child in a sandbox of its own: its start-up trace, its endings and its exit codes.

#include "RConfig.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RUtilFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Generous: the sanitizer build of the program starts slowly on a loaded machine.
constexpr int kDeadlineMs = 120000;

const QStringList kFullTrace = {
    "ZyqEditor Startup", "-Initializing...", "-CreateConfig...",  "-ReadStartup...",    "-CreateApplication...",
    "-Platform:'offscreen'", "-InstallFonts...", "-CheckRunning...", "-Style:'QFusionStyle'", "-InitCodecs...",
    "-InitHelp...",      "-SplashScreen...", "-CreateWindow...",  "-ReadConfig...",     "-InitApplication...",
    "-StartupPage...",   "-CommandLine..."};

struct ChildRun
{
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QStringList out;
    QString err;
};

// A child with fresh home, configuration, data, cache and temporary folders, and no display.
class Child
{
public:
    Child()
    {
        for (const char* folder : {"home", "config", "data", "cache", "tmp"})
            QDir().mkpath(fSandbox.filePath(QLatin1String(folder)));
    }

    QString DataHome() const { return fSandbox.filePath(QStringLiteral("data")); }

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
        return QDir(fSandbox.filePath(QStringLiteral("home")) + ours.mid(home.size())).exists();
    }

    ChildRun Start(const QStringList& arguments, const QString& platform = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
            env.remove(QLatin1String(name));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("HOME"), fSandbox.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), fSandbox.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), fSandbox.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("TMPDIR"), fSandbox.filePath(QStringLiteral("tmp")));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZYQ_PROGRAM), arguments);
        ChildRun run;
        run.finished = process.waitForFinished(kDeadlineMs);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.exitStatus = process.exitStatus();
        run.exitCode = process.exitCode();
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.out = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

private:
    QTemporaryDir fSandbox;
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
    const ChildRun run = child.Start(c.arguments);
    ASSERT_TRUE(run.finished) << "the program did not end: " << Show(run.out);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, c.trace) << Show(run.out);
    EXPECT_FALSE(run.out.contains(QStringLiteral("Finished Startup")));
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
        QFile older(config + QStringLiteral(".v17013"));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    }
    const ChildRun run = child.Start({"-debug", "-noui"});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    // Nobody could answer, so the question took its cancel answer and said so on stderr.
    EXPECT_TRUE(run.err.contains(QLatin1String("newer version of Zyq Editor"))) << run.err.toStdString();
    const QStringList upToRead = kFullTrace.mid(0, kFullTrace.indexOf(QStringLiteral("-ReadConfig...")) + 1);
    EXPECT_EQ(run.out, upToRead) << Show(run.out);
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
    const ChildRun run = child.Start({"-noui"});
    ASSERT_TRUE(run.finished) << "an error box must not wait for an answer";
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 256 - 100);
    EXPECT_TRUE(run.err.contains(QLatin1String("Error: The configuration file '"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST(StartupEnd, NoUIKeepsThePlatformTheCallerChose)
{
    Child child;
    const ChildRun run = child.Start({"-debug", "-noui"}, QStringLiteral("minimal"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("-Platform:'minimal'"))) << Show(run.out);
}
