#pragma once

#include "RTypes.h"

class RFile;

// A view of one open file, as the file engine sees it; the document window derives from it. The engine calls
// these from the thread that edits the file (the main thread, the interpreter thread or the find thread), never
// while it holds the file's byte lock, so every implementation must accept calls from those threads.
class RFileViewBase
{
public:
    virtual ~RFileViewBase() = default;

    // Marks the view's cached byte window and colours stale.
    virtual void SetDirty(bool flag) = 0;
    // What an edit did, as the views hear of it: the whole file replaced, or [position, position + count)
    // deleted, inserted or changed in place.
    enum : int
    {
        kEditReplaceAll = 0,
        kEditDelete = 1,
        kEditInsert = 2,
        kEditChange = 3
    };
    // After an edit of one of those kinds: shifts the view's own ranges; 1 when the change may affect everything
    // after it, else 0.
    virtual int UpdateRanges(int kind, Rint64 position, Rint64 count) = 0;
    // Repaints [start, end), or merges it into the pending repaint while queueing is on.
    virtual void QueuedInvalidateRange(Rint64 start, Rint64 end) = 0;
    virtual void SetQueuedInvalidate(bool on) = 0;
    virtual bool IsQueuedInvalidate() const = 0;
    virtual void CheckQueuedInvalidate(bool force) = 0;

    virtual void UpdateTitle() = 0;
    virtual void ApplyInterface(int flags) = 0;
    virtual void LocateRepositoryID() = 0;
    virtual void SetSelection(Rint64 start, Rint64 size, int scroll, int editor, int scrollHints) = 0;
    // area -1 keeps the cursor's area; scroll is the editor's scroll mode; navReason -1 leaves the navigation
    // history alone, any other value records the jump.
    virtual void SetCursor(Rint64 position, int subPos, int area, int scroll, int navReason) = 0;
    virtual void UpdateMenuEditUndo() = 0;
    virtual void TriggerAutoRecovery() = 0;
    virtual void UpdateInspector() = 0;
    // 1 big-endian, 0 little-endian.
    virtual void SetEndian(int big) = 0;
    virtual Rint64 GetSelStart() const = 0;
    virtual Rint64 GetSelSize() const = 0;
    // Writes [start, start + size) of file into target as text in an export format; 0 or a negative code.
    virtual int ExportToFile(RFile* file, Rint64 start, Rint64 size, int exportFormat, RFile* target) = 0;
    // Replaces size bytes at start by all bytes of scratch and takes ownership of scratch; 0 or -89.
    virtual int InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType, int flag) = 0;
};
