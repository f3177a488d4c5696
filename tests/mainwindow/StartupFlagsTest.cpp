#include "RAppGlobals.h"
#include "RConfig.h"
#include "RStartupFlags.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An argument vector as main receives it: the program name first.
class Args
{
public:
    Args(const char* program, const std::vector<std::string>& args) : fText{program}
    {
        fText.insert(fText.end(), args.begin(), args.end());
        for (std::string& text : fText)
            fPointers.push_back(text.data());
        fPointers.push_back(nullptr);
    }
    int argc() const { return int(fText.size()); }
    char** argv() { return fPointers.data(); }

private:
    std::vector<std::string> fText;
    std::vector<char*> fPointers;
};

// Everything written to stderr while it lives, the handler's single writes included.
class StderrCapture
{
public:
    StderrCapture()
    {
        EXPECT_TRUE(fFile.open());
        std::fflush(stderr);
        fSaved = ::dup(2);
        ::dup2(fFile.handle(), 2);
    }
    ~StderrCapture() { Restore(); }
    QByteArray Text()
    {
        Restore();
        return ReadAll(fFile.fileName());
    }

private:
    void Restore()
    {
        if (fSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(fSaved, 2);
        ::close(fSaved);
        fSaved = -1;
    }
    QTemporaryFile fFile;
    int fSaved = -1;
};

class StartupFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gDebug = 0;
        gSafeMode = false;
        gInstall = false;
        gUninstall = false;
    }
    ScopedEnv fPlugins{"QT_DEBUG_PLUGINS", nullptr};
};

struct FlagCase
{
    const char* name;
    std::vector<std::string> args;
    int debug = 0;
    bool safe = false;
    bool install = false;
    bool uninstall = false;
    bool tracePlugins = false;
    const char* program = "ZyqEditor";
};

void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupFlags : public StartupFixture, public ::testing::WithParamInterface<FlagCase>
{
};

