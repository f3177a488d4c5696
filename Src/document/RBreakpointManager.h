#pragma once

#include "RBreakpointFiles.h"
#include "RBreakpoints.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

// The breakpoints of every source file the user set them in, and the one run-to-cursor breakpoint. The main window
// owns one for the life of the process; documents borrow their file's entry. Main thread only.
class RBreakpointManager : public RBreakpointFiles
{
public:
    // The first entry named name; with create, a new empty one is appended when there is none.
    RBreakpoints* GetBreakpointsForFile(const QString& name, int create);
    bool HaveBreakpoints() const;
    // Empties every entry; the entries stay, since documents point at them.
    void ClearAllBreakpoints();
    int GetNumFiles() const { return int(fFiles.size()); }
    RBreakpoints* GetFile(int index) const;

    bool HaveCursorLineBreakpoint() const { return fCursorLine != nullptr; }
    void SetCursorLineBreakpoint(const QString& name, Rint64 line);
    RBreakpoints* GetCursorLineBreakpointForFile(const QString& name) const;
    void ClearCursorLineBreakpoint() { fCursorLine.reset(); }

    RBreakpointLines* FindFileBreakpoints(const QString& name) override { return GetBreakpointsForFile(name, 0); }
    RBreakpointLines* FindCursorLineBreakpoint(const QString& name) override
    {
        return GetCursorLineBreakpointForFile(name);
    }

    // A 32-bit count of files, then each file's record; the run-to-cursor breakpoint is not kept. Read gives 0, or
    // -1 for a damaged record (a count the stream cannot hold), which leaves what was read before the damage.
    int Read(FILE* file, int version);
    int Write(FILE* file, int version) const;

private:
    std::vector<std::unique_ptr<RBreakpoints>> fFiles;
    std::unique_ptr<RBreakpoints> fCursorLine;
};
