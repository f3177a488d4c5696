// The program started while this test process holds the single-instance channel: what a second start sends, and
// the starts that must run on their own instead. The children share this process's sandbox (runtime, temporary and
// configuration folders), so they find its lock and socket.

#include "BuildPaths.h"
#include "EarlierRun.h"
#include "EventWait.h"
#include "MainWindowFixture.h"
#include "RApplication.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

RApplication* App()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

QStringList gReceived;
QElapsedTimer gFirstReceived;

int Record(const QString& text)
{
    if (gReceived.isEmpty())
        gFirstReceived.start();
    gReceived << text;
    return 0;
}

// Every file below the sandbox's configuration and data folders, with its size and time, to see that a child
// wrote nothing there.
QStringList ConfigurationFiles()
{
    QStringList files;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        QDirIterator it(QFile::decodeName(qgetenv(variable)), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            files << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                         QString::number(info.lastModified().toMSecsSinceEpoch());
        }
    }
    files.sort();
    return files;
}

// The program as a child in this sandbox, on the offscreen platform, in the given working folder. The event loop
// runs while it does, so that this process's server can answer it.
class Program
{
public:
    explicit Program(const QString& workingDir, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        fProcess.setProcessEnvironment(env);
        fProcess.setWorkingDirectory(workingDir);
        // A start with a window after an earlier run in these folders: no welcome wizard waits.
        const std::string failure = earlierrun::Write(env);
        EXPECT_TRUE(failure.empty()) << failure;
    }
    ~Program()
    {
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.kill();
            fProcess.waitForFinished();
        }
    }

    void Start(const QStringList& arguments) { fProcess.start(buildpaths::Program(), arguments); }
    // Whether it ended within ms.
    bool Finish(int ms)
    {
        const bool ended = WaitFor([this] { return fProcess.state() == QProcess::NotRunning; }, ms);
        Collect();
        return ended;
    }
    // Whether the line came on stdout within ms.
    bool WaitForLine(const QString& line, int ms)
    {
        return WaitFor(
                   [this, &line] {
                       Collect();
                       return fOut.contains(line) || fProcess.state() == QProcess::NotRunning;
                   },
                   ms) &&
               fOut.contains(line);
    }

    QProcess fProcess;
    QStringList fOut;
    QString fErr;

private:
    void Collect()
    {
        fPartial += QString::fromLocal8Bit(fProcess.readAllStandardOutput());
        const qsizetype end = fPartial.lastIndexOf(QLatin1Char('\n'));
        if (end >= 0) {
            fOut += fPartial.left(end).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            fPartial = fPartial.mid(end + 1);
        }
        fErr += QString::fromLocal8Bit(fProcess.readAllStandardError());
    }
    QString fPartial;
};

// The sanitizer build starts slowly on a busy machine: the deadline holds from the first message on, when the
// second start has done what every start does and only the hand-over is left.
constexpr int kHandOverDeadlineMs = 6000;
constexpr int kStartDeadlineMs = 60000;

class SingleInstanceStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(App(), nullptr);
        ASSERT_TRUE(App()->IsListening());
        gReceived.clear();
        RApplication::SetLoadFileHook(&Record);
    }
    void TearDown() override { RApplication::SetLoadFileHook(nullptr); }

    TestDir fDir;
};

// Sends "-raise" as another start would and returns the answer; for a server in another process, so it may block.
QByteArray AskRaise(const QByteArray& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return "no connection: " + QByteArray(strerror(errno));
    }
    const timeval wait = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    const QByteArray message = QByteArray("\0\0\0\x06", 4) + "-raise";
    send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL);
    QByteArray answer;
    char buffer[3];
    while (answer.size() < 3) {
        const ssize_t n = recv(fd, buffer, size_t(3 - answer.size()), 0);
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    close(fd);
    return answer;
}

std::string Show(const QStringList& lines)
{
    return lines.join(QLatin1String(" | ")).toStdString();
}

} // namespace

struct HandOverCase
{
    const char* name;
    // "<A>" stands for the child's working folder, "<B>" for its sub-folder "b".
    QStringList arguments;
    QStringList sent;

    friend void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }
};

class SingleInstanceHandOver : public SingleInstanceStart, public ::testing::WithParamInterface<HandOverCase>
{
};

