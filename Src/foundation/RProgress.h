#pragma once

#include "RTypes.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>

class QThread;

// Progress and cancellation of long operations, one object per thread. An operation calls StartProgress, which
// finds its thread's object, then UpdateProgress as it goes and PopProgress at the end; pushes nest.
//
// Threads: only the owning thread pushes, updates, pops, pauses and enables an object. Any thread may store 1 in
// cancelState, and the main thread reads depth, visible, position, total and fromWorker of every object while
// others run, which is why those fields are atomic. Only an object made with mainThread 1 processes events, shows
// the wait cursor, disables the window that started the operation and touches the main window's focus.
class RProgress : public QObject
{
    Q_OBJECT

public:
    explicit RProgress(int mainThread, QObject* parent = nullptr);
    // Clears any of the globals below that still points at this object.
    ~RProgress() override;

    // Creates the five objects below once, at start-up, in the order they are declared; DestroyProgress deletes
    // them.
    static void CreateProgress();
    static void DestroyProgress();
    // The calling thread's object: an RThread's own, a known worker thread's, otherwise gProgressMain.
    static RProgress* FindProgress();
    // FindProgress, then PushProgress on it; the caller keeps the result for its updates and its pop.
    static RProgress* StartProgress(Rint64 total, bool resetTimer = true, bool waitCursor = true,
                                    bool fromWorker = false);

    // A negative total means the amount is unknown: busy mode, never a bar.
    void PushProgress(Rint64 total, bool resetTimer, bool waitCursor, bool fromWorker);
    void InitializeProgress(Rint64 total, bool resetTimer, bool waitCursor);
    void IncreaseProgress(Rint64 amount);
    // Called in inner loops: between timed updates it adds and reads the clock once, nothing more. An amount of
    // -1 only keeps the main thread's event loop turning.
    void UpdateProgress(Rint64 amount);
    // Adds to the position of a running operation and nothing more: for a caller that calls UpdateProgress itself
    // often enough for the bar and the events.
    void AdvanceProgress(Rint64 amount)
    {
        if (depth.load(std::memory_order_relaxed) > 0)
            position.store(position.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
    }
    void PopProgress(bool restoreFocus = true);
    void EndProgress(bool restoreFocus = true);
    void CancelEnabled(bool flag);
    // The running operation shows its bar after half a second instead of two (a save the user waits for); until
    // it ends.
    void ShowBarSoon() { barSoon = true; }
    // On the main thread's object, processes pending events first so that Esc can arrive.
    bool ProgressCancelled();
    // Off: keeps the cancel state aside and ends a running progress; while off, pushes, pops and ends do nothing.
    void EnableProgress(bool flag);
    // Nested, around message boxes and dialogs during an operation: no cancel and no wait cursor while paused.
    void PauseProgress();
    void UnpauseProgress();

    // Connects onUpdateProgressBar to the registered main window's On_UpdateProgressBar, queued when emitted off
    // the main thread. Returns false when no main window is registered.
    bool ConnectToMainWindow();

    std::atomic<int> depth{0}; // 0 = none running
    int enabled = 1;
    int savedCancelState = 0;
    std::atomic<Rint64> position{0};
    std::atomic<Rint64> total{0};
    // Progress clock, ms; runs on two threads may share the progress.
    std::atomic<Ruint64> lastUpdateTime{0};
    int pauseCount = 0;
    int savedCancelEnabled = 0;
    int savedWaitCursor = 0;
    bool cancelEnabled = false; // whether Esc may cancel now
    bool barSoon = false;
    QPointer<QWidget> disabledWindow;
    std::atomic<int> visible{0}; // asks for the progress bar
    const int mainThread;
    std::atomic<int> cancelState{0}; // 1 once cancelled; stays until the next InitializeProgress
    std::atomic<int> fromWorker{0};  // the last push came from a worker thread that asked for it
    // The status bar shows this object's progress; a find started while typing asks for none.
    std::atomic<int> statusBar{1};
    // A cancelled operation says "Cancelled." in the status bar when it ends; a canceller that starts another at
    // once turns it off.
    std::atomic<int> showCancelledMessage{1};

signals:
    void onUpdateProgressBar();

private:
    bool OnGuiThread() const;
    void ProcessEvents();
    bool BarIntervalShort() const;

    QMetaObject::Connection mainWindowConnection;
};

// The time source of every progress object, milliseconds; null restores R_GetTime. For tests.
using RProgressClock = Ruint64 (*)();
void R_SetProgressClock(RProgressClock clock);

// Threads that report through the fixed objects below; null until their subsystems set them.
extern QThread* gCompileThread;
extern QThread* gThreadHighlight;
extern QThread* gThreadSymbols;
extern QThread* gThreadFold;

extern RProgress* gProgressMain;
extern RProgress* gProgressCompile;
extern RProgress* gProgressHighlight;
extern RProgress* gProgressSymbols;
extern RProgress* gProgressFold;
