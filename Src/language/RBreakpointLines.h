#pragma once

#include "RTypes.h"

// What a compile needs of one file's breakpoint list to mark its statements: the lines, and the right to move a
// breakpoint to the statement it really stops at or to drop it. The debugger's list implements it. Main thread.
class RBreakpointLines
{
public:
    virtual ~RBreakpointLines() = default;
    virtual int GetNumBreakpoints() = 0;
    virtual Rint64 GetBreakpointLine(int index) const = 0;
    virtual int RemoveBreakpoint(int index) = 0;
    virtual void MoveBreakpoint(int index, Rint64 line) = 0;
    // Set while the file's source differs from what the run compiled; its breakpoints are then left out.
    virtual int IsDisabled() const = 0;
};
