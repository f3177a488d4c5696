#pragma once

#include "RWorkspaceFileEntry.h"
#include "RWorkspaceStackEntry.h"

class QRect;

// The workspace record as the tab stacks write and read it; the workspace subsystem implements it. Main thread.
class RWorkspaceRecord
{
public:
    virtual ~RWorkspaceRecord() = default;

    virtual int GetNumStacks() const = 0;
    virtual int GetNumFiles() const = 0;
    virtual RWorkspaceStackEntry GetStack(int index) const = 0;
    // Appends a stack record: x and y of the rectangle, width and height from its inclusive corners.
    virtual void AddTabStack(bool horizontal, const QRect& rect, bool visible) = 0;
    virtual void AddTabGroup(int stack, int size) = 0;
    virtual void AddFile(const RWorkspaceFileEntry& entry) = 0;
    // The entry the workspace file marks as selected; -1 for none.
    virtual void SetSelectedFile(int index) = 0;
};
