// The single-instance channel of the application object: its private folder, the lock, and what the server makes
// of the bytes that clients send. This test process is the running instance: its application object took the lock
// and listens in the sandbox's runtime folder (see MainWindowTestApp.cpp).

#include "EventWait.h"
#include "LocalSocketClient.h"
#include "RApplication.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <ostream>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

RApplication* App()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

QStringList gReceived;

int Record(const QString& text)
{
    gReceived << text;
    return 0;
}

int Mode(const QString& path)
{
    struct stat info;
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QByteArray Frame(const QByteArray& text)
{
    char head[4];
    qToBigEndian<quint32>(quint32(text.size()), head);
    return QByteArray(head, 4) + text;
}

QByteArray Length(quint32 length)
{
    char head[4];
    qToBigEndian<quint32>(length, head);
    return QByteArray(head, 4);
}

// Serves the event loop for a while.
void Pump(int ms)
{
    WaitFor([] { return false; }, ms);
}

struct Piece
{
    QByteArray bytes;
    int pauseBeforeMs = 0;
};

struct Exchange
{
    bool connected = false;
    QByteArray answer;
    bool closedByServer = false;
};

// One client as another start would be, on a thread of its own so that the server's event loop runs meanwhile:
// sends the pieces, then reads until the server closes or waitMs pass.
class Client
{
public:
    Client(QString path, QList<Piece> pieces, int waitMs)
        : fThread([this, path, pieces, waitMs] { Run(path, pieces, waitMs); })
    {
    }
    ~Client()
    {
        if (fThread.joinable())
            fThread.join();
    }

    // Serves the event loop until the client is done.
    Exchange Result()
    {
        WaitFor([this] { return fDone.load(); }, 30000);
        fThread.join();
        return fExchange;
    }
    bool Done() const { return fDone.load(); }

private:
    void Run(const QString& path, const QList<Piece>& pieces, int waitMs)
    {
        const int fd = ConnectTo(QFile::encodeName(path).constData());
        fExchange.connected = fd >= 0;
        if (fd >= 0) {
            for (const Piece& piece : pieces) {
                if (piece.pauseBeforeMs > 0)
                    usleep(useconds_t(piece.pauseBeforeMs) * 1000);
                if (send(fd, piece.bytes.constData(), size_t(piece.bytes.size()), MSG_NOSIGNAL) < 0)
                    break;
            }
            pollfd poller = {fd, POLLIN, 0};
            char buffer[64];
            while (poll(&poller, 1, waitMs) > 0) {
                const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
                if (got <= 0) {
                    fExchange.closedByServer = true;
                    break;
                }
                fExchange.answer.append(buffer, got);
            }
            close(fd);
        }
        fDone = true;
    }

    Exchange fExchange;
    std::atomic<bool> fDone{false};
    std::thread fThread;
};

class SingleInstanceChannel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(App(), nullptr);
        gReceived.clear();
        RApplication::SetLoadFileHook(&Record);
    }
    void TearDown() override
    {
        RApplication::SetLoadFileHook(nullptr);
        RApplication::SetPeerUidReader(nullptr);
        RApplication::SetReceiveDeadline(0);
    }
    static QString Server() { return App()->GetServerName(); }
};

} // namespace

// ---- The folder of the lock and the socket ----

