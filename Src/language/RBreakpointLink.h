#pragma once

class RCompile;
struct _node;

// What a run uses of the debugger's breakpoint controller. The debugger implements it and attaches it to a compile
// (RCompile::breakpointControl) only for debug runs; a compile without one never stops and pays one pointer test
// per statement.
//
// Threads: the interpreter thread calls everything here while the main thread may change the step mode; the
// implementation keeps its fields atomic and does the blocking stop without holding any other lock.
class RBreakpointLink
{
public:
    virtual ~RBreakpointLink() = default;

    // Non-zero while stepping: every statement is then offered to CheckBreakpoint, not only marked ones.
    virtual int GetStepMode() const = 0;
    // The run pushed (+1) or popped (-1) a call frame; the controller also forgets the line it last stopped on.
    virtual void ChangeDepth(int delta) = 0;
    // A loop begins a pass, so a breakpoint inside it stops on every pass.
    virtual void ResetLastLine() = 0;
    // The stop test before a statement (errorMode 0), or an unconditional stop after a run-time error that the user
    // chose to debug (errorMode 1); may block until the user continues.
    virtual void CheckBreakpoint(RCompile* compile, const _node* node, int errorMode) = 0;
};
