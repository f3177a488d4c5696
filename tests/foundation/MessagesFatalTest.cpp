#include "MessagesTestSupport.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A process that ends through std::exit keeps its application object alive, and with it what the font library
// allocated for the box; that is not ours to report.
void IgnoreLeaksFromHereOn()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}

// Each case ends its process, so it runs in a child; "threadsafe" starts that child afresh (with its own
// application object) instead of forking a process that has threads.
class MessagesFatalDeathTest : public MessagesFixture
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        MessagesFixture::SetUp();
    }
};

void PrintBoxText(SeenBox& s)
{
    std::fprintf(stderr, "box: %s\n", s.text.toLocal8Bit().constData());
}

TEST_F(MessagesFatalDeathTest, SuppressedStillEndsTheProcessWithoutAnEventLoop)
{
    EXPECT_EXIT(
        {
            gSuppressErrors = true;
            R_ShowFatalError("gone");
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(MessagesFatalDeathTest, ShowsTheBoxThenEndsWithoutAnEventLoop)
{
    EXPECT_EXIT(
        {
            IgnoreLeaksFromHereOn();
            BoxCloser closer;
            closer.onSeen = PrintBoxText;
            R_ShowFatalError("disk gone");
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "box: Fatal Error: disk gone\n");
}

TEST_F(MessagesFatalDeathTest, RunningEventLoopEndsWithMinusOne)
{
    EXPECT_EXIT(
        {
            gSuppressErrors = true;
            QTimer::singleShot(0, [] {
                R_ShowFatalError("late");
                std::fprintf(stderr, "returned to caller\n");
            });
            const int rc = QApplication::exec();
            std::fprintf(stderr, "loop ended with %d\n", rc);
            std::exit(rc);
        },
        ::testing::ExitedWithCode(255), "returned to caller\nloop ended with -1");
}

TEST_F(MessagesFatalDeathTest, WorkerFatalErrorShowsOnTheMainThreadAndEndsItsLoop)
{
    EXPECT_EXIT(
        {
            IgnoreLeaksFromHereOn();
            Register();
            BoxCloser closer;
            closer.onSeen = PrintBoxText;
            Worker worker([] { R_ShowFatalError("worker lost"); });
            const int rc = QApplication::exec();
            worker.WaitBlocking(60000);
            std::fprintf(stderr, "loop ended with %d\n", rc);
            std::exit(rc);
        },
        ::testing::ExitedWithCode(255), "box: Fatal Error: worker lost\nloop ended with -1");
}

TEST_F(MessagesFatalDeathTest, WorkerFatalErrorBeforeTheMainWindowEndsTheProcess)
{
    EXPECT_EXIT(
        {
            Worker worker([] { R_ShowFatalError("too early"); });
            worker.WaitBlocking(60000);
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "Fatal Error: too early\n");
}

} // namespace
