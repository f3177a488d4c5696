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

RFile* RThreadRecovery::TakeNext()
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    // Looked at after the write's progress is pushed: a pause that comes later still finds the write to stop.
    if (fPauseCount.load() > 0)
        return nullptr;
    fWriting = fQueue.empty() ? nullptr : fQueue.back();
    return fWriting;
}

void RThreadRecovery::EndWrite()
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    fWriting = nullptr;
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
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        const auto at = std::find(fQueue.begin(), fQueue.end(), file);
        if (at == fQueue.end())
            return;
        // Out of the queue at once, so that a write stopped here is not taken up again.
        fQueue.erase(at);
        // A write of another file runs on: the caller waits for nothing.
        if (fWriting != file)
            return;
        GetProgress()->cancelState = 1;
    }
    // The caller may free the file once its write has stopped.
    std::unique_lock<std::shared_mutex> lock(fLock);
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
            // The write's own progress, pushed before the file is taken: the writer's progress nests inside it, so
            // a cancel that comes before that starts is kept.
            RProgress* progress = GetProgress();
            progress->PushProgress(0, true, false, false);
            file = TakeNext();
            if (file)
                result = fManager->WriteAutoRecoveryFile(file);
            EndWrite();
            progress->PopProgress();
            if (!file)
                continue;
        }
        if (result != -90) {
            std::unique_lock<std::shared_mutex> lock(fLock);
            Remove(file);
        }
        if (fOnWritten)
            fOnWritten(file, result);
    }
}