TEST_P(StartupFlags, ScanSetsTheProcessSwitches)
{
    const FlagCase& c = GetParam();
    Args args(c.program, c.args);
    EXPECT_EQ(CheckDebugFlags(args.argc(), args.argv()), 0);
    EXPECT_EQ(gDebug, c.debug);
    EXPECT_EQ(gSafeMode, c.safe);
    EXPECT_EQ(gInstall, c.install);
    EXPECT_EQ(gUninstall, c.uninstall);
    EXPECT_EQ(qgetenv("QT_DEBUG_PLUGINS"), c.tracePlugins ? QByteArray("1") : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    , StartupFlags,
    ::testing::Values(FlagCase{"None", {}}, FlagCase{"Debug", {"-debug"}, 1},
                      FlagCase{"DebugLevelZeroIsOne", {"-debug:0"}, 1}, FlagCase{"DebugLevelSeven", {"-debug:7"}, 7},
                      FlagCase{"DebugEqualsTwo", {"-debug=2"}, 2},
                      FlagCase{"DebugDashQt", {"-debug-qt"}, 1, false, false, false, true},
                      FlagCase{"DebugColonQt", {"-debug:qt"}, 1, false, false, false, true},
                      FlagCase{"DebugQtNeedsTheEighthCharacter", {"-debugqt"}, 1},
                      FlagCase{"DebugWithoutDigits", {"-debugging"}, 1},
                      FlagCase{"DebugNumberSaturates", {"-debug:99999999999"}, INT_MAX},
                      FlagCase{"DebugIsCaseSensitive", {"-Debug:3"}},
                      FlagCase{"ProgramNameIsNotScanned", {}, 0, false, false, false, false, "-debug:4"},
                      FlagCase{"LastDebugWins", {"-debug:3", "-debug:9"}, 9},
                      FlagCase{"BareDebugKeepsAnEarlierLevel", {"-debug:3", "-debug"}, 3},
                      FlagCase{"SafeMode", {"-safemode"}, 0, true}, FlagCase{"Safe", {"-safe"}, 0, true},
                      FlagCase{"SafeIsCaseSensitive", {"-SAFE"}}, FlagCase{"Install", {"-install"}, 0, false, true},
                      FlagCase{"Uninstall", {"-uninstall"}, 0, false, false, true},
                      FlagCase{"AmongOtherArguments", {"file.bin", "-install", "-debug:5", "-safe"}, 5, true, true},
                      FlagCase{"OtherOptionsIgnored", {"-resetall", "-noui", "-wait"}}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

struct WordCase
{
    const char* name;
    std::vector<std::string> args;
    bool resetAll;
    bool noInterface;
    const char* program = "ZyqEditor";
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupArgumentWords : public ::testing::TestWithParam<WordCase>
{
};

// "-resetall" is matched exactly, with case, the program name included; "-noui" ignores case but not the program name.
TEST_P(StartupArgumentWords, ResetAllAndNoInterface)
{
    const WordCase& c = GetParam();
    Args args(c.program, c.args);
    EXPECT_EQ(CheckResetAll(args.argc(), args.argv()), c.resetAll);
    EXPECT_EQ(CheckNoUserInterface(args.argc(), args.argv()), c.noInterface);
}

INSTANTIATE_TEST_SUITE_P(, StartupArgumentWords,
                         ::testing::Values(WordCase{"None", {}, false, false},
                                           WordCase{"ResetAll", {"a.bin", "-resetall"}, true, false},
                                           WordCase{"ResetAllInCapitals", {"-RESETALL"}, false, false},
                                           WordCase{"ResetAllWithMore", {"-resetall2"}, false, false},
                                           WordCase{"ResetAllAsProgramName", {}, true, false, "-resetall"},
                                           WordCase{"NoInterface", {"-noui"}, false, true},
                                           WordCase{"NoInterfaceMixedCase", {"-NoUI", "-resetall"}, true, true},
                                           WordCase{"NoInterfaceWithMore", {"-nouix"}, false, false},
                                           WordCase{"NoInterfaceAsProgramName", {}, false, false, "-noui"}),
                         [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

struct MessageCase
{
    const char* name;
    QtMsgType type;
    int debug;
    const char* text; // UTF-8
    QByteArray written;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupMessageOutput : public StartupFixture, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(StartupMessageOutput, WritesOneLatin1LinePerMessageType)
{
    const MessageCase& c = GetParam();
    gDebug = c.debug;
    StderrCapture capture;
    R_MessageOutput(c.type, QMessageLogContext("file.cpp", 12, "function", "category"), QString::fromUtf8(c.text));
    EXPECT_EQ(capture.Text(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    , StartupMessageOutput,
    ::testing::Values(MessageCase{"DebugOff", QtDebugMsg, 0, "hello", ""},
                      MessageCase{"DebugOn", QtDebugMsg, 1, "hello", "Debug: hello\n"},
                      MessageCase{"WarningOff", QtWarningMsg, 0, "hello", ""},
                      MessageCase{"WarningOn", QtWarningMsg, 2, "hello", "Warning: hello\n"},
                      MessageCase{"CriticalOff", QtCriticalMsg, 0, "hello", "Critical: hello\n"},
                      MessageCase{"InfoNever", QtInfoMsg, 3, "hello", ""},
                      MessageCase{"Latin1", QtCriticalMsg, 0, "caf\xc3\xa9 \xce\xa9", "Critical: caf\xe9 ?\n"},
                      MessageCase{"PercentIsText", QtDebugMsg, 1, "100%s %d done", "Debug: 100%s %d done\n"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// Installed as the toolkit's handler, the toolkit's own logging reaches it.
TEST_F(StartupFixture, InstalledHandlerReceivesTheToolkitsMessages)
{
    gDebug = 1;
    StderrCapture capture;
    const QtMessageHandler previous = qInstallMessageHandler(R_MessageOutput);
    qWarning("low on %s", "memory");
    qInfo("not shown");
    qInstallMessageHandler(previous);
    EXPECT_EQ(capture.Text(), QByteArray("Warning: low on memory\n"));
}

// Each case ends its process; "threadsafe" runs it in a fresh child instead of forking a process with threads.
class StartupExitDeathTest : public StartupFixture
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StartupExitDeathTest, FatalWritesItsLineThenAborts)
{
    EXPECT_EXIT(R_MessageOutput(QtFatalMsg, QMessageLogContext(), QStringLiteral("disk gone")),
                ::testing::KilledBySignal(SIGABRT), "^Fatal: disk gone\n$");
}

TEST_F(StartupExitDeathTest, ToolkitFatalThroughTheHandlerAborts)
{
    EXPECT_EXIT(
        {
            qInstallMessageHandler(R_MessageOutput);
            qFatal("no display");
        },
        ::testing::KilledBySignal(SIGABRT), "Fatal: no display\n");
}

// A quick exit skips destructors, so what stdio still buffers must be written first. Forked, so that the child
// writes where this process reads.
TEST_F(StartupExitDeathTest, QuickExitWritesBufferedOutputFirst)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TestDir dir;
    const QString out = dir.Path(QStringLiteral("out.txt"));
    EXPECT_EXIT(
        {
            if (!std::freopen(QFile::encodeName(out).constData(), "w", stdout))
                std::abort();
            std::fputs("-CommandLine...", stdout);
            std::fputs("partial", stderr);
            R_QuickExit(3);
        },
        ::testing::ExitedWithCode(3), "partial");
    EXPECT_EQ(ReadAll(out), QByteArray("-CommandLine..."));
}

struct ScaleCase
{
    const char* name;
    int custom;
    int screens;
    std::vector<int> percents;
    const char* before; // null: not set
    const char* after;  // null: not set
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupScaleFactors : public ::testing::TestWithParam<ScaleCase>
{
protected:
    void SetUp() override
    {
        fSaved = gConfig;
        fConfig = std::make_unique<RConfig>();
        gConfig = fConfig.get();
    }
    void TearDown() override
    {
        gConfig = fSaved;
        fConfig.reset();
    }
    std::unique_ptr<RConfig> fConfig;
    RConfig* fSaved = nullptr;
};

TEST_P(StartupScaleFactors, ExportsThePercentagesOnlyWhenCustomScalingIsOn)
{
    const ScaleCase& c = GetParam();
    ScopedEnv env("QT_SCREEN_SCALE_FACTORS", c.before);
    gConfig->fCustomScaling = c.custom;
    gConfig->fScreensScaled = c.screens;
    for (size_t i = 0; i < c.percents.size(); ++i)
        gConfig->fScaleFactors[i] = c.percents[i];
    EXPECT_EQ(SetCustomScaleFactors(), 1);
    EXPECT_EQ(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"), c.after != nullptr);
    if (c.after) {
        EXPECT_EQ(qgetenv("QT_SCREEN_SCALE_FACTORS"), QByteArray(c.after));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , StartupScaleFactors,
    ::testing::Values(ScaleCase{"ThreeScreens", 1, 3, {100, 150, 125}, nullptr, "1;1.5;1.25"},
                      ScaleCase{"OffLeavesTheEnvironment", 0, 3, {100, 150, 125}, "2", "2"},
                      ScaleCase{"OffLeavesItUnset", 0, 3, {100, 150, 125}, nullptr, nullptr},
                      ScaleCase{"OnReplaces", 1, 1, {200}, "3", "2"},
                      ScaleCase{"FourScreens", 1, 4, {100, 175, 90, 333}, nullptr, "1;1.75;0.9;3.33"},
                      ScaleCase{"OnlyTheKeptFour", 1, 6, {110, 120, 130, 140}, nullptr, "1.1;1.2;1.3;1.4"},
                      ScaleCase{"NonPositiveKeepsTheScreensSize", 1, 3, {0, -50, 150}, nullptr, "1;1;1.5"},
                      ScaleCase{"NoScreens", 1, 0, {}, "1.5", "1.5"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(StartupScaleFactorsWithoutConfig, LeavesTheEnvironmentAndClearRemovesIt)
{
    ScopedEnv env("QT_SCREEN_SCALE_FACTORS", "1.25");
    RConfig* saved = gConfig;
    gConfig = nullptr;
    EXPECT_EQ(SetCustomScaleFactors(), 1);
    gConfig = saved;
    EXPECT_EQ(qgetenv("QT_SCREEN_SCALE_FACTORS"), QByteArray("1.25"));
    ClearCustomScaleFactors();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
}

// The tasks of this process that the toolkit's pool runs, by their thread name.
int PooledTasks()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            ++count;
    }
    return count;
}

// The pool's threads are gone from the process, not only finished, when the end returns; started again after.
TEST(StartupPooledThreads, EndReturnsOnceEveryPoolThreadIsGone)
{
    if (!R_ChecksLeaksAtExit())
        GTEST_SKIP() << "without a leak check at exit the end waits only for the pool's own end";
    QThreadPool* pool = QThreadPool::globalInstance();
    // Shared: a task must not outlive what it counts in when an assertion ends the test early.
    const auto ran = std::make_shared<std::atomic<int>>(0);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; ++i)
            pool->start([ran] { ++*ran; });
        // A thread takes its name once it runs; after its task it waits for more.
        QElapsedTimer clock;
        clock.start();
        while (*ran < 3 * round && !clock.hasExpired(60000))
            QThread::yieldCurrentThread();
        ASSERT_EQ(ran->load(), 3 * round);
        ASSERT_GT(PooledTasks(), 0);
        R_EndPooledThreads();
        EXPECT_EQ(PooledTasks(), 0);
    }
}

} // namespace
