#pragma once

#include "RBreakpointSource.h"
#include "RTypes.h"

#include <QString>

// The breakpoints of one source file shown in a document; the debugger implements it. Main thread only.
class RBreakpoints : public RBreakpointSource
{
public:
    // Follows an edit of the file (1 delete, 2 insert, 3 change); non-zero when a breakpoint moved or went.
    virtual int UpdateRanges(int type, Rint64 pos, Rint64 count) = 0;
    // The file the breakpoints belong to took a new name.
    virtual void SetFilename(const QString& name) = 0;
};