struct FolderCase
{
    const char* name;
    // How the runtime folder and its "zyqeditor" entry are set up before the folder is chosen.
    int runtimeMode;       // -1: XDG_RUNTIME_DIR unset
    int entryMode;         // -1: no entry yet
    bool entryIsLink;      // the entry is a link to a private folder
    bool entryOfOtherUser; // the entry belongs to uid 65534 (needs root)
    // What comes out: "runtime" (<runtime>/zyqeditor), "temp" (<TMPDIR>/ZyqEditor-<uid>) or "" (refused).
    const char* chosen;

    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class SingleInstanceFolder : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(SingleInstanceFolder, IsPrivateOrRefused)
{
    const FolderCase& c = GetParam();
    if (c.entryOfOtherUser && geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    TestDir root;
    const QString runtime = root.Path(QStringLiteral("runtime"));
    const QString entry = runtime + QStringLiteral("/zyqeditor");
    const QString temp = root.Path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QDir().mkpath(temp));
    ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), mode_t(c.runtimeMode < 0 ? 0700 : c.runtimeMode)), 0);
    if (c.entryIsLink) {
        const QString target = root.Path(QStringLiteral("elsewhere"));
        ASSERT_EQ(mkdir(QFile::encodeName(target).constData(), 0700), 0);
        ASSERT_TRUE(QFile::link(target, entry));
    } else if (c.entryMode >= 0) {
        ASSERT_EQ(mkdir(QFile::encodeName(entry).constData(), 0700), 0);
        ASSERT_EQ(chmod(QFile::encodeName(entry).constData(), mode_t(c.entryMode)), 0);
        if (c.entryOfOtherUser) {
            ASSERT_EQ(chown(QFile::encodeName(entry).constData(), 65534, 65534), 0);
        }
    }
    ScopedEnv runtimeVariable("XDG_RUNTIME_DIR", c.runtimeMode < 0 ? nullptr : QFile::encodeName(runtime).constData());
    ScopedEnv tempVariable("TMPDIR", temp);

    const QString dir = RApplication::PrepareChannelDir();
    const QString expected = QLatin1String(c.chosen) == QLatin1String("runtime") ? entry
                             : QLatin1String(c.chosen) == QLatin1String("temp")
                                 ? temp + QStringLiteral("/ZyqEditor-%1").arg(geteuid())
                                 : QString();
    EXPECT_EQ(dir.toStdString(), expected.toStdString());
    if (!expected.isEmpty()) {
        EXPECT_EQ(Mode(expected), 0700);
    }
}

