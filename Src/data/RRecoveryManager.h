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
};
