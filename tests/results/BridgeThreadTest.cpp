#include "RStackDepth.h"
#include "TemplateTestDriver.h"
#include "TestBuiltins.h"
#include "TestFiles.h"
#include "ThreadedRunFixture.h"

#include <QFile>

#if defined(__SANITIZE_THREAD__)
#define ZYQ_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZYQ_THREAD_SANITIZER 1
#endif
#endif

namespace {

class BridgeThread : public ThreadedRunFixture
{
protected:
    void SetUp() override
    {
        ThreadedRunFixture::SetUp();
        thread.GetReceiver()->SetOutputPanel(&panel);
    }
    void TearDown() override { RTestCompile::probe = nullptr; }

    FakeBridgePanel panel;
};

} // namespace

TEST_F(BridgeThread, RunsOnTheThreadWithASixtyFourMegabyteStack)
{
    Compile("return TestProbe();");
    std::atomic<Rint64> room{0};
    std::atomic<bool> onThread{false};
    RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
        room = Rint64(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - R_ThreadStackLow());
        onThread = QThread::currentThread() == &thread;
        return RVariant(4, 0);
    };
    RunOnThread();
    EXPECT_TRUE(onThread.load());
    EXPECT_GE(room.load(), Rint64(63) * 1024 * 1024);
}

// Each call nests thousands of evaluations: the depth a thread reaches is bounded by its machine stack, and the run
// ends with the language's error instead of a crash.
TEST_F(BridgeThread, DeepRecursionGoesFurtherThanOnAnEightMegabyteThread)
{
#ifdef ZYQ_THREAD_SANITIZER
    GTEST_SKIP() << "ThreadSanitizer cannot record stacks of more than 65535 frames";
#endif
    const QByteArray source =
        "int f(int n) { TestProbe(); return " + QByteArray("- ").repeated(2000) + " f(n + 1); } local int x = f(0);";
    std::atomic<int> calls{0};
    RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
        ++calls;
        return RVariant(4, 0);
    };
    const QString message = QStringLiteral("Functions nested too deeply. Check for infinite recursion.");

    // The same run on a thread of the usual size, through a bridge of its own.
    Compile(source);
    FakeBridgePanel smallPanel;
    RCompileConnectBase smallBase;
    InterpreterThread small;
    RCompileConnect smallBridge(&smallBase, &small);
    smallBase.connect = &smallBridge;
    smallBase.SetOutputPanel(&smallPanel);
    small.setStackSize(8u * 1024u * 1024u);
    driver.compile.connect = &smallBridge;
    small.body = [&] { driver.compile.Start(); };
    small.start();
    ASSERT_TRUE(small.FinishThroughEvents(120000));
    QCoreApplication::sendPostedEvents();
    const int smallCalls = calls.exchange(0);
    EXPECT_TRUE(smallPanel.AllText().contains(message)) << smallPanel.AllText().toStdString();

    Compile(source);
    RunOnThread();
    const int bigCalls = calls.load();
    EXPECT_TRUE(panel.AllText().contains(message)) << panel.AllText().toStdString();
    EXPECT_FALSE(panel.errorLines.empty());
    EXPECT_GE(bigCalls, std::min(4 * smallCalls, int(RCompile::kMaxCallDepth))) << smallCalls;
}

// An error on the thread reports the same line as the run on the main thread and the thread ends normally.
TEST_F(BridgeThread, RunTimeErrorReportsItsLine)
{
    const QByteArray source = "local int a[2];\nlocal int i = 5;\nlocal int x = a[i];\n";
    TemplateTestDriver oracle;
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun expected = oracle.Run(source, options);
    ASSERT_FALSE(expected.errorLines.empty()) << expected.output.toStdString();

    Compile(source);
    RunOnThread();
    ASSERT_FALSE(panel.errorLines.empty()) << panel.AllText().toStdString();
    EXPECT_EQ(panel.errorLines.back(), expected.errorLines.back().line);
    EXPECT_FALSE(thread.isRunning());
}

// Stopping a run whose request nobody answers releases it with the cancelled answer: the save is never carried
// out and the thread ends.
TEST_F(BridgeThread, StopEndsARunWhoseRequestIsNeverAnswered)
{
    TestDir dir;
    const QString path = dir.Path("never.txt");
    Compile(QByteArray("int r = OutputPaneSave(\"") + path.toUtf8() + "\"); while (true) { r++; } return r;");
    driver.compile.connect = thread.GetConnect();
    thread.compile = &driver.compile;
    thread.start();
    const QDeadlineTimer deadline(30000);
    while (!thread.GetConnect()->IsWaiting() && !deadline.hasExpired())
        std::this_thread::yield();
    ASSERT_TRUE(thread.GetConnect()->IsWaiting());
    EXPECT_TRUE(thread.Stop(60000));
    EXPECT_TRUE(thread.done.load());
    thread.wait();
    thread.compile = nullptr;
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(QFile::exists(path));
    // Stopping a thread that is not running is immediate.
    EXPECT_TRUE(thread.Stop(0));
}
