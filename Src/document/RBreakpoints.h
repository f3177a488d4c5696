#pragma once

#include "RBreakpointLines.h"
#include "RBreakpointSource.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <vector>

class RLinefeeds;

// The breakpoints of one source file: 0-based lines, sorted and unique, each with the address of its line's first
// byte so that edits of the file can move them. The editor paints its margin from it, a debug run marks its
// statements from it; the manager owns it.
// Main thread only.
class RBreakpoints : public RBreakpointSource, public RBreakpointLines
{
public:
    // Records of configuration versions up to this one carry no breakpoints.
    static constexpr int kNoBreakpointsUpTo = 10005;

    explicit RBreakpoints(const QString& name = QString()) : fName(name) {}

    const QString& GetName() const { return fName; }
    // The file took a new name (Save As); its breakpoints go with it.
    void SetName(const QString& name) { fName = name; }

    int HasBreakpoint(Rint64 line) override;
    int GetNumBreakpoints() override { return int(fLines.size()); }
    void SetBreakpoint(Rint64 line);
    void ClearBreakpoint(Rint64 line);
    int RemoveBreakpoint(int index) override;
    // -1 when no breakpoint was ever set or read.
    Rint64 GetBreakpointLine(int index) const override;
    void ClearBreakpoints();
    // Moves entry index to line and drops the entries it overtakes, so the list stays sorted and unique.
    void MoveBreakpoint(int index, Rint64 line) override;
    void UpdateLineAddress(int index);
    void UpdateAllLineAddresses();
    // The document's line index (not owned), or null when the document closes.
    void SetLinefeeds(RLinefeeds* lineIndex);
    RLinefeeds* GetLinefeeds() const { return fLineIndex; }

    // Keep the lines in step with an edit, after the line index has taken it; true when a line changed or a
    // breakpoint went. The walk goes from the last breakpoint back and stops before the edit, so edits below the
    // last breakpoint cost nothing.
    bool DeleteBytes(Rint64 pos, Rint64 count);
    bool InsertBytes(Rint64 pos, Rint64 count);
    bool ChangeBytes(Rint64 pos, Rint64 count);

    // Set while the document's source differs from what the current debug run compiled.
    int IsDisabled() const override { return fDisabled; }
    void SetDisabled(int disabled) { fDisabled = disabled; }

    // Name, a 32-bit count, then line and address pairs (the low 32 bits of each). Read gives 0, or -1 for a
    // damaged record (a count the stream cannot hold), leaving no breakpoints.
    int Read(FILE* file, int version);
    int Write(FILE* file, int version) const;

    // Breakpoints the last edit moved or checked; edits below the last breakpoint touch none.
    int GetEditVisits() const { return fEditVisits; }

private:
    Rint64 LineOfAddress(Rint64 address) const;
    // Moves the breakpoints after pos by delta bytes and counts their lines again.
    bool MoveAfter(Rint64 pos, Rint64 delta);

    QString fName;
    std::vector<Rint64> fLines;     // sorted ascending, unique
    std::vector<Rint64> fAddresses; // parallel to fLines; -1 without a line index
    RLinefeeds* fLineIndex = nullptr;
    int fDisabled = 0;
    int fHint = -1;
    int fEditVisits = 0;
};
