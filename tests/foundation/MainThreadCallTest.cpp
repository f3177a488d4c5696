#include "RMainThreadCall.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Turns the event loop until done is set; the calls reach the main thread through it.
void ServeUntil(const std::atomic<bool>& done)
{
    while (!done)
        TurnEvents();
}

// Spins without serving anything until n calls wait.
void AwaitPending(int n)
{
    while (RMainThreadCall::Pending() < n)
        std::this_thread::yield();
}

TEST(MainThreadCall, WorkerBlocksUntilItsCallHasRunOnTheMainThread)
{
    std::atomic<bool> returned{false};
    int result = 0;
    bool ranOnMain = false;
    bool ran = false;
    std::thread worker([&] {
        ran = RMainThreadCall::Run(nullptr, [&] {
            ranOnMain = OnMainThread();
            result = 42;
        });
        // What the call wrote on the main thread is the worker's to read now.
        result += 1;
        returned = true;
    });
    AwaitPending(1);
    EXPECT_FALSE(returned) << "the worker went on before its call ran";
    ServeUntil(returned);
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(43, result);
    EXPECT_EQ(0, RMainThreadCall::Pending());
}

TEST(MainThreadCall, OnTheMainThreadCallsRunAtOnce)
{
    std::vector<std::string> log;
    EXPECT_TRUE(RMainThreadCall::Run(nullptr, [&] { log.push_back("run"); }));
    RMainThreadCall::Post(nullptr, [&] { log.push_back("post"); });
    EXPECT_EQ((std::vector<std::string>{"run", "post"}), log);
    EXPECT_EQ(0, RMainThreadCall::Pending());
}

TEST(MainThreadCall, CallsRunInTheOrderTheyWereFiled)
{
    std::vector<std::string> log; // main thread only
    std::atomic<bool> done{false};
    std::thread worker([&] {
        RMainThreadCall::Post(nullptr, [&] { log.push_back("a"); });
        RMainThreadCall::Post(nullptr, [&] { log.push_back("b"); });
        RMainThreadCall::Run(nullptr, [&] { log.push_back("c"); });
        RMainThreadCall::Post(nullptr, [&] {
            log.push_back("d");
            done = true;
        });
    });
    ServeUntil(done);
    worker.join();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), log);
}

// A call for an object destroyed before the main thread reached it is dropped, and its waiting caller is released
// with false; calls without a context still run.
TEST(MainThreadCall, CallsForADestroyedContextAreSkipped)
{
    auto* context = new QObject;
    std::vector<std::string> log; // main thread only
    std::atomic<bool> done{false};
    bool ran = true;
    std::thread worker([&] {
        RMainThreadCall::Post(context, [&] { log.push_back("posted"); });
        RMainThreadCall::Post(nullptr, [&] { log.push_back("free"); });
        ran = RMainThreadCall::Run(context, [&] { log.push_back("waited"); });
        done = true;
    });
    AwaitPending(3);
    delete context;
    ServeUntil(done);
    worker.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ((std::vector<std::string>{"free"}), log);
}

// A main thread that waits for workers without turning its event loop serves their calls itself.
TEST(MainThreadCall, MainThreadWaitingWithoutAnEventLoopServesConcurrentCalls)
{
    constexpr int kWorkers = 4;
    constexpr int kCalls = 200;
    int counter = 0; // main thread only
    std::atomic<int> finished{0};
    std::vector<int> misordered(kWorkers, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            int last = -1;
            for (int i = 0; i < kCalls; ++i) {
                int got = -1;
                RMainThreadCall::Run(nullptr, [&] { got = counter++; });
                if (got <= last)
                    ++misordered[size_t(w)];
                last = got;
            }
            ++finished;
        });
    }
    while (finished < kWorkers)
        RMainThreadCall::RunPending();
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(kWorkers * kCalls, counter);
    EXPECT_EQ(std::vector<int>(kWorkers, 0), misordered);
}

} // namespace
