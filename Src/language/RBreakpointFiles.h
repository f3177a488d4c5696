#pragma once

#include <QString>

class RBreakpointLines;

// The breakpoints of every file by name, as RCompile::ApplyBreakpoints looks them up; the debugger's breakpoint
// manager implements it. Main thread.
class RBreakpointFiles
{
public:
    virtual ~RBreakpointFiles() = default;
    // The file's breakpoints, or null when none were ever set there.
    virtual RBreakpointLines* FindFileBreakpoints(const QString& name) = 0;
    // The run-to-cursor breakpoint when it lies in that file, else null.
    virtual RBreakpointLines* FindCursorLineBreakpoint(const QString& name) = 0;
};