TEST_P(SingleInstanceHandOver, SendsFullPathsAndEndsAtOnce)
{
    const HandOverCase& c = GetParam();
    const QString a = fDir.Path(QStringLiteral("a"));
    const QString b = a + QStringLiteral("/b");
    ASSERT_TRUE(QDir().mkpath(b));
    const auto expand = [&](QStringList texts) {
        for (QString& text : texts)
            text.replace(QLatin1String("<B>"), b).replace(QLatin1String("<A>"), a);
        return texts;
    };
    Program program(a);
    const QStringList before = ConfigurationFiles();
    program.Start(expand(c.arguments));
    ASSERT_TRUE(program.Finish(kStartDeadlineMs)) << program.fErr.toStdString();
    EXPECT_EQ(program.fProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.fProcess.exitCode(), 0) << program.fErr.toStdString();
    ASSERT_FALSE(gReceived.isEmpty());
    EXPECT_LT(gFirstReceived.elapsed(), kHandOverDeadlineMs);
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(gReceived, expand(c.sent)) << Show(gReceived);
    EXPECT_EQ(ConfigurationFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(
    , SingleInstanceHandOver,
    ::testing::Values(HandOverCase{"NoArgumentsOnlyRaises", {}, {"-raise"}},
                      HandOverCase{"RelativeNamesAgainstTheFolderAndCwd",
                                   {"a.bin", "-cwd:<B>", "../b.bin"},
                                   {"-raise", "<A>/a.bin", "<A>/b.bin"}},
                      HandOverCase{"OptionsAsTypedFileValuesMadeFull",
                                   {"-ReadOnlyAll", "-Save:out.bin", "-select:0x10:4", "/abs/c.bin"},
                                   {"-raise", "-ReadOnlyAll", "-Save:<A>/out.bin", "-select:0x10:4", "/abs/c.bin"}},
                      HandOverCase{"ArgumentListAndPositionSurvive",
                                   {"-script:s.zsc:(1, two)", "d.bin@0x100@16"},
                                   {"-raise", "-script:<A>/s.zsc:(1, two)", "<A>/d.bin@0x100@16"}}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

struct TerminalCase
{
    const char* name;
    QStringList arguments;
    QStringList lines; // each is a whole line of standard output

    friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineHelpVersion : public SingleInstanceStart, public ::testing::WithParamInterface<TerminalCase>
{
};

// Answered on the terminal while another instance runs: without a window (a platform that does not exist would end
// any start that made one), without a word to that instance and without touching the configuration.
TEST_P(CommandLineHelpVersion, PrintsAndEndsWithoutWindowOrRunningInstance)
{
    const TerminalCase& c = GetParam();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    Program program(fDir.Path(QString()), extra);
    const QStringList before = ConfigurationFiles();
    program.Start(c.arguments);
    ASSERT_TRUE(program.Finish(kStartDeadlineMs)) << program.fErr.toStdString();
    EXPECT_EQ(program.fProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.fProcess.exitCode(), 0) << program.fErr.toStdString();
    for (const QString& line : c.lines)
        EXPECT_TRUE(program.fOut.contains(line)) << line.toStdString() << " in " << Show(program.fOut);
    EXPECT_TRUE(program.fErr.isEmpty()) << program.fErr.toStdString();
    WaitFor([] { return false; }, 50);
    EXPECT_TRUE(gReceived.isEmpty()) << Show(gReceived);
    EXPECT_EQ(ConfigurationFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineHelpVersion, CommandLineHelpVersion,
    ::testing::Values(
        TerminalCase{"Version", {"--version"}, {QStringLiteral("Zyq Editor ") + QLatin1String(RApplication::kVersion)}},
        TerminalCase{"Help",
                     {"--help"},
                     {"Usage: zyqeditor [options] [file[@start[@size]]]...",
                      "  --version            print the version and exit",
                      "  -readonly            make the active document read-only"}},
        TerminalCase{"HelpAmongFiles", {"a.bin", "--help", "-readonly"}, {"Options:"}}),
    [](const ::testing::TestParamInfo<TerminalCase>& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceStart, NoUIStartRunsOnItsOwn)
{
    Program program(fDir.Path(QString()));
    program.Start({"-debug", "-noui", "-NoUI"});
    ASSERT_TRUE(program.Finish(kStartDeadlineMs)) << program.fErr.toStdString();
    EXPECT_FALSE(program.fOut.contains(QStringLiteral("AlreadyRunning"))) << Show(program.fOut);
    EXPECT_TRUE(program.fOut.contains(QStringLiteral("-CreateWindow..."))) << Show(program.fOut);
    WaitFor([] { return false; }, 50);
    EXPECT_TRUE(gReceived.isEmpty()) << Show(gReceived);
}

// A configuration file with the single-instance setting off, written as the window writes it.
class SingleInstanceSettingOff : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        RApplication::SetLoadFileHook(nullptr);
        MainWindowFixture::TearDown();
    }
    TestDir fDir;
};

TEST_F(SingleInstanceSettingOff, BothRunAndOnlyTheFirstListens)
{
    Build();
    gConfig->CreateDefaults();
    gConfig->fCheckOnlyOne = 0;
    // An earlier run's: the start shows no welcome wizard.
    gConfig->fFirstRun = 0;
    gConfig->Write();
    gReceived.clear();
    RApplication::SetLoadFileHook(&Record);
    ASSERT_TRUE(App()->IsListening());
    const QString server = App()->GetServerName();
    struct stat socketBefore;
    ASSERT_EQ(lstat(QFile::encodeName(server).constData(), &socketBefore), 0);

    Program program(fDir.Path(QString()));
    program.Start({"-debug"});
    ASSERT_TRUE(program.WaitForLine(QStringLiteral("Finished Startup"), kStartDeadlineMs))
        << Show(program.fOut) << program.fErr.toStdString();
    EXPECT_FALSE(program.fOut.contains(QStringLiteral("AlreadyRunning")));
    WaitFor([] { return false; }, 50);
    EXPECT_TRUE(gReceived.isEmpty()) << Show(gReceived);
    // The socket is still the one this process made.
    struct stat socketAfter;
    ASSERT_EQ(lstat(QFile::encodeName(server).constData(), &socketAfter), 0);
    EXPECT_EQ(socketAfter.st_ino, socketBefore.st_ino);
    EXPECT_TRUE(App()->IsListening());
}

TEST_F(SingleInstanceStart, RefusedFolderRunsOnItsOwnAndSaysSo)
{
    // A runtime folder of the child's own whose entry others may enter.
    const QString runtime = fDir.Path(QStringLiteral("runtime"));
    ASSERT_EQ(mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
    ASSERT_EQ(mkdir(QFile::encodeName(runtime + QStringLiteral("/zyqeditor")).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(runtime + QStringLiteral("/zyqeditor")).constData(), 0777), 0);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    Program program(fDir.Path(QString()), extra);
    program.Start({"-debug"});
    ASSERT_TRUE(program.WaitForLine(QStringLiteral("Finished Startup"), kStartDeadlineMs))
        << Show(program.fOut) << program.fErr.toStdString();
    EXPECT_TRUE(program.fErr.contains(QLatin1String("without the single-instance channel")))
        << program.fErr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(runtime + QStringLiteral("/zyqeditor/FYhnfJddWi-Bwmss-07a3")));
    EXPECT_FALSE(QFileInfo::exists(runtime + QStringLiteral("/zyqeditor/zyqeditor.lock")));
}

TEST_F(SingleInstanceStart, StaleSocketOfACrashedInstanceIsReplaced)
{
    // A runtime folder of the child's own, holding a socket file that nobody listens on.
    const QString runtime = fDir.Path(QStringLiteral("runtime"));
    const QString dir = runtime + QStringLiteral("/zyqeditor");
    ASSERT_EQ(mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
    ASSERT_EQ(mkdir(QFile::encodeName(dir).constData(), 0700), 0);
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/FYhnfJddWi-Bwmss-07a3"));
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        close(fd);
    }
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    Program first(fDir.Path(QString()), extra);
    first.Start({"-debug"});
    ASSERT_TRUE(first.WaitForLine(QStringLiteral("Finished Startup"), kStartDeadlineMs))
        << Show(first.fOut) << first.fErr.toStdString();
    // It listens where the dead socket was: a message gets its answer.
    EXPECT_EQ(AskRaise(path).toStdString(), "ack");
}

TEST_F(SingleInstanceStart, WaitingStartTakesOverFromAnEndingInstance)
{
    // A restart waits for the instance that is ending to let go, then is the running instance itself.
    Program program(fDir.Path(QString()));
    program.Start({"-debug", "-wait"});
    ASSERT_TRUE(program.WaitForLine(QStringLiteral("-CreateApplication..."), kStartDeadlineMs)) << Show(program.fOut);
    App()->Deinitialize();
    EXPECT_FALSE(App()->IsListening());
    ASSERT_TRUE(program.WaitForLine(QStringLiteral("Finished Startup"), kStartDeadlineMs))
        << Show(program.fOut) << program.fErr.toStdString();
    EXPECT_FALSE(program.fOut.contains(QStringLiteral("AlreadyRunning")));
    EXPECT_TRUE(gReceived.isEmpty()) << Show(gReceived);
    EXPECT_EQ(AskRaise(QFile::encodeName(App()->GetServerName())).toStdString(), "ack");
}
