#pragma once

#include "RTypes.h"

#include <QRecursiveMutex>
#include <memory>

class RSyntaxRange;

// Every top-level syntax piece of every open document in one most-recently-used ring; the least recently used go
// when the text they cover exceeds the limit, and are simply parsed again when a document needs them.
//
// Threads: main thread only. The mutex is recursive because eviction deletes pieces through their tree, which
// removes them from here. Lock order: this mutex, then the piece's document's syntax lock, then the piece's lock;
// callers of MoveToTop hold no document's syntax lock.
class RSyntaxCache
{
public:
    RSyntaxCache();
    ~RSyntaxCache();
    RSyntaxCache(const RSyntaxCache&) = delete;
    RSyntaxCache& operator=(const RSyntaxCache&) = delete;

    // From the settings: a tenth of the chosen amount, never below three blocks.
    void CalculateMemLimit();
    // The limit for the given settings and physical memory.
    static Rint64 ComputeMemLimit(int percentMode, int percent, int megabytes, int blockSize, Ruint64 physical);
    void MoveToTop(RSyntaxRange* range);
    void RemoveFromCache(RSyntaxRange* range);
    void ChangeRangeSize(Rint64 change) { fTotalSize += change; }
    int Update();

    RSyntaxRange* GetHead() const { return fHead; }
    Rint64 GetTotalSize() const { return fTotalSize; }
    Rint64 GetMemoryLimit() const { return fMemoryLimit; }
    void SetMemoryLimit(Rint64 limit) { fMemoryLimit = limit; }

private:
    RSyntaxRange* fHead = nullptr;
    Rint64 fTotalSize = 0;
    Rint64 fMemoryLimit = 1000000;
    std::unique_ptr<QRecursiveMutex> fMutex;
};

extern RSyntaxCache* gSyntaxCache;
