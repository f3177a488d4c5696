#pragma once

#include <QString>

class RFile;
struct RRecoveryLink;

// The narrow interface of the recovery manager (Src/projects) as the file engine and the main window see it; the
// program installs the manager at start-up. CloseFile is called on the thread that destroys the file; the rest on
// the main thread.
class RRecoveryHook
{
public:
    virtual ~RRecoveryHook() = default;

    // Detaches a closing file from its recovery entry: cancels pending auto-recovery and deletes the entry
    // unless a recovery file exists for it.
    virtual void CloseFile(RFile* file) = 0;
    // Replays the edits kept for a file that has just been opened (main thread): the number replayed, 0 for
    // none, -93 when the user must choose in the recovery dialog.
    virtual int RecoverChanges(RFile* file, int mode) = 0;
    // Drops the edits kept for a file that has just been saved (main thread).
    virtual void RemoveRecovery(RFile* file) = 0;
    // The file's entry, looked up by its name (with its unique id when it has one); made when create is 1, else
    // null when there is none.
    virtual RRecoveryLink* LocateEntry(RFile* file, int create) = 0;
    // Whether the file's unsaved changes fit the cache (keep 1: the kept-changes cache) and the free disk space;
    // may ask the user. 0 fits, -92 the user chose to discard them, -90 the user cancelled.
    virtual int CheckFileTooBigToSave(RFile* file, int keep) = 0;
    // Writes the file's unsaved changes to a kept-changes recovery file: 0 or more on success, -102 or -99 when the
    // write failed, -90 cancelled.
    virtual int KeepChangesForLater(RFile* file) = 0;
    // The folder the recovery files go to.
    virtual QString GetRecoveryDir() const = 0;
};
