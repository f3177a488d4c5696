#pragma once

#include "RBreakpointLink.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>

// The debugger's controller: the step mode and the blocking stop that a debug run waits in. The main window owns
// one for the life of the process and attaches it to debug runs; the run sees it only as RBreakpointLink.
//
// Threads: Begin, Step and Continue on the main thread; Break and the link's calls on the interpreter thread. hit
// and the link's step mode, depth and last line are atomic (Pause changes the step mode of a running interpreter);
// the stop itself is ordered by fMutex, which guards fFileName and fLine, and Break holds no other lock while it
// waits. A standard mutex and condition, not Qt's: race checkers see the ordering of the standard pair, so what the
// main thread changes in a run while it waits is seen ordered before the run goes on.
class RBreakpointControl : public RBreakpointLink
{
public:
    // Step modes.
    enum : int
    {
        kRun = 0,
        kStepOver = 1,
        kStepInto = 2, // also Pause: stop at the next statement
        kStepOut = 3,
    };

    // Before every debug run.
    void Begin();
    int Step(int mode);
    // Blocks the calling thread until Continue; the caller has set the hit flag.
    void Break(const QString& fileName, int line);
    // Lets a thread blocked in Break go on; one that has not begun to wait yet does not wait at all.
    void Continue();
    bool IsBreakpointHit() const { return fHit.load() != 0; }
    // Where the run stopped; valid while IsBreakpointHit.
    QString GetFileName() const;
    int GetLine() const;

    void CheckBreakpoint(RCompile* compile, const _node* node, int errorMode) override;

private:
    mutable std::mutex fMutex;
    std::condition_variable fCondition;
    std::atomic<int> fHit{0};
    QString fFileName;
    int fLine = 0;
};
