// The single-instance channel's listener: how many connections it holds, and when a slot comes free.

#include "EventWait.h"
#include "LocalSocketClient.h"
#include "RChannelListener.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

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

    // A client's end, closed when the case ends.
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

    // As many connections as the listener holds, every one taken and open.
    void FillToTheLimit()
    {
        for (int i = 0; i < RChannelListener::kMaxConnections; ++i)
            Connect();
        ASSERT_TRUE(WaitFor([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections; }));
        TakePending();
        ASSERT_EQ(fTaken.size(), size_t(RChannelListener::kMaxConnections));
    }

    QTemporaryDir fDir;
    QString fPath;
    RChannelListener fListener;
    std::vector<int> fClients;
    std::vector<QLocalSocket*> fTaken;
};

TEST_F(ChannelListener, OneBeyondTheLimitIsClosedAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(FillToTheLimit());

    const int beyond = Connect();
    ASSERT_GE(beyond, 0);
    EXPECT_TRUE(WaitFor([&] { return ClosedByServer(beyond); }));
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections);
    EXPECT_FALSE(fListener.hasPendingConnections());
}

// A refused connection is aborted, and deleted only when the event loop comes round: the next connection must
// not find its slot still taken. Deleting frees a slot too, and counts once.
TEST_F(ChannelListener, AConnectionEndedOrDeletedFreesItsSlotAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(FillToTheLimit());

    fTaken[0]->abort();
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections - 1);
    delete fTaken[1];
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections - 2);
    delete fTaken[0];
    EXPECT_EQ(fListener.heldConnections(), RChannelListener::kMaxConnections - 2);
    fTaken.erase(fTaken.begin(), fTaken.begin() + 2);

    const int first = Connect();
    const int second = Connect();
    ASSERT_TRUE(WaitFor([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections; }));
    TakePending();
    EXPECT_EQ(fTaken.size(), size_t(RChannelListener::kMaxConnections));
    EXPECT_FALSE(ClosedByServer(first));
    EXPECT_FALSE(ClosedByServer(second));

    // The peer's end frees its slot as well.
    close(second);
    fClients.pop_back();
    EXPECT_TRUE(WaitFor([&] { return fListener.heldConnections() == RChannelListener::kMaxConnections - 1; }));
}

} // namespace
