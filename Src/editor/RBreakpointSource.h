#pragma once

#include "RTypes.h"

// The breakpoints of the file an editor shows, as the editor reads them; the debugger's breakpoint list
// implements it. Main thread.
class RBreakpointSource
{
public:
    virtual ~RBreakpointSource() = default;
    virtual int GetNumBreakpoints() = 0;
    virtual int HasBreakpoint(Rint64 line) = 0;
};
