#pragma once

#include "RTypes.h"

#include <QString>
#include <memory>
#include <mutex>
#include <string>

class RBlock;
class RFile;
class RProgress;
class RRangeList;

// The one least-recently-used ring of the loaded blocks of all files. It bounds their bytes by a memory limit,
// dropping the oldest when the count passes it; bytes that exist only in memory go to a private swap file
// first ("zyqswap.NNN" in the swap folder, mode 0600, held with flock while this process uses it).
//
// Threads: the ring, the count and the swap state are guarded by the cache lock (recursive), which is always
// taken inside a file's byte lock, never around one: releasing a block of another file only try-locks that
// file and skips it when busy.
class RCache
{
public:
    RCache();
    ~RCache();
    RCache(const RCache&) = delete;
    RCache& operator=(const RCache&) = delete;

    // Puts a loaded block at the head, entering it (and its bytes) into the ring when it was not there; with
    // makeRoom, releases older blocks first when the count passes the limit.
    void MoveToTop(RBlock* block, bool makeRoom = true);
    void RemoveBlock(RBlock* block);
    // Releases the least recently used blocks while the count is over the limit; 0.
    int Update();
    void CalculateMemLimit();
    // 64-bit: the percentage of physical memory, or megabytes; never below 1 MiB.
    static Rint64 ComputeMemLimit(int percentMode, int percent, int megabytes, Ruint64 physicalMemory);
    int CalculateUsedRanges();
    // Writes the block into the swap file (first fit) and makes it a block of the swap file; 0 or negative.
    int AddToSwap(RBlock* block, RProgress* progress);
    int OpenSwapFile();
    int CloseSwapFile();
    // Deletes left-over swap files in the swap folder that no running process holds; 0.
    int DeleteSwapFiles();
    QString SwapFilename(int n) const;

    // Adds delta to the byte count (a loaded block in the ring changed size). Cache lock taken.
    void AdjustBytes(Rint64 delta);

    Rint64 GetBytesInMemory() const;
    Rint64 GetMemLimit() const;
    void SetMemLimit(Rint64 limit);
    RBlock* GetHead() const { return fHead; }
    RFile* GetSwapFile() const;
    QString GetSwapFileName() const;
    RRangeList& GetUsedRanges() { return *fUsedRanges; }
    std::recursive_mutex& GetLock() { return fLock; }

    // For tests and debugging; the engine never calls it. Checks the ring (links both ways, every block loaded and
    // belonging to a file), that the byte count is the sum of the ring's block sizes and not above the limit by
    // the release margin or more, and that the swap file's used ranges are sorted and apart. Empty when sound, else
    // the first fault found. Cache lock taken; a file busy on another thread may keep the count over the limit.
    std::string CheckIntegrity() const;

    static constexpr Rint64 kReleaseMargin = 1000000;
    static constexpr Rint64 kMinLimit = 1048576;

private:
    void Unlink(RBlock* block);

    QString fSwapFileName;
    RFile* fSwapFile = nullptr;
    std::unique_ptr<RRangeList> fUsedRanges;
    Rint64 fBytesInMemory = 0;
    Rint64 fMemLimit = 10000000;
    RBlock* fHead = nullptr;
    int fFirstOpenError = 1;
    int fFirstWriteError = 1;
    mutable std::recursive_mutex fLock;
};

// Null until R_InitDataEngine.
extern RCache* gCache;
