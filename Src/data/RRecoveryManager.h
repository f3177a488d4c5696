#pragma once

class RFile;

// The recovery manager as the file engine sees it. Called on the thread that destroys the file.
class RRecoveryManager
{
public:
    virtual ~RRecoveryManager() = default;

    // Detaches a closing file from its recovery entry: cancels pending auto-recovery and deletes the entry
    // unless a recovery file exists for it.
    virtual void CloseFile(RFile* file) = 0;
    // Replays the edits kept for a file that has just been opened (main thread): the number replayed, 0 for
    // none, -93 when the user must choose in the recovery dialog.
    virtual int RecoverChanges(RFile* file, int mode)
    {
        (void)file;
        (void)mode;
        return 0;
    }
    // Drops the edits kept for a file that has just been saved (main thread).
    virtual void RemoveRecovery(RFile* file) { (void)file; }
};
