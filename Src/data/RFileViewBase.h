#pragma once

#include "RTypes.h"

class RFile;

// The window that shows one open file, as the file engine sees it: the file-level requests (title, display
// profile, menus, recovery, inspector, cursor, export). Byte changes reach views through RFileListener instead;
// the document window implements both. Requests about the file's own affairs (undo menu, recovery, inspector,
// byte order) go to the first view only, the one that owns the file; title, profile, repository id, selection and
// cursor go to every view; the clipboard and the converter ask one window for its selection, export or insert.
//
// Threads: the thread of each call is noted with it. "Editing thread" means the thread that edits the file: the
// main thread, or the interpreter or find thread for scripts and replacements. The engine never calls these while
// it holds the file's byte lock.
//
// To add a request: declare it pure here, answer it in the document window and in the test views of tests/data.
class RFileViewBase
{
public:
    virtual ~RFileViewBase() = default;

    // Main thread (open, save, close, change detection), or the editing thread when an edit changes the modified
    // mark.
    virtual void UpdateTitle() = 0;
    // Main thread: the display profile (interface flags) was chosen again.
    virtual void ApplyInterface(int flags) = 0;
    // Main thread, after a save under a new name.
    virtual void LocateRepositoryID() = 0;
    // Editing thread (undo and redo select what they restored).
    virtual void SetSelection(Rint64 start, Rint64 size, int scroll, int editor, int scrollHints) = 0;
    // Editing thread (undo and redo). area -1 keeps the cursor's area; scroll is the editor's scroll mode;
    // navReason -1 leaves the navigation history alone, any other value records the jump.
    virtual void SetCursor(Rint64 position, int subPos, int area, int scroll, int navReason) = 0;
    // Editing thread, first view only: an undo record was added or closed.
    virtual void UpdateMenuEditUndo() = 0;
    // Editing thread, first view only, while the file's auto-recovery word is set.
    virtual void TriggerAutoRecovery() = 0;
    // Editing thread, first view only, after an edit that marks the file modified.
    virtual void UpdateInspector() = 0;
    // Editing thread, first view only (undo of a byte-order change). 1 big-endian, 0 little-endian.
    virtual void SetEndian(int big) = 0;
    // Main thread (clipboard and primary selection).
    virtual Rint64 GetSelStart() const = 0;
    virtual Rint64 GetSelSize() const = 0;
    // Main thread (clipboard export). Writes [start, start + size) of file into target as text in an export
    // format; 0 or a negative code.
    virtual int ExportToFile(RFile* file, Rint64 start, Rint64 size, int exportFormat, RFile* target) = 0;
    // Main thread (character-set conversion). Replaces size bytes at start by all bytes of scratch and takes
    // ownership of scratch; 0 or -89.
    virtual int InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType, int flag) = 0;
};
