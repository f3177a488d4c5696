#include "RSyntaxCache.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"
#include "RUtilCore.h"

#include <QWriteLocker>

RSyntaxCache* gSyntaxCache = nullptr;

RSyntaxCache::RSyntaxCache() : fMutex(std::make_unique<QRecursiveMutex>()) {}

RSyntaxCache::~RSyntaxCache() = default;

Rint64 RSyntaxCache::ComputeMemLimit(int percentMode, int percent, int megabytes, int blockSize, Ruint64 physical)
{
    const Rint64 amount = percentMode ? Rint64(physical) * percent / 100 : Rint64(megabytes) * 1048576;
    const Rint64 minimum = Rint64(blockSize) * 3 * 1048576;
    return std::max(amount / 10, minimum);
}

void RSyntaxCache::CalculateMemLimit()
{
    if (!gConfig)
        return;
    QMutexLocker lock(fMutex.get());
    fMemoryLimit = ComputeMemLimit(gConfig->fSyntaxCachePercentMode, gConfig->fSyntaxCachePercent,
                                   gConfig->fSyntaxCacheSize, gConfig->fSyntaxBlockSize, R_GetPhysicalMemorySize());
}

void RSyntaxCache::MoveToTop(RSyntaxRange* range)
{
    QMutexLocker lock(fMutex.get());
    if (range == fHead)
        return;
    if (range->fCacheNext) {
        range->fCachePrev->fCacheNext = range->fCacheNext;
        range->fCacheNext->fCachePrev = range->fCachePrev;
    } else {
        fTotalSize += range->fSize;
        // Before linking, so that the new piece itself is never the one evicted.
        Update();
    }
    if (!fHead) {
        range->fCacheNext = range->fCachePrev = range;
    } else {
        range->fCacheNext = fHead;
        range->fCachePrev = fHead->fCachePrev;
        fHead->fCachePrev->fCacheNext = range;
        fHead->fCachePrev = range;
    }
    fHead = range;
}

void RSyntaxCache::RemoveFromCache(RSyntaxRange* range)
{
    QMutexLocker lock(fMutex.get());
    if (!range->fCacheNext)
        return;
    if (range->fCacheNext == range) {
        fHead = nullptr;
    } else {
        range->fCachePrev->fCacheNext = range->fCacheNext;
        range->fCacheNext->fCachePrev = range->fCachePrev;
        if (fHead == range)
            fHead = range->fCacheNext;
    }
    range->fCacheNext = range->fCachePrev = nullptr;
    fTotalSize -= range->fSize;
}

int RSyntaxCache::Update()
{
    QMutexLocker lock(fMutex.get());
    if (fTotalSize <= fMemoryLimit || !fHead || fHead->fCacheNext == fHead)
        return 0;
    RSyntaxRange* candidate = fHead->fCachePrev;
    while (candidate) {
        RSyntaxRange* next = candidate->fCachePrev;
        RSyntaxTree* owner = candidate->fOwner;
        TFormEdit* document = owner->GetDocument();
        int result = 0;
        {
            QWriteLocker syntaxLock(document ? document->GetSyntaxLock() : nullptr);
            result = owner->DeleteRange(candidate, 1);
        }
        if (!next || next == fHead || fTotalSize <= fMemoryLimit || result != 0)
            break;
        candidate = next;
    }
    return 0;
}
