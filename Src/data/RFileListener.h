#pragma once

#include "RTypes.h"

// Hears about the bytes of one open file: the engine calls these on every edit, undo and replace, in this order
// for each listener: SetDirty, UpdateRanges, QueuedInvalidateRange (see RFile::UpdateEditors). The file-level
// requests of the window (title, menus, recovery, cursor) are RFileViewBase's.
//
// Threads: every call comes from the thread that edits the file (the main thread, the interpreter thread or the
// find thread), never while the engine holds the file's byte lock, so an implementation must accept calls from
// any of those threads and carry widget work over to the main thread itself.
//
// To add one: derive from it, register with RFile::AddListener (or RFile::AddView for a document window, which
// is also an RFileViewBase) and unregister before the listener goes.
class RFileListener
{
public:
    virtual ~RFileListener() = default;

    // What an edit did: the whole file replaced, or [position, position + count) deleted, inserted or changed in
    // place.
    enum : int
    {
        kEditReplaceAll = 0,
        kEditDelete = 1,
        kEditInsert = 2,
        kEditChange = 3
    };

    // Marks the listener's cached byte window and colours stale.
    virtual void SetDirty(bool flag) = 0;
    // After an edit of one of those kinds: shifts the listener's own ranges; 1 when the change may affect
    // everything after it, else 0.
    virtual int UpdateRanges(int kind, Rint64 position, Rint64 count) = 0;
    // Repaints [start, end), or merges it into the pending repaint while queueing is on.
    virtual void QueuedInvalidateRange(Rint64 start, Rint64 end) = 0;
    // Long operations (replace all) turn queueing on, check now and then, and turn it off at the end.
    virtual void SetQueuedInvalidate(bool on) = 0;
    virtual bool IsQueuedInvalidate() const = 0;
    virtual void CheckQueuedInvalidate(bool force) = 0;
};
