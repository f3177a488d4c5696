// The single-instance channel's listener: how many connections it holds, and when a slot comes free.

#include "RChannelListener.h"
#include "TurnEvents.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

int ConnectTo(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The listener closed fd's other end: the stream ended or was reset.
bool ClosedByListener(int fd)
{
    pollfd poller = {fd, POLLIN, 0};
    if (poll(&poller, 1, 0) <= 0)
        return false;
    char byte;
    const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

template <typename Condition> bool TurnUntil(Condition condition, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        TurnEvents();
    }
    return true;
}

class ChannelListener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fPath = fDir.filePath(QStringLiteral("channel"));
        ASSERT_TRUE(fListener.listen(fPath));
    }
    void TearDown() override
    {
        for (const int fd : fClients)
            close(fd);
    }

    // Connects a client and waits until the listener has taken it in, or closed it at once.
    int Connect()
    {
        const int fd = ConnectTo(fPath);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        if (fd >= 0)
            fClients.push_back(fd);
        return fd;
    }

    // Takes every waiting connection, keeping them open.
    void TakePending()
    {
        while (QLocalSocket* socket = fListener.nextPendingConnection())
            fTaken.push_back(socket);
    }

    QTemporaryDir fDir;
    QString fPath;
    RChannelListener fListener;
    std::vector<int> fClients;
    std::vector<QLocalSocket*> fTaken;
};

TEST_F(ChannelListener, OneBeyondTheLimitIsClosedAtOnce)
{
    for (int i = 0; i < RChannelListener::kMaxConnections; ++i)
        Connect();
    ASSERT_TRUE(TurnUntil([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections; }));
    TakePending();
    ASSERT_EQ(fTaken.size(), size_t(RChannelListener::kMaxConnections));

    const int beyond = Connect();
    ASSERT_GE(beyond, 0);
    EXPECT_TRUE(TurnUntil([&] { return ClosedByListener(beyond); }));
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections);
    EXPECT_FALSE(fListener.hasPendingConnections());
}

// A refused connection is aborted, and deleted only when the event loop comes round: the next connection must
// not find its slot still taken. Deleting frees a slot too, and counts once.
TEST_F(ChannelListener, AConnectionEndedOrDeletedFreesItsSlotAtOnce)
{
    for (int i = 0; i < RChannelListener::kMaxConnections; ++i)
        Connect();
    ASSERT_TRUE(TurnUntil([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections; }));
    TakePending();
    ASSERT_EQ(fTaken.size(), size_t(RChannelListener::kMaxConnections));

    fTaken[0]->abort();
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections - 1);
    delete fTaken[1];
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections - 2);
    delete fTaken[0];
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections - 2);
    fTaken.erase(fTaken.begin(), fTaken.begin() + 2);

    const int first = Connect();
    const int second = Connect();
    ASSERT_TRUE(TurnUntil([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections; }));
    TakePending();
    EXPECT_EQ(fTaken.size(), size_t(RChannelListener::kMaxConnections));
    EXPECT_FALSE(ClosedByListener(first));
    EXPECT_FALSE(ClosedByListener(second));

    // The peer's end frees its slot as well.
    close(second);
    fClients.pop_back();
    EXPECT_TRUE(TurnUntil([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections - 1; }));
}

} // namespace
