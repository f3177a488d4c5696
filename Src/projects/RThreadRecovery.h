#pragma once

#include "RThread.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

class RFile;
class RRecoveryManager;

// The auto-recovery writer: writes a recovery file for each queued file, the most recently queued first, and ends
// when the queue is empty (the manager's timer starts it again).
//
// Threads: AddFile, PauseAutoRecovery, UnpauseAutoRecovery and CancelAutoRecovery run on the main thread, run on
// the writer. fLock is held for reading by the writer during a whole write, so that pause and the cancel of the
// file being written, which take it for writing, wait for that write; fQueueMutex guards fQueue and fWriting, so
// that a trigger and the cancel of a file only queued never wait for a write.
class RThreadRecovery : public RThread
{
    Q_OBJECT

public:
    explicit RThreadRecovery(RRecoveryManager* manager);
    // Cancels and waits for a write in progress.
    ~RThreadRecovery() override;

    void AddFile(RFile* file);
    bool IsQueued(RFile* file) const;
    int GetQueueSize() const;
    void PauseAutoRecovery();
    void UnpauseAutoRecovery();
    void CancelAutoRecovery(RFile* file);
    // Runs when the thread has written a file; tests wait on it.
    std::function<void(RFile*, int)> fOnWritten;

protected:
    void run() override;

private:
    // The newest queued file, which becomes the one being written; null when there is none or a pause came.
    RFile* TakeNext();
    void EndWrite();
    void Remove(RFile* file);

    std::vector<RFile*> fQueue; // files not owned
    RFile* fWriting = nullptr;
    mutable std::mutex fQueueMutex;
    std::shared_mutex fLock;
    RRecoveryManager* fManager;
    std::atomic<int> fPauseCount{0};
};
