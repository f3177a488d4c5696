#include "FormEdit.h"
#include "RDocumentResultFactory.h"
#include "RDocumentWorker.h"
#include "RMainThreadCall.h"
#include "RMessages.h"
#include "RProgress.h"

#include <QThread>
#include <algorithm>
#include <mutex>
#include <shared_mutex>

void TFormEdit::AddWorker(RDocumentWorker* worker)
{
    std::unique_lock<std::shared_mutex> lock(*fWorkerLock);
    if (!fWorkers)
        fWorkers = std::make_unique<std::vector<RDocumentWorker*>>();
    fWorkers->push_back(worker);
}

RDocumentWorker* TFormEdit::CreateWorkerThread()
{
    RDocumentResultFactory* factory = R_GetDocumentResultFactory();
    RDocumentWorker* worker = factory ? factory->NewWorker(this) : nullptr;
    if (worker)
        AddWorker(worker);
    return worker;
}

void TFormEdit::RemoveWorkerThread(RDocumentWorker* worker)
{
    std::unique_lock<std::shared_mutex> lock(*fWorkerLock);
    if (!fWorkers)
        return;
    auto it = std::find(fWorkers->begin(), fWorkers->end(), worker);
    if (it != fWorkers->end())
        fWorkers->erase(it);
}

RDocumentWorker* TFormEdit::FindWorkerThread(int kind)
{
    std::shared_lock<std::shared_mutex> lock(*fWorkerLock);
    if (!fWorkers)
        return nullptr;
    for (RDocumentWorker* worker : *fWorkers) {
        if (worker->GetKind() == kind)
            return worker;
    }
    return nullptr;
}

bool TFormEdit::IsSortRunning()
{
    return FindWorkerThread(RDocumentWorker::kKindSort) != nullptr;
}

int TFormEdit::GetWorkerThreadCount() const
{
    return fWorkers ? int(fWorkers->size()) : 0;
}

RDocumentWorker* TFormEdit::GetWorkerThread(int index) const
{
    if (!fWorkers || index < 0 || index >= int(fWorkers->size()))
        return nullptr;
    return (*fWorkers)[size_t(index)];
}

void TFormEdit::WorkerThreadLockForRead(int lock)
{
    if (lock)
        fWorkerLock->lock_shared();
    else
        fWorkerLock->unlock_shared();
}

void TFormEdit::WorkerThreadCancelAll()
{
    {
        std::shared_lock<std::shared_mutex> lock(*fWorkerLock);
        if (!fWorkers || fWorkers->empty())
            return;
        for (RDocumentWorker* worker : *fWorkers)
            worker->Cancel();
    }
    // The lock is not held between checks, so that an ending worker can take it to leave the list; the calls a
    // worker hands to the main thread (its replacement, its messages) run here, or it would wait for us forever.
    for (;;) {
        {
            std::shared_lock<std::shared_mutex> lock(*fWorkerLock);
            if (fWorkers->empty())
                break;
        }
        RMainThreadCall::RunPending();
        QThread::msleep(10);
    }
}

int TFormEdit::SortStart(const TSortOptions& options)
{
    RDocumentWorker* worker = CreateWorkerThread();
    if (!worker)
        return -1;
    worker->StartSort(options);
    R_ShowStatusMessage(QStringLiteral("Sorting... (click Cancel to stop)"));
    return 0;
}
