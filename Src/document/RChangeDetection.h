#pragma once

class QString;
class RChangeDetectionHost;
class RFile;

// Open files changed or deleted on disk, reloading, and the Delete File command. The window's checks and slot
// forward here (tools/catalogue/commands.tsv). Main thread only: the questions run nested event loops, so every
// check looks a file up again after one.
class RChangeDetection
{
public:
    explicit RChangeDetection(RChangeDetectionHost& host) : fHost(host) {}

    // A document in the asking mode whose file changed on disk since last seen; consumes the change.
    bool IsFileChanged(RFile* file);
    // A document or insert source that was let go while in the background and whose name no longer opens, and
    // whose deletion was not ignored.
    bool IsFileDeleted(RFile* file);
    // 1 reloaded, 0 the user declined, -1 nothing changed. force asks without looking at the disk.
    int CheckForChange(RFile* file, int force);
    // Every open file: 0, or CheckForChange's result when exactly one changed.
    int CheckForChanges();
    // 1 closed, 0 the user ignored the deletion, -1 not deleted or a deletion check is running.
    int CheckForDelete(RFile* file);
    // Every open file: 0, -1 while a deletion check runs, or CheckForDelete's result when exactly one is deleted.
    int CheckForDeletes();
    // noAsk: the caller has asked already, no discard question; quiet: undo byte sharing without a progress.
    // 1 reloaded, 0 nothing done, -1 failed (a failed reopen closes the document).
    int ReloadFile(RFile* file, int noAsk, int quiet);
    // The timer's tick: reloads the always-reload documents that changed; stops the timer when no document has a
    // remembered choice left.
    void On_CheckChangeTimer_timeout();
    // Closes the active document and deletes its file, after asking.
    void DeleteFile();
    // A deletion check is running: its question is up.
    bool IsCheckingForDelete() const { return fCheckingForDelete; }

private:
    RChangeDetectionHost& fHost;
    // Deletion checks do not nest: a question box lets focus events in, which start checks of their own.
    bool fCheckingForDelete = false;
};
