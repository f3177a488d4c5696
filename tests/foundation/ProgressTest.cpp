#include "RMainWindowLink.h"
#include "RProgress.h"
#include "RThread.h"
#include "RUtilCore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QSplashScreen>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::atomic<Ruint64> sNow{0};

Ruint64 FakeClock()
{
    return sNow.load();
}

// Stands in for the main window: records what the progress objects ask of it. Unless told to report a fixed bar
// state, it shows the bar while any watched object asks for it, as the real window does.
class FakeLink : public RMainWindowLink
{
public:
    QObject object;
    QWidget frame;
    int reportBar = -1; // -1 follow the watched objects; 0 or 1 fixed
    bool barShown = false;
    std::vector<RProgress*> watched;
    int slotCalls = 0;
    std::vector<Ruint64> barRequests; // clock times of slot calls that found a visible progress
    QThread* slotThread = nullptr;
    int saveFocus = 0;
    int restoreFocus = 0;
    std::vector<QString> status;

    void Reset()
    {
        reportBar = -1;
        barShown = false;
        slotCalls = 0;
        barRequests.clear();
        slotThread = nullptr;
        saveFocus = restoreFocus = 0;
        status.clear();
    }

    QObject* GetObject() override { return &object; }
    QWidget* GetFrameWindow() override { return &frame; }
    void ShowStatusMessage(const QString& text, int) override { status.push_back(text); }
    void ShowStatusWarning(const QString& text, int, int) override { status.push_back(text); }
    void ShowStatusOverride(const QString&) override {}
    void ReplaceStatusMessage(const QString& text, int) override { status.push_back(text); }
    void ClearStatusMessage() override {}
    QString GetStatusMessage() override { return status.empty() ? QString() : status.back(); }
    bool GetHighlightStatusBar() override { return false; }
    void SaveFocus() override { ++saveFocus; }
    void RestoreFocus(int) override { ++restoreFocus; }
    bool IsProgressVisible() override { return reportBar < 0 ? barShown : reportBar == 1; }
    void On_UpdateProgressBar() override
    {
        ++slotCalls;
        slotThread = QThread::currentThread();
        bool any = false;
        for (RProgress* progress : watched)
            any = any || progress->visible.load() != 0;
        if (any)
            barRequests.push_back(sNow.load());
        barShown = any;
    }
    void EnableTitleBarMasks(bool) override {}
};

// Test threads are made once and restarted: Qt's own thread bookkeeping is invisible to the thread sanitizer (Qt
// is not built with it), so destroying a QThread that has just finished reads as a race.
template <class Base> class TestThread : public Base
{
public:
    static TestThread& Shared()
    {
        static TestThread* const thread = new TestThread;
        return *thread;
    }

    void Start(std::function<void()> run)
    {
        body = std::move(run);
        done.store(false);
        this->start();
    }

    // QThread::wait orders the threads inside Qt, out of the sanitizer's sight; the flag set last by the body gives
    // it an order it can see.
    bool Join()
    {
        if (!this->wait(QDeadlineTimer(20000)))
            return false;
        while (!done.load(std::memory_order_acquire))
            std::this_thread::yield();
        return true;
    }

    // Start and Join, failing rather than hanging.
    void Run(std::function<void()> run)
    {
        Start(std::move(run));
        EXPECT_TRUE(Join());
    }

protected:
    void run() override
    {
        body();
        done.store(true, std::memory_order_release);
    }

private:
    std::function<void()> body;
    std::atomic<bool> done{false};
};
using WorkerThread = TestThread<RThread>;
using PlainThread = TestThread<QThread>;

// The shared worker, connected to this test's window.
WorkerThread& Worker()
{
    WorkerThread& worker = WorkerThread::Shared();
    worker.GetProgress()->ConnectToMainWindow();
    return worker;
}

class ProgressFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sNow = 0;
        R_SetProgressClock(&FakeClock);
        RProgress::CreateProgress();
        R_SetMainWindowLink(&link);
        link.watched = {gProgressMain, gProgressCompile};
        gProgressMain->ConnectToMainWindow();
        gProgressCompile->ConnectToMainWindow();
    }

    void TearDown() override
    {
        QCoreApplication::processEvents(); // queued slot calls from workers, while the link is still there
        R_SetMainWindowLink(nullptr);
        RProgress::DestroyProgress();
        R_SetProgressClock(nullptr);
        R_ShowNormalCursor();
        gCompileThread = gThreadHighlight = gThreadSymbols = gThreadFold = nullptr;
    }

    FakeLink link;
};

