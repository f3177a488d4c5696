// Messages on the single-instance channel as a hostile or broken sender would send them: every complete message is
// answered "ack" once and handed on once, garbage is dropped, and a crowd of bad connections leaves the running
// window able to open a file that a later start sends.

#include "EventWait.h"
#include "FormZyqEdWindow.h"
#include "LocalSocketClient.h"
#include "RApplication.h"
#include "RChannelListener.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "StatusWindowFixture.h"

#include <QFile>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

RApplication* App()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

QStringList gHandedOn;

int Record(const QString& text)
{
    gHandedOn << text;
    return 0;
}

QByteArray Length(quint32 length)
{
    char head[4];
    qToBigEndian<quint32>(length, head);
    return QByteArray(head, 4);
}

QByteArray Frame(const QByteArray& text)
{
    return Length(quint32(text.size())) + text;
}

struct Piece
{
    QByteArray bytes;
    int pauseBeforeMs = 0;
};

// Another start on a thread of its own, so that the server's event loop runs meanwhile: connects (again and again
// while the server's queue is full), sends the pieces, then collects the answer until the server closes.
class Sender
{
public:
    Sender(const QString& server, QList<Piece> pieces)
        : fThread([this, server, pieces] {
              int fd = -1;
              for (int attempt = 0; fd < 0 && attempt < 200; ++attempt) {
                  fd = ConnectTo(server, false);
                  if (fd < 0)
                      usleep(50000);
              }
              if (fd >= 0) {
                  fConnected = true;
                  for (const Piece& piece : pieces) {
                      if (piece.pauseBeforeMs > 0)
                          usleep(useconds_t(piece.pauseBeforeMs) * 1000);
                      if (send(fd, piece.bytes.constData(), size_t(piece.bytes.size()), MSG_NOSIGNAL) < 0)
                          break;
                  }
                  pollfd poller = {fd, POLLIN, 0};
                  char buffer[64];
                  while (poll(&poller, 1, 20000) > 0) {
                      const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
                      if (got <= 0)
                          break;
                      fAnswer.append(buffer, got);
                  }
                  close(fd);
              }
              fDone = true;
          })
    {
    }
    ~Sender()
    {
        if (fThread.joinable())
            fThread.join();
    }
    // Serves the event loop until the sender is done; the answer it got.
    QByteArray Answer()
    {
        WaitFor([this] { return fDone.load(); }, 60000);
        fThread.join();
        return fAnswer;
    }
    bool Connected() const { return fConnected; }

private:
    QByteArray fAnswer;
    std::atomic<bool> fDone{false};
    bool fConnected = false;
    std::thread fThread;
};

struct MessageCase
{
    const char* name;
    QList<Piece> pieces;
    QByteArray answer;
    QStringList handedOn;

    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class ChannelMessages : public ::testing::TestWithParam<MessageCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(App(), nullptr);
        gHandedOn.clear();
        RApplication::SetLoadFileHook(&Record);
        // Incomplete messages wait for the deadline; a short one keeps the cases quick.
        RApplication::SetReceiveDeadline(400);
    }
    void TearDown() override
    {
        RApplication::SetLoadFileHook(nullptr);
        RApplication::SetReceiveDeadline(0);
    }
};

TEST_P(ChannelMessages, CompleteMessagesAreAnsweredAndHandedOnOnce)
{
    const MessageCase& c = GetParam();
    Sender sender(App()->GetServerName(), c.pieces);
    const QByteArray answer = sender.Answer();
    ASSERT_TRUE(sender.Connected());
    EXPECT_EQ(answer.toStdString(), c.answer.toStdString());
    // Anything handed on late would show now.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(gHandedOn, c.handedOn);
}

const QByteArray kBeyondLimit(RApplication::kMaxMessageLength + 1, 'y');

