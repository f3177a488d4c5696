// The program's single-instance channel when its descriptors run out, and a start that finds the lock taken but
// nobody answering: the program run as children in a sandbox.

#include "BuildPaths.h"
#include "ChildSandbox.h"
#include "EventWait.h"
#include "LocalSocketClient.h"
#include "RApplication.h"
#include "RChannelListener.h"

#include <QDir>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Without a runtime folder the channel lies in the sandbox's temporary folder.
QString ChannelDir(const ChildSandbox& sandbox)
{
    return sandbox.Folder("tmp") + QStringLiteral("/ZyqEditor-%1").arg(geteuid());
}

QString SocketPath(const ChildSandbox& sandbox)
{
    return ChannelDir(sandbox) + QLatin1Char('/') + QLatin1String(RApplication::kServerName);
}

bool IsSocket(const QString& path)
{
    struct stat info;
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

int OpenDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

TEST(ChannelExhaustion, ConnectionsUpToTheDescriptorLimitLeaveTheChannelOpen)
{
    ChildSandbox sandbox;
    QProcess running;
    running.setProcessEnvironment(sandbox.Environment(QStringLiteral("offscreen")));
    running.setWorkingDirectory(sandbox.Work(QString()));
    running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    running.start(buildpaths::Program(), {QStringLiteral("-debug")});
    ASSERT_TRUE(running.waitForStarted());
    QByteArray trace;
    const bool started = WaitFor(
        [&] {
            trace += running.readAllStandardOutput();
            return trace.contains("Finished Startup") || running.state() == QProcess::NotRunning;
        },
        ChildSandbox::kDeadlineMs);
    ASSERT_TRUE(started && running.state() == QProcess::Running) << trace.toStdString();
    const QString path = SocketPath(sandbox);
    ASSERT_TRUE(IsSocket(path));

    // A soft limit a little above what the running instance holds now, so that the connections below use up
    // its descriptors long before the number it keeps at once.
    const int used = OpenDescriptors(running.processId());
    ASSERT_GT(used, 0);
    const rlim_t limit = rlim_t(used + 24);
    ASSERT_LT(int(limit) - used, RChannelListener::kMaxConnections);
    struct rlimit lowered;
    ASSERT_EQ(prlimit(pid_t(running.processId()), RLIMIT_NOFILE, nullptr, &lowered), 0);
    lowered.rlim_cur = limit;
    ASSERT_EQ(prlimit(pid_t(running.processId()), RLIMIT_NOFILE, &lowered, nullptr), 0);

    // The limit's worth of connections that never send a byte, held open by this process.
    std::vector<int> held;
    for (rlim_t i = 0; i < limit; ++i) {
        const int fd = ConnectTo(path);
        ASSERT_GE(fd, 0) << "connection " << i;
        held.push_back(fd);
    }
    // The instance takes what its descriptors allow, closes idle ones at their deadline and takes the rest; its
    // socket stays all the while.
    std::vector<bool> closed(held.size(), false);
    size_t closedCount = 0;
    bool socketStayed = true;
    WaitFor(
        [&] {
            for (size_t i = 0; i < held.size(); ++i) {
                if (!closed[i] && ClosedByServer(held[i])) {
                    closed[i] = true;
                    ++closedCount;
                }
            }
            socketStayed = socketStayed && IsSocket(path);
            return closedCount == held.size() || running.state() != QProcess::Running;
        },
        ChildSandbox::kDeadlineMs);
    EXPECT_EQ(closedCount, held.size());
    EXPECT_TRUE(socketStayed);
    ASSERT_EQ(running.state(), QProcess::Running);

    // Another start hands its file over and ends; it opens nothing of its own.
    sandbox.Write(QStringLiteral("a.bin"), "abc");
    const ChildRun second =
        sandbox.Run({QStringLiteral("-debug"), QStringLiteral("a.bin")}, QStringLiteral("offscreen"));
    ASSERT_TRUE(second.finished) << second.err.toStdString() << second.out.toStdString();
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.OutLines().contains(QStringLiteral("AlreadyRunning"))) << second.out.toStdString();
    EXPECT_FALSE(second.OutLines().contains(QStringLiteral("-CreateWindow...")));
    EXPECT_FALSE(second.err.contains(QLatin1String("Zyq Editor:"))) << second.err.toStdString();
    EXPECT_TRUE(IsSocket(path));

    for (int fd : held)
        close(fd);
    running.terminate();
    if (!running.waitForFinished(30000)) {
        running.kill();
        running.waitForFinished();
    }
}

TEST(ChannelExhaustion, StartThatNobodyAnswersSaysSoAndOpensItsOwnWindow)
{
    ChildSandbox sandbox;
    // Another process holds the lock, but nothing listens: as when a running instance hangs or lost its socket.
    const QString dir = ChannelDir(sandbox);
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const int lock = open(QFile::encodeName(dir + QStringLiteral("/zyqeditor.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);

    const ChildRun run = sandbox.Run({QStringLiteral("-debug"), QStringLiteral("-exit")}, QStringLiteral("offscreen"));
    close(lock);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("did not answer"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(SocketPath(sandbox))) << run.err.toStdString();
    EXPECT_FALSE(run.OutLines().contains(QStringLiteral("AlreadyRunning")));
    // It went on as an instance of its own: its window came up and ran its command line.
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("-CreateWindow..."))) << run.out.toStdString();
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("-CommandLine..."))) << run.out.toStdString();
}
