#include "MessagesTestSupport.h"

#include <string>

namespace {

using MessagesAcrossThreads = MessagesFixture;

struct WorkerBoxCase
{
    void (*show)(const QString&);
    const char* shown;
};

const WorkerBoxCase kWorkerBoxes[] = {
    {R_ShowInfo, "cannot read"},
    {R_ShowWarning, "Warning: cannot read"},
    {R_ShowError, "Error: cannot read"},
};

TEST_F(MessagesAcrossThreads, WorkerBoxReturnsOnlyAfterTheBoxClosedOnTheMainThread)
{
    Register();
    for (const WorkerBoxCase& c : kWorkerBoxes) {
        std::atomic<bool> returned{false};
        BoxCloser closer(Press(QStringLiteral("&OK")));
        closer.onSeen = [&](SeenBox& s) { s.workerReturned = returned; };
        Worker worker([&] {
            c.show(QStringLiteral("cannot read"));
            returned = true;
        });
        ASSERT_TRUE(worker.WaitThroughEventLoop());

        ASSERT_EQ(closer.seen.size(), 1u) << c.shown;
        EXPECT_EQ(closer.seen[0].text, c.shown);
        EXPECT_FALSE(closer.seen[0].workerReturned) << "the worker went on while its box was open";
        EXPECT_TRUE(returned);
    }
    EXPECT_EQ(gExitCode, 0);
}

TEST_F(MessagesAcrossThreads, SuppressedWorkerErrorSetsTheExitCodeOnTheMainThread)
{
    Register();
    gSuppressErrors = true;
    BoxCloser closer;
    Worker worker([] { R_ShowError("lost"); });
    ASSERT_TRUE(worker.WaitThroughEventLoop());
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(gExitCode, -100);
}

// The deadlock rule of RMessages.h: a worker inside a box waits for the main thread's event loop, so a main thread
// blocked in a wait like QThread::wait would wait forever. A bounded blocking wait shows the worker stuck; turning
// the event loop frees it.
TEST_F(MessagesAcrossThreads, MainThreadMustWaitForABoxingWorkerThroughAnEventLoop)
{
    Register();
    Worker worker([] { R_ShowWarning("slow disk"); });
    EXPECT_FALSE(worker.WaitBlocking(200));

    BoxCloser closer;
    EXPECT_TRUE(worker.WaitThroughEventLoop());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text, "Warning: slow disk");
}

TEST_F(MessagesAcrossThreads, WorkerStatusMessagesArriveInOrderWithoutWaiting)
{
    Register();
    const int lines = 40;
    QString workerText = QStringLiteral("unset");
    bool workerHighlight = true;
    Worker worker([&] {
        for (int i = 0; i < lines; ++i)
            R_ShowStatusMessage(QStringLiteral("line %1").arg(i), i % 2);
        R_ShowStatusWarning("held", 700, 1);
        R_ShowStatusOverride("busy");
        R_ShowStatusOverride(QString());
        R_ReplaceStatusMessage("now", 1);
        R_ClearStatusMessage();
        R_EnableTitleBarMasks(false);
        workerText = R_GetStatusMessage();
        workerHighlight = R_GetStatusMessageHighlighted();
    });
    // This thread turns no events meanwhile, so a worker that waited for it would never finish.
    ASSERT_TRUE(worker.WaitBlocking(60000));
    EXPECT_TRUE(fWindow.calls.empty()) << "the worker touched the window itself";
    EXPECT_TRUE(workerText.isEmpty());
    EXPECT_FALSE(workerHighlight);

    QCoreApplication::sendPostedEvents();
    std::vector<FakeMainWindow::Call> expected;
    for (int i = 0; i < lines; ++i)
        expected.push_back({"message", QStringLiteral("line %1").arg(i), i % 2, 0});
    expected.push_back({"warning", "held", 700, 1});
    expected.push_back({"override", "busy", 0, 0});
    expected.push_back({"override", "", 0, 0});
    expected.push_back({"replace", "now", 1, 0});
    expected.push_back({"clear", "", 0, 0});
    EXPECT_EQ(fWindow.calls, expected);
    for (const FakeMainWindow::Call& call : fWindow.calls)
        EXPECT_TRUE(call.onMainThread) << call.text.toStdString();
    EXPECT_EQ(fWindow.titleBarMasks, 0);
}

TEST_F(MessagesAcrossThreads, WorkerBoxBeforeTheMainWindowGoesToStderr)
{
    for (const WorkerBoxCase& c : kWorkerBoxes) {
        BoxCloser closer;
        ::testing::internal::CaptureStderr();
        Worker worker([&] { c.show(QStringLiteral("cannot read")); });
        // Nothing may wait for the main thread here, so a blocking wait must do.
        const bool finished = worker.WaitBlocking(60000);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(finished) << c.shown;
        EXPECT_EQ(err, std::string(c.shown) + "\n");
        QCoreApplication::processEvents();
        EXPECT_TRUE(closer.seen.empty());
    }
    EXPECT_EQ(gExitCode, 0);
}

} // namespace