using ProgressNesting = ProgressFixture;

TEST_F(ProgressNesting, NestedPushesAddTotalsAndOnlyTheLastPopEnds)
{
    RProgress* outer = RProgress::StartProgress(100);
    ASSERT_EQ(outer, gProgressMain);
    RProgress* inner = RProgress::StartProgress(50);
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(outer->depth.load(), 2);
    EXPECT_EQ(outer->total.load(), 150);

    outer->UpdateProgress(30);
    const int calls = link.slotCalls;
    inner->PopProgress();
    EXPECT_EQ(outer->depth.load(), 1);
    EXPECT_EQ(outer->total.load(), 150);
    EXPECT_EQ(outer->position.load(), 30);
    EXPECT_EQ(link.slotCalls, calls) << "a pop that only lowers the depth tells the window nothing";
    EXPECT_EQ(link.restoreFocus, 0);

    outer->PopProgress();
    EXPECT_EQ(outer->depth.load(), 0);
    EXPECT_EQ(outer->visible.load(), 0);
    EXPECT_EQ(link.slotCalls, calls + 1);
    EXPECT_EQ(link.restoreFocus, 1);
    EXPECT_TRUE(link.status.empty()) << "nothing to report without a cancel";
}

TEST_F(ProgressNesting, UnknownTotalStaysUnknownWhenNested)
{
    RProgress* progress = RProgress::StartProgress(-1);
    RProgress::StartProgress(50);
    EXPECT_EQ(progress->total.load(), -1);
    progress->PopProgress();
    progress->PopProgress();
    EXPECT_EQ(progress->depth.load(), 0);
}

TEST_F(ProgressNesting, PopAtDepthZeroDoesNothing)
{
    gProgressMain->cancelState = 1;
    gProgressMain->PopProgress();
    EXPECT_EQ(gProgressMain->depth.load(), 0);
    EXPECT_EQ(link.slotCalls, 0);
    EXPECT_EQ(link.restoreFocus, 0);
    EXPECT_TRUE(link.status.empty());
}

TEST_F(ProgressNesting, StartResetsPositionVisibleAndCancel)
{
    RProgress* progress = RProgress::StartProgress(100);
    progress->UpdateProgress(40);
    progress->PopProgress();
    progress->cancelState = 1;
    progress->visible = 1;

    RProgress::StartProgress(10);
    EXPECT_EQ(progress->position.load(), 0);
    EXPECT_EQ(progress->total.load(), 10);
    EXPECT_EQ(progress->visible.load(), 0);
    EXPECT_EQ(progress->cancelState.load(), 0);
    EXPECT_TRUE(progress->cancelEnabled);
    progress->PopProgress();
}

TEST_F(ProgressNesting, DisablingSavesCancelAndEndsTheRunningProgress)
{
    RProgress* progress = RProgress::StartProgress(100);
    RProgress::StartProgress(100);
    progress->cancelState = 1;

    progress->EnableProgress(false);
    EXPECT_EQ(progress->depth.load(), 0);
    EXPECT_EQ(progress->cancelState.load(), 0);
    EXPECT_EQ(progress->savedCancelState, 1);
    EXPECT_TRUE(link.status.empty()) << "the cleared cancel is not reported";

    // While disabled, pushes and pops do nothing.
    RProgress::StartProgress(10);
    EXPECT_EQ(progress->depth.load(), 0);
    progress->EnableProgress(false);
    EXPECT_EQ(progress->savedCancelState, 1) << "a repeated switch-off keeps what the first one saved";

    progress->EnableProgress(true);
    EXPECT_EQ(progress->cancelState.load(), 1);
    RProgress::StartProgress(10);
    EXPECT_EQ(progress->depth.load(), 1);
    progress->PopProgress(false);
}

using ProgressTiming = ProgressFixture;

struct TimingCase
{
    const char* name;
    Rint64 total;
    Rint64 amount; // per 10 ms step
    Ruint64 durationMs;
    int reportBar; // what the window reports: -1 follows the progress
    std::vector<Ruint64> barAt;
    std::vector<Ruint64> eventsAt;
};