INSTANTIATE_TEST_SUITE_P(, SingleInstanceFolder,
                         ::testing::Values(FolderCase{"RuntimeFolderCreated", 0700, -1, false, false, "runtime"},
                                           FolderCase{"RuntimeFolderKept", 0700, 0700, false, false, "runtime"},
                                           FolderCase{"NoRuntimeVariable", -1, -1, false, false, "temp"},
                                           FolderCase{"RuntimeOpenToOthersFallsBackToTemp", 0755, -1, false, false,
                                                      "temp"},
                                           FolderCase{"EntryOpenToOthersRefused", 0700, 0755, false, false, ""},
                                           FolderCase{"EntryReadableByGroupRefused", 0700, 0740, false, false, ""},
                                           FolderCase{"EntryALinkRefused", 0700, -1, true, false, ""},
                                           FolderCase{"EntryOfAnotherUserRefused", 0700, 0700, false, true, ""}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// ---- The lock and the server of the running instance ----

TEST_F(SingleInstanceChannel, LockAndSocketLieInThePrivateFolder)
{
    const QString dir = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/zyqeditor");
    const QString lock = dir + QStringLiteral("/zyqeditor.lock");
    EXPECT_EQ(Mode(dir), 0700);
    EXPECT_EQ(Mode(lock), 0600);
    EXPECT_EQ(Server().toStdString(), (dir + QStringLiteral("/FYhnfJddWi-Bwmss-07a3")).toStdString());
    EXPECT_TRUE(App()->IsListening());
    EXPECT_FALSE(App()->AlreadyRunning());
    // The socket is the user's alone, whatever its folder allows.
    EXPECT_EQ(Mode(Server()) & 077, 0);
    // Nobody else gets the lock while we hold it; a SendAppMessage of the holder goes nowhere.
    const int other = open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(App()->SendAppMessage(QStringLiteral("a.bin")));
    EXPECT_TRUE(gReceived.isEmpty());

    // Released, another holder takes it, and the next try of ours finds it running.
    App()->DeinitializeMutex();
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    App()->InitializeMutex();
    EXPECT_TRUE(App()->AlreadyRunning());
    close(other);
    App()->DeinitializeMutex();
    App()->InitializeMutex();
    EXPECT_FALSE(App()->AlreadyRunning());
}

// ---- What the server makes of a connection ----

struct ReceiveCase
{
    const char* name;
    QList<Piece> pieces;
    QByteArray answer;
    QStringList texts;

    friend void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }
};

class SingleInstanceReceive : public SingleInstanceChannel, public ::testing::WithParamInterface<ReceiveCase>
{
};

TEST_P(SingleInstanceReceive, AnswersAndHandsOnOnlyWholeMessages)
{
    const ReceiveCase& c = GetParam();
    // Cut-short messages wait for the deadline; a short one keeps the case quick.
    RApplication::SetReceiveDeadline(400);
    Client client(Server(), c.pieces, 3000);
    const Exchange result = client.Result();
    ASSERT_TRUE(result.connected);
    EXPECT_EQ(result.answer.toStdString(), c.answer.toStdString());
    EXPECT_TRUE(result.closedByServer);
    Pump(50);
    EXPECT_EQ(gReceived, c.texts);
}

const QByteArray kFullSize(RApplication::kMaxMessageLength, 'x');

INSTANTIATE_TEST_SUITE_P(
    , SingleInstanceReceive,
    ::testing::Values(ReceiveCase{"Whole", {{Frame("/home/u/a.bin")}}, "ack", {"/home/u/a.bin"}},
                      ReceiveCase{"Utf8",
                                  {{Frame("/tmp/\xc3\xa9\xe2\x82\xac.bin")}},
                                  "ack",
                                  {QString::fromUtf8("/tmp/\xc3\xa9\xe2\x82\xac.bin")}},
                      ReceiveCase{"InPieces",
                                  {{QByteArray("\0\0", 2), 0},
                                   {QByteArray("\0\x06"
                                               "ab",
                                               4),
                                    100},
                                   {"cdef", 100}},
                                  "ack",
                                  {"abcdef"}},
                      ReceiveCase{"EmptyTextAnsweredAndIgnored", {{Frame("")}}, "ack", {}},
                      ReceiveCase{"AtTheLimit", {{Frame(kFullSize)}}, "ack", {QString::fromLatin1(kFullSize)}},
                      ReceiveCase{"NegativeLengthDroppedUnread", {{Length(0xFFFFFFFFu) + "-raise"}}, "", {}},
                      ReceiveCase{"TooLongAnsweredAtTheDeadlineNotHandedOn",
                                  {{Length(RApplication::kMaxMessageLength + 1) + "x"}},
                                  "ack",
                                  {}},
                      ReceiveCase{"CutShortAnsweredAndDropped", {{Length(10) + "abcd"}}, "ack", {}},
                      ReceiveCase{"NoLengthDropped", {{"ab"}}, "", {}}),
    [](const ::testing::TestParamInfo<ReceiveCase>& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceChannel, SilentClientDoesNotHoldUpTheMainThread)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    // Connects and says nothing for 1.5 s; meanwhile the window's timers run and another start gets through.
    Client silent(Server(), {{"", 1500}}, 0);
    Pump(200);
    Client talker(Server(), {{Frame("b.bin")}}, 3000);
    const Exchange talked = talker.Result();
    EXPECT_EQ(talked.answer.toStdString(), "ack");
    EXPECT_FALSE(silent.Done());
    EXPECT_GE(ticks, 5);
    silent.Result();
    EXPECT_EQ(gReceived, QStringList{"b.bin"});
}

// ---- Only the user's own processes are heard ----

TEST_F(SingleInstanceChannel, PeerOfAnotherUidIsDroppedUnread)
{
    RApplication::SetPeerUidReader([](qintptr) { return long(geteuid()) + 1; });
    Client client(Server(), {{Frame("-script:/tmp/evil.zsc")}}, 2000);
    const Exchange result = client.Result();
    EXPECT_TRUE(result.answer.isEmpty());
    EXPECT_TRUE(result.closedByServer);
    EXPECT_TRUE(gReceived.isEmpty());
}

TEST_F(SingleInstanceChannel, AnotherUserCannotConnect)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running a child as another user needs root";
    const QByteArray dir = QFile::encodeName(QFileInfo(Server()).absolutePath());
    // Twice: as the folder is, and with the folder opened for passing through, so that the socket's own mode is
    // what stops the other user.
    for (const mode_t folderMode : {mode_t(0700), mode_t(0711)}) {
        ASSERT_EQ(chmod(dir.constData(), folderMode), 0);
        const QByteArray path = QFile::encodeName(Server());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only async-signal-safe calls from here on: the parent has threads.
            const gid_t group = 65534;
            if (setgroups(1, &group) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
                _exit(3);
            _exit(ConnectTo(path.constData()) >= 0 ? 1 : (errno == EACCES ? 0 : 2));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "folder mode " << std::oct << folderMode;
    }
    ASSERT_EQ(chmod(dir.constData(), 0700), 0);
    Pump(50);
    EXPECT_TRUE(gReceived.isEmpty());
}
