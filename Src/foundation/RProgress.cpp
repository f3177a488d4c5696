#include "RProgress.h"

#include "RAssert.h"
#include "RMainWindowLink.h"
#include "RMessages.h"
#include "RThread.h"
#include "RUtilCore.h"

#include <QApplication>
#include <QSplashScreen>
#include <QThread>

QThread* gCompileThread = nullptr;
QThread* gThreadHighlight = nullptr;
QThread* gThreadSymbols = nullptr;
QThread* gThreadFold = nullptr;

RProgress* gProgressMain = nullptr;
RProgress* gProgressCompile = nullptr;
RProgress* gProgressHighlight = nullptr;
RProgress* gProgressSymbols = nullptr;
RProgress* gProgressFold = nullptr;

namespace {

constexpr Rint64 kIdleIntervalMs = 2000;
constexpr Rint64 kBarIntervalMs = 750;
constexpr Rint64 kSoonIntervalMs = 500;

// Relaxed: a plain load on the hot path; tests swap it while no progress runs.
std::atomic<RProgressClock> sClock{&R_GetTime};

// The link may only be asked on the main thread, so worker objects read the bar state the main thread last saw,
// refreshed each time the main window's slot runs through ConnectToMainWindow.
std::atomic<bool> sBarVisibleSeen{false};

inline Ruint64 Now()
{
    return sClock.load(std::memory_order_relaxed)();
}

inline Rint64 Since(Ruint64 now, Ruint64 then)
{
    return Rint64(now - then);
}

// The owning thread is the only writer, so a load and a store do without a locked add.
inline void AddRelaxed(std::atomic<Rint64>& field, Rint64 amount)
{
    field.store(field.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}

bool MayDisable(QWidget* window, RMainWindowLink* link)
{
    if (!window)
        return false;
    if (qobject_cast<QSplashScreen*>(window) || window->inherits("QDockWidget") ||
        window->inherits("QDockWidgetGroupWindow"))
        return false;
    if (link && (window == link->GetFrameWindow() || window == link->GetObject()))
        return false;
    return true;
}

} // namespace

void R_SetProgressClock(RProgressClock clock)
{
    sClock.store(clock ? clock : &R_GetTime, std::memory_order_relaxed);
}

RProgress::RProgress(int mainThread, QObject* parent) : QObject(parent), mainThread(mainThread) {}

RProgress::~RProgress()
{
    if (disabledWindow)
        disabledWindow->setEnabled(true);
    // Whoever still finds this object through a global would use freed memory.
    for (RProgress** global :
         {&gProgressMain, &gProgressCompile, &gProgressHighlight, &gProgressSymbols, &gProgressFold}) {
        if (*global == this)
            *global = nullptr;
    }
}

void RProgress::CreateProgress()
{
    R_ASSERT(!gProgressMain);
    gProgressMain = new RProgress(1);
    gProgressCompile = new RProgress(0);
    gProgressHighlight = new RProgress(0);
    gProgressSymbols = new RProgress(0);
    gProgressFold = new RProgress(0);
}

void RProgress::DestroyProgress()
{
    for (RProgress** progress :
         {&gProgressMain, &gProgressCompile, &gProgressHighlight, &gProgressSymbols, &gProgressFold}) {
        delete *progress;
        *progress = nullptr;
    }
}

RProgress* RProgress::FindProgress()
{
    QThread* thread = QThread::currentThread();
    if (RThread* own = qobject_cast<RThread*>(thread))
        return own->GetProgress();
    if (thread == gCompileThread)
        return gProgressCompile;
    if (thread == gThreadHighlight)
        return gProgressHighlight;
    if (thread == gThreadSymbols)
        return gProgressSymbols;
    if (thread == gThreadFold)
        return gProgressFold;
    return gProgressMain;
}

RProgress* RProgress::StartProgress(Rint64 total, bool resetTimer, bool waitCursor, bool fromWorker)
{
    RProgress* progress = FindProgress();
    R_ASSERT(progress); // CreateProgress runs at start-up
    progress->PushProgress(total, resetTimer, waitCursor, fromWorker);
    return progress;
}

void RProgress::PushProgress(Rint64 total, bool resetTimer, bool waitCursor, bool fromWorker)
{
    this->fromWorker.store(fromWorker && !R_InMainThread() ? 1 : 0, std::memory_order_relaxed);
    if (!enabled)
        return;
    if (depth.load(std::memory_order_relaxed) == 0) {
        InitializeProgress(total, resetTimer, waitCursor);
    } else {
        depth.fetch_add(1, std::memory_order_relaxed);
        IncreaseProgress(total);
    }
}

void RProgress::InitializeProgress(Rint64 total, bool resetTimer, bool waitCursor)
{
    cancelState.store(0);
    if (!enabled)
        return;
    const int oldDepth = depth.load(std::memory_order_relaxed);
    const bool gui = OnGuiThread();
    if (gui && waitCursor)
        R_ShowWaitCursor();

    this->total.store(total, std::memory_order_relaxed);
    position.store(0, std::memory_order_relaxed);
    visible.store(0, std::memory_order_relaxed);
    depth.store(1, std::memory_order_relaxed);
    emit onUpdateProgressBar();

    if (gui) {
        RMainWindowLink* link = R_GetMainWindowLink();
        QWidget* window = QApplication::activeWindow();
        if (MayDisable(window, link)) {
            // Only one window is remembered: give back one left over from a direct call at a running depth.
            if (disabledWindow && disabledWindow != window)
                disabledWindow->setEnabled(true);
            if (link)
                link->SaveFocus();
            window->setEnabled(false);
            disabledWindow = window;
        }
    }

    if (oldDepth == 0 && resetTimer)
        lastUpdateTime.store(Now(), std::memory_order_relaxed);
    cancelEnabled = true;
}

void RProgress::IncreaseProgress(Rint64 amount)
{
    if (total.load(std::memory_order_relaxed) >= 0)
        AddRelaxed(total, amount);
}

void RProgress::UpdateProgress(Rint64 amount)
{
    if (depth.load(std::memory_order_relaxed) <= 0)
        return;
    if (amount != -1)
        AddRelaxed(position, amount);

    if (amount == -1 || total.load(std::memory_order_relaxed) < 0) {
        if (!mainThread)
            return;
        const Ruint64 now = Now();
        if (Since(now, lastUpdateTime.load(std::memory_order_relaxed)) >= kIdleIntervalMs) {
            ProcessEvents();
            lastUpdateTime.store(now, std::memory_order_relaxed);
        }
        return;
    }

    if (!R_GetMainWindowLink())
        return;
    const Ruint64 now = Now();
    const Rint64 elapsed = Since(now, lastUpdateTime.load(std::memory_order_relaxed));
    // The short interval applies only while the bar shows; asking is left until it could matter.
    const Rint64 shortMs = barSoon ? kSoonIntervalMs : kBarIntervalMs;
    const Rint64 idleMs = barSoon ? kSoonIntervalMs : kIdleIntervalMs;
    if (elapsed < shortMs || (elapsed < idleMs && !BarIntervalShort()))
        return;
    visible.store(1, std::memory_order_relaxed);
    emit onUpdateProgressBar();
    if (mainThread)
        ProcessEvents();
    lastUpdateTime.store(now, std::memory_order_relaxed);
}

void RProgress::PopProgress(bool restoreFocus)
{
    if (!enabled)
        return;
    const int level = depth.load(std::memory_order_relaxed);
    if (level == 1)
        EndProgress(restoreFocus);
    else if (level > 1)
        depth.store(level - 1, std::memory_order_relaxed);
}

void RProgress::EndProgress(bool restoreFocus)
{
    if (!enabled)
        return;
    depth.store(0, std::memory_order_relaxed);
    visible.store(0, std::memory_order_relaxed);
    barSoon = false;
    emit onUpdateProgressBar();

    const bool gui = OnGuiThread();
    bool windowShown = false;
    if (QWidget* window = disabledWindow.data()) {
        windowShown = window->isVisible();
        window->setEnabled(true);
    }
    disabledWindow = nullptr;
    if (!windowShown && restoreFocus && gui) {
        if (RMainWindowLink* link = R_GetMainWindowLink())
            link->RestoreFocus(0);
    }

    if (gui && R_IsWaitCursorShown())
        R_ShowNormalCursor();

    if (cancelState.load() == 1 && showCancelledMessage.load())
        R_ShowStatusMessage(QStringLiteral("Cancelled."));
}

void RProgress::CancelEnabled(bool flag)
{
    cancelEnabled = flag;
}

bool RProgress::ProgressCancelled()
{
    if (mainThread)
        ProcessEvents();
    return cancelState.load() == 1;
}

void RProgress::EnableProgress(bool flag)
{
    if (int(flag) == enabled)
        return;
    if (flag) {
        enabled = 1;
        cancelState.store(savedCancelState);
        return;
    }
    savedCancelState = cancelState.exchange(0);
    if (depth.load(std::memory_order_relaxed) > 0)
        EndProgress(true);
    enabled = 0;
}

void RProgress::PauseProgress()
{
    const bool gui = OnGuiThread();
    if (pauseCount == 0) {
        savedCancelEnabled = cancelEnabled ? 1 : 0;
        savedWaitCursor = gui && R_IsWaitCursorShown() ? 1 : 0;
    }
    if (gui && R_IsWaitCursorShown())
        R_ShowNormalCursor();
    cancelEnabled = false;
    ++pauseCount;
}

void RProgress::UnpauseProgress()
{
    // An unmatched unpause must not bring back the state of some earlier pause.
    if (pauseCount <= 0)
        return;
    if (--pauseCount > 0)
        return;
    if (savedWaitCursor && OnGuiThread())
        R_ShowWaitCursor();
    cancelEnabled = savedCancelEnabled != 0;
}

bool RProgress::ConnectToMainWindow()
{
    RMainWindowLink* link = R_GetMainWindowLink();
    if (!link || !link->GetObject())
        return false;
    disconnect(mainWindowConnection);
    // The link is looked up again on each call: the window may have gone while a queued call was pending.
    mainWindowConnection = connect(this, &RProgress::onUpdateProgressBar, link->GetObject(), [] {
        if (RMainWindowLink* current = R_GetMainWindowLink()) {
            current->On_UpdateProgressBar();
            sBarVisibleSeen.store(current->IsProgressVisible(), std::memory_order_relaxed);
        }
    });
    return true;
}

// The widgets, the cursor and the event loop belong to the application's thread; the main thread's object may
// still be found from some unlisted thread.
bool RProgress::OnGuiThread() const
{
    if (!mainThread)
        return false;
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void RProgress::ProcessEvents()
{
    if (OnGuiThread())
        QCoreApplication::processEvents();
}

bool RProgress::BarIntervalShort() const
{
    if (OnGuiThread()) {
        if (RMainWindowLink* link = R_GetMainWindowLink()) {
            const bool shown = link->IsProgressVisible();
            sBarVisibleSeen.store(shown, std::memory_order_relaxed);
            return shown;
        }
        return false;
    }
    return sBarVisibleSeen.load(std::memory_order_relaxed);
}