TEST_F(ProgressTiming, AsksForTheBarAndTurnsEventsOnlyAtTimedUpdates)
{
    const TimingCase cases[] = {
        {"short operation", 1500, 10, 1500, -1, {}, {}},
        {"long operation", 5000, 10, 5000, -1, {2000, 2750, 3500, 4250, 5000}, {2000, 2750, 3500, 4250, 5000}},
        {"bar never shown", 5000, 10, 5000, 0, {2000, 4000}, {2000, 4000}},
        {"bar already shown", 5000, 10, 2000, 1, {750, 1500}, {750, 1500}},
        {"unknown total", -1, 10, 5000, -1, {}, {2000, 4000}},
        {"keep alive only", 5000, -1, 5000, -1, {}, {2000, 4000}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        link.Reset();
        link.watched = {gProgressMain};
        link.reportBar = c.reportBar;
        sNow = 0;
        RProgress* progress = RProgress::StartProgress(c.total);
        const int callsAtStart = link.slotCalls;

        QObject context;
        std::vector<Ruint64> eventsAt;
        bool pending = false;
        for (Ruint64 t = 10; t <= c.durationMs; t += 10) {
            if (!pending) {
                pending = true;
                QMetaObject::invokeMethod(
                    &context,
                    [&] {
                        pending = false;
                        eventsAt.push_back(sNow.load());
                    },
                    Qt::QueuedConnection);
            }
            sNow = t;
            progress->UpdateProgress(c.amount);
            EXPECT_EQ(progress->visible.load() != 0, !c.barAt.empty() && t >= c.barAt.front()) << "at " << t;
        }
        EXPECT_EQ(link.barRequests, c.barAt);
        EXPECT_EQ(link.slotCalls - callsAtStart, int(c.barAt.size())) << "no signal between timed updates";
        EXPECT_EQ(eventsAt, c.eventsAt);
        progress->PopProgress();
        QCoreApplication::processEvents();
    }
}

TEST_F(ProgressTiming, NoMainWindowMeansNoBar)
{
    R_SetMainWindowLink(nullptr);
    RProgress* progress = RProgress::StartProgress(100);
    for (Ruint64 t = 100; t <= 5000; t += 100) {
        sNow = t;
        progress->UpdateProgress(1);
    }
    EXPECT_EQ(progress->visible.load(), 0);
    progress->PopProgress();
}

TEST_F(ProgressTiming, WithoutResetTheTimerRunsOnFromTheLastUpdate)
{
    sNow = 1000;
    RProgress* progress = RProgress::StartProgress(100, false);
    sNow = 2000;
    progress->UpdateProgress(1);
    EXPECT_EQ(progress->visible.load(), 1) << "the last update time was still 0";
    progress->PopProgress();
}

TEST_F(ProgressTiming, WorkerSignalsReachTheWindowQueuedOnTheMainThread)
{
    struct WorkerCase
    {
        const char* name;
        bool barShownBefore;
        int timedUpdates;
    };
    const WorkerCase cases[] = {{"bar hidden", false, 2}, {"bar shown by another operation", true, 6}};
    for (const WorkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        link.Reset();
        link.reportBar = c.barShownBefore ? 1 : 0;
        emit gProgressMain->onUpdateProgressBar(); // the window's answer as the worker will find it
        const int callsBefore = link.slotCalls;
        sNow = 0;

        Worker().Run([&] {
            RProgress* progress = RProgress::StartProgress(5000);
            for (Ruint64 t = 10; t <= 5000; t += 10) {
                sNow = t;
                progress->UpdateProgress(10);
            }
            progress->PopProgress();
        });
        EXPECT_EQ(link.slotCalls, callsBefore) << "nothing is called on the worker";
        QCoreApplication::processEvents();
        // The start, the timed updates and the end.
        EXPECT_EQ(link.slotCalls - callsBefore, c.timedUpdates + 2);
        EXPECT_EQ(link.slotThread, QThread::currentThread());
    }
}

TEST_F(ProgressTiming, ThreadObjectIsConnectedToTheWindowWhenMade)
{
    RThread thread;
    emit thread.GetProgress()->onUpdateProgressBar();
    EXPECT_EQ(link.slotCalls, 1);
}

using ProgressCancel = ProgressFixture;

TEST_F(ProgressCancel, CancelFromAnotherThreadIsSeenAndReportedOnPop)
{
    RProgress* progress = RProgress::StartProgress(100);
    EXPECT_FALSE(progress->ProgressCancelled());
    std::thread canceller([progress] { progress->cancelState = 1; });
    canceller.join();
    EXPECT_TRUE(progress->ProgressCancelled());

    progress->PopProgress();
    EXPECT_TRUE(progress->ProgressCancelled()) << "the caller may still ask after the pop";
    EXPECT_EQ(link.status, std::vector<QString>{QStringLiteral("Cancelled.")});

    RProgress::StartProgress(100);
    EXPECT_FALSE(progress->ProgressCancelled());
    progress->PopProgress();
}

TEST_F(ProgressCancel, WorkerPollsItsOwnObjectUntilCancelled)
{
    std::atomic<bool> running{false};
    std::atomic<Rint64> polls{0};
    WorkerThread& thread = Worker();
    thread.Start([&] {
        RProgress* progress = RProgress::StartProgress(-1);
        running = true;
        while (!progress->ProgressCancelled()) {
            progress->UpdateProgress(1);
            ++polls;
        }
        progress->PopProgress();
    });
    while (!running)
        std::this_thread::yield();
    EXPECT_EQ(thread.GetProgress()->depth.load(), 1);
    thread.GetProgress()->cancelState = 1;
    ASSERT_TRUE(thread.Join());
    EXPECT_EQ(thread.GetProgress()->depth.load(), 0);
    EXPECT_EQ(thread.GetProgress()->position.load(), polls.load());
    EXPECT_EQ(gProgressMain->cancelState.load(), 0) << "only the worker's object was cancelled";
}

using ProgressPause = ProgressFixture;

TEST_F(ProgressPause, NestedPausesHideCancelAndCursorUntilTheLastUnpause)
{
    RProgress* progress = RProgress::StartProgress(100);
    ASSERT_TRUE(R_IsWaitCursorShown());
    ASSERT_TRUE(progress->cancelEnabled);

    progress->PauseProgress();
    progress->PauseProgress();
    EXPECT_FALSE(R_IsWaitCursorShown());
    EXPECT_FALSE(progress->cancelEnabled);
    progress->UnpauseProgress();
    EXPECT_FALSE(R_IsWaitCursorShown());
    EXPECT_FALSE(progress->cancelEnabled);
    progress->UnpauseProgress();
    EXPECT_TRUE(R_IsWaitCursorShown());
    EXPECT_TRUE(progress->cancelEnabled);

    progress->PopProgress();
    EXPECT_FALSE(R_IsWaitCursorShown());
    progress->UnpauseProgress();
    EXPECT_FALSE(R_IsWaitCursorShown()) << "an unmatched unpause brings nothing back";
}

TEST_F(ProgressPause, RestoresOnlyWhatWasThere)
{
    RProgress* progress = RProgress::StartProgress(100, true, false);
    progress->CancelEnabled(false);
    progress->PauseProgress();
    progress->UnpauseProgress();
    EXPECT_FALSE(R_IsWaitCursorShown());
    EXPECT_FALSE(progress->cancelEnabled);
    progress->PopProgress();
}

using ProgressFind = ProgressFixture;

TEST_F(ProgressFind, EachThreadGetsItsObject)
{
    struct FindCase
    {
        const char* name;
        QThread** slot;       // the global the thread is set as, or none
        RProgress** expected; // none: the RThread's own
        bool rthread;
    };
    const FindCase cases[] = {
        {"interpreter thread", &gCompileThread, &gProgressCompile, false},
        {"highlight thread", &gThreadHighlight, &gProgressHighlight, false},
        {"symbol thread", &gThreadSymbols, &gProgressSymbols, false},
        {"fold thread", &gThreadFold, &gProgressFold, false},
        {"unlisted thread", nullptr, &gProgressMain, false},
        {"RThread", nullptr, nullptr, true},
        {"RThread set as interpreter thread", &gCompileThread, nullptr, true},
    };
    EXPECT_EQ(RProgress::FindProgress(), gProgressMain);
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        RProgress* found = nullptr;
        auto body = [&] { found = RProgress::FindProgress(); };
        WorkerThread& rthread = Worker();
        PlainThread& plain = PlainThread::Shared();
        if (c.slot)
            *c.slot = c.rthread ? static_cast<QThread*>(&rthread) : &plain;
        if (c.rthread)
            rthread.Run(body);
        else
            plain.Run(body);
        const RProgress* expected = c.expected ? *c.expected : rthread.GetProgress();
        EXPECT_EQ(found, expected);
        EXPECT_NE(found, nullptr);
        if (c.slot)
            *c.slot = nullptr;
    }
}

