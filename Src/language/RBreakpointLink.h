#pragma once

#include <atomic>

class RCompile;
struct _node;

// What a run uses of the debugger's breakpoint controller. The debugger implements it and attaches it to a compile
// (RCompile::breakpointControl) only for debug runs; a compile without one never stops and pays one pointer test
// per statement.
//
// The run touches the step mode on every statement, the depth on every call and the last stop line on every loop
// pass, so those live here as plain atomics rather than behind virtual calls: a debug run that nothing stops costs
// a few loads and stores, no call. Only a statement that may stop reaches the virtual CheckBreakpoint.
//
// Threads: the interpreter thread calls everything here; the main thread may change the step mode and depth while
// the run executes (Pause) or waits in the controller. Every field is atomic, read and written relaxed: a change
// from the main thread needs to be seen soon, not in any order with other memory.
class RBreakpointLink
{
public:
    virtual ~RBreakpointLink() = default;

    // Non-zero while stepping: every statement is then offered to CheckBreakpoint, not only marked ones.
    int GetStepMode() const { return fStepMode.load(std::memory_order_relaxed); }
    // Call frames entered since the last step began (Step Out starts at one).
    int GetDepth() const { return fDepth.load(std::memory_order_relaxed); }
    // The run pushed (+1) or popped (-1) a call frame; the line last stopped on is forgotten, so a line reached
    // again in another frame stops again. Only the interpreter thread counts frames: a plain load and store keep a
    // call free of a locked instruction.
    void ChangeDepth(int delta)
    {
        fDepth.store(fDepth.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
        fLastLine.store(-1, std::memory_order_relaxed);
    }
    // A loop begins a pass, so a breakpoint inside it stops on every pass.
    void ResetLastLine() { fLastLine.store(-1, std::memory_order_relaxed); }
    // The stop test before a statement (errorMode 0), or an unconditional stop after a run-time error that the user
    // chose to debug (errorMode 1); may block until the user continues.
    virtual void CheckBreakpoint(RCompile* compile, const _node* node, int errorMode) = 0;

protected:
    std::atomic<int> fStepMode{0};
    std::atomic<int> fDepth{0};
    std::atomic<int> fLastLine{-1}; // the preprocessed line of the last stop; -1 after a frame change or loop pass
};
