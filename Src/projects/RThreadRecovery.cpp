#include "RThreadRecovery.h"

#include "RProgress.h"
#include "RRecoveryManager.h"

#include <algorithm>

RThreadRecovery::RThreadRecovery(RRecoveryManager* manager) : fManager(manager) {}

RThreadRecovery::~RThreadRecovery()
{
    // A running write would outlive the queue and the manager it writes for.
    ++fPauseCount;
    GetProgress()->cancelState = 1;
    {
        std::unique_lock<std::shared_mutex> lock(fLock);
        std::lock_guard<std::mutex> queue(fQueueMutex);
        fQueue.clear();
    }
    wait();
    // The join inside Qt is invisible to the race checker; the queue lock shows it the writer's last look at the
    // queue before the queue goes.
    std::lock_guard<std::mutex> joined(fQueueMutex);
}

void RThreadRecovery::AddFile(RFile* file)
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    if (std::find(fQueue.begin(), fQueue.end(), file) == fQueue.end())
        fQueue.push_back(file);
}

bool RThreadRecovery::IsQueued(RFile* file) const
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    return std::find(fQueue.begin(), fQueue.end(), file) != fQueue.end();
}

int RThreadRecovery::GetQueueSize() const
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    return int(fQueue.size());
}

RFile* RThreadRecovery::LastQueued() const
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    return fQueue.empty() ? nullptr : fQueue.back();
}

void RThreadRecovery::Remove(RFile* file)
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    const auto at = std::find(fQueue.begin(), fQueue.end(), file);
    if (at != fQueue.end())
        fQueue.erase(at);
}

void RThreadRecovery::PauseAutoRecovery()
{
    ++fPauseCount;
    GetProgress()->cancelState = 1;
    std::unique_lock<std::shared_mutex> wait(fLock);
}

void RThreadRecovery::UnpauseAutoRecovery()
{
    --fPauseCount;
}

void RThreadRecovery::CancelAutoRecovery(RFile* file)
{
    if (!IsQueued(file))
        return;
    // Stop the write of this very file; a write of another file runs on.
    if (fWriting.load() == file)
        GetProgress()->cancelState = 1;
    std::unique_lock<std::shared_mutex> lock(fLock);
    Remove(file);
}

void RThreadRecovery::run()
{
    for (;;) {
        if (GetQueueSize() == 0)
            return;
        if (fPauseCount.load() > 0) {
            msleep(100);
            continue;
        }
        int result = 0;
        RFile* file = nullptr;
        {
            std::shared_lock<std::shared_mutex> lock(fLock);
            file = LastQueued();
            if (!file)
                continue;
            fWriting = file;
            result = fManager->WriteAutoRecoveryFile(file);
            fWriting = nullptr;
        }
        if (result != -90) {
            std::unique_lock<std::shared_mutex> lock(fLock);
            Remove(file);
        }
        if (fOnWritten)
            fOnWritten(file, result);
    }
}