TEST_F(ProgressFind, FromWorkerOnlyForAPushOffTheMainThread)
{
    struct FlagCase
    {
        bool onWorker;
        bool asked;
        int expected;
    };
    const FlagCase cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "worker " << c.onWorker << " asked " << c.asked);
        int seen = -1;
        auto body = [&] {
            RProgress* progress = RProgress::StartProgress(10, true, false, c.asked);
            seen = progress->fromWorker.load();
            progress->PopProgress(false);
        };
        if (c.onWorker) {
            Worker().Run(body);
        } else {
            body();
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(ProgressFind, EveryPushSetsFromWorkerAgain)
{
    WorkerThread& thread = Worker();
    thread.Run([] {
        RProgress* progress = RProgress::StartProgress(10, true, false, true);
        RProgress::StartProgress(10, true, false, false);
        progress->PopProgress();
        progress->PopProgress();
    });
    EXPECT_EQ(thread.GetProgress()->fromWorker.load(), 0);
}

using ProgressWindow = ProgressFixture;

enum class Active
{
    Dialog,
    Frame,
    Dock,
    Splash
};

std::unique_ptr<QWidget> MakeActive(Active kind, FakeLink& link)
{
    std::unique_ptr<QWidget> window;
    switch (kind) {
    case Active::Dialog:
        window = std::make_unique<QWidget>();
        break;
    case Active::Dock:
        window = std::make_unique<QDockWidget>();
        break;
    case Active::Splash:
        window = std::make_unique<QSplashScreen>();
        break;
    case Active::Frame:
        break;
    }
    QWidget* shown = window ? window.get() : &link.frame;
    shown->show();
    QApplication::setActiveWindow(shown);
    return window;
}

TEST_F(ProgressWindow, DisablesOnlyTheDialogThatStartedTheOperation)
{
    const struct
    {
        const char* name;
        Active kind;
        bool disabled;
    } cases[] = {{"dialog", Active::Dialog, true},
                 {"main window", Active::Frame, false},
                 {"dock widget", Active::Dock, false},
                 {"splash screen", Active::Splash, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.saveFocus = 0;
        std::unique_ptr<QWidget> window = MakeActive(c.kind, link);
        QWidget* active = QApplication::activeWindow();
        ASSERT_NE(active, nullptr);

        RProgress* progress = RProgress::StartProgress(100);
        EXPECT_EQ(active->isEnabled(), !c.disabled);
        EXPECT_EQ(link.saveFocus, c.disabled ? 1 : 0);
        EXPECT_EQ(progress->disabledWindow.data(), c.disabled ? active : nullptr);
        progress->PopProgress();
        EXPECT_TRUE(active->isEnabled());
        link.frame.hide();
    }
    QApplication::setActiveWindow(nullptr);
}

TEST_F(ProgressWindow, EndGivesTheWindowBackAndForgetsIt)
{
    enum class During
    {
        Nothing,
        Hidden,
        Deleted
    };
    const struct
    {
        const char* name;
        During during;
        bool restoresFocus;
    } cases[] = {
        {"still shown", During::Nothing, false}, {"hidden", During::Hidden, true}, {"deleted", During::Deleted, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.restoreFocus = 0;
        std::unique_ptr<QWidget> dialog = MakeActive(Active::Dialog, link);
        RProgress* progress = RProgress::StartProgress(100);
        ASSERT_FALSE(dialog->isEnabled());
        if (c.during == During::Hidden)
            dialog->hide();
        if (c.during == During::Deleted)
            dialog.reset();

        progress->PopProgress();
        if (dialog) {
            EXPECT_TRUE(dialog->isEnabled());
        }
        EXPECT_EQ(progress->disabledWindow.data(), nullptr);
        EXPECT_EQ(link.restoreFocus, c.restoresFocus ? 1 : 0);
    }
    QApplication::setActiveWindow(nullptr);
}

TEST_F(ProgressWindow, WorkerObjectsLeaveWindowsAndCursorAlone)
{
    std::unique_ptr<QWidget> dialog = MakeActive(Active::Dialog, link);
    RProgress* compile = gProgressCompile;
    compile->PushProgress(100, true, true, false);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(R_IsWaitCursorShown());
    EXPECT_EQ(link.saveFocus, 0);
    compile->PopProgress();
    EXPECT_EQ(link.restoreFocus, 0);
    QApplication::setActiveWindow(nullptr);
}

} // namespace