QByteArray Garbage()
{
    QByteArray bytes;
    quint32 state = 0xC0FFEEu;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(char(state >> 24));
    }
    bytes[0] = char(0xC3); // a negative length, as random bytes give half the time
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    , ChannelMessages,
    ::testing::Values(
        MessageCase{"Whole", {{Frame("/w/a.bin")}}, "ack", {"/w/a.bin"}},
        MessageCase{"OneByteAtATime",
                    {{QByteArray(1, '\0')},
                     {QByteArray(1, '\0'), 20},
                     {QByteArray(1, '\0'), 20},
                     {"\x03", 20},
                     {"a", 20},
                     {"b", 20},
                     {"c", 20}},
                    "ack",
                    {"abc"}},
        MessageCase{"BytesAfterTheMessageIgnored", {{Frame("/w/a.bin") + "and more"}}, "ack", {"/w/a.bin"}},
        MessageCase{"SecondMessageOnTheSameConnectionIgnored", {{Frame("a") + Frame("b")}}, "ack", {"a"}},
        MessageCase{
            "CompleteBeyondTheLimitAnsweredNotHandedOn", {{Length(kBeyondLimit.size()) + kBeyondLimit}}, "ack", {}},
        MessageCase{"LengthTwoToThe31Dropped", {{Length(0x80000000u) + "abc"}}, "", {}},
        MessageCase{"NegativeLengthDropped", {{Length(0xFFFFFFF0u) + "-raise"}}, "", {}},
        MessageCase{"RandomBytesDropped", {{Garbage()}}, "", {}},
        MessageCase{"NothingSentClosedAtTheDeadline", {}, "", {}},
        MessageCase{"CutShortAnsweredAtTheDeadline", {{Length(10) + "abcd"}}, "ack", {}}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

class ChannelMessagesWindow : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fWindow->InitializeApplication();
        gActive = true;
    }
    void TearDown() override
    {
        for (const int fd : fHostile)
            close(fd);
        RApplication::SetReceiveDeadline(0);
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    std::vector<int> fHostile;
    bool fOwnProgress = false;
};

TEST_F(ChannelMessagesWindow, ACrowdOfBadConnectionsLeavesTheWindowOpeningFiles)
{
    // Enough descriptors for both ends of every connection, where the system allows them.
    rlimit files = {};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t wanted = std::min<rlim_t>(files.rlim_max, 4096);
    if (files.rlim_cur < wanted) {
        files.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    const int crowd = int(std::min<rlim_t>(1000, (files.rlim_cur - 100) / 2));
    // The silent ones are still held while the real message comes.
    RApplication::SetReceiveDeadline(20000);
    const QByteArray kinds[] = {QByteArray(),
                                Garbage(),
                                Length(0x80000000u),
                                Length(0xFFFFFFFFu) + "x",
                                Length(RApplication::kMaxMessageLength + 1) + "partial",
                                Length(50) + "cut"};
    for (int i = 0; i < crowd; ++i) {
        int fd = -1;
        // The server's queue fills while this thread connects; it empties as the event loop runs.
        for (int attempt = 0; fd < 0 && attempt < 400; ++attempt) {
            fd = ConnectTo(App()->GetServerName(), true);
            if (fd < 0)
                WaitFor([] { return false; }, 5);
        }
        ASSERT_GE(fd, 0) << "connection " << i << ": " << std::strerror(errno);
        const QByteArray& bytes = kinds[i % std::size(kinds)];
        if (!bytes.isEmpty())
            (void)send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        fHostile.push_back(fd);
    }
    // The listener has taken the crowd in when it has closed the last of it, which lies beyond what it holds; the
    // refused ones among those it holds then end as their bytes are read, and free their places, while the silent
    // ones stay. A busy machine may take longer than any fixed pause for either.
    const RChannelListener* listener = App()->findChild<RChannelListener*>();
    ASSERT_TRUE(listener);
    ASSERT_GT(crowd, RChannelListener::kMaxConnections);
    ASSERT_TRUE(WaitFor([this] { return ClosedByServer(fHostile.back()); }, 10000));
    ASSERT_TRUE(WaitFor([listener] { return listener->heldConnections() < RChannelListener::kMaxConnections; }, 10000))
        << listener->heldConnections() << " connections held";
    EXPECT_GT(listener->heldConnections(), 0) << "the silent ones were let go before the real message";

    const QString file = fDir.Write(QStringLiteral("sent.bin"), "SENT");
    Sender sender(App()->GetServerName(), {{Frame(file.toUtf8())}});
    EXPECT_EQ(sender.Answer().toStdString(), "ack");
    ASSERT_TRUE(WaitFor(
        [&file] {
            for (RFile* open : RFile::GetOpenFiles())
                if (open->GetName() == file)
                    return true;
            return false;
        },
        30000));
}

} // namespace
