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

// The loaded blocks of all files, in two least-recently-used rings. Their bytes together are bounded by a memory
// limit, dropping the least recently used of either ring when the count passes it; bytes that exist only in memory
// go to a private swap file first ("zyqswap.NNN" in the swap folder, mode 0600, held with flock while this process
// uses it).
//
// A block just read from a disk file or a fill byte, which can be read again at the cost of a read, enters on
// trial: the trial ring has a small bound of its own, so that one pass over a big file keeps only the last few
// megabytes of it instead of the whole file. A block read again soon after the trial ring let it go was wanted
// twice, and enters the kept ring, as do bytes that exist only in memory and pieces of drives and processes; a
// trial block that became memory bytes moves to the kept ring when the trial ring would let it go.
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
    // Enters a block just read from a source it can be read from again (see above), releasing older blocks when
    // a bound is passed.
    void EnterRead(RBlock* block);
    // Moves a trial block that became memory bytes to the kept ring.
    void Keep(RBlock* block);
    // Enters a piece split off a loaded block into the ring that holds whole, at the head without making room.
    void EnterPiece(RBlock* piece, const RBlock* whole);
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

    // Adds delta to the byte count, and to the trial count when block is on trial (a loaded block in the ring
    // changed size). Cache lock taken.
    void AdjustBytes(Rint64 delta, const RBlock* block = nullptr);

    Rint64 GetBytesInMemory() const;
    Rint64 GetMemLimit() const;
    void SetMemLimit(Rint64 limit);
    // The bytes of the trial ring and their bound (tests lower it).
    Rint64 GetTrialBytes() const;
    Rint64 GetTrialLimit() const;
    void SetTrialLimit(Rint64 limit);
    // The most recently used block of either ring.
    RBlock* GetHead() const;
    RFile* GetSwapFile() const;
    QString GetSwapFileName() const;
    RRangeList& GetUsedRanges() { return *fUsedRanges; }
    std::recursive_mutex& GetLock() { return fLock; }

    // For tests and debugging; the engine never calls it. Checks the ring (links both ways, every block loaded and
    // belonging to a file), that the byte count is the sum of the ring's block sizes and not above the limit by
    // the release margin or more, the trial ring's count likewise, and that the swap file's used ranges are sorted
    // and apart. Empty when sound, else
    // the first fault found. Cache lock taken; a file busy on another thread may keep the count over the limit.
    std::string CheckIntegrity() const;

    static constexpr Rint64 kReleaseMargin = 1000000;
    static constexpr Rint64 kMinLimit = 1048576;
    static constexpr Rint64 kDefaultTrialLimit = Rint64(8) << 20;

private:
    void Link(RBlock* block, RBlock*& head);
    void Unlink(RBlock* block);
    RBlock*& HeadOf(const RBlock* block);
    // Releases least recently used blocks, of the trial ring only or of both, until the count falls to target.
    void ReleaseDownTo(Rint64 target, bool trialOnly);

    QString fSwapFileName;
    RFile* fSwapFile = nullptr;
    std::unique_ptr<RRangeList> fUsedRanges;
    Rint64 fBytesInMemory = 0;
    Rint64 fMemLimit = 10000000;
    RBlock* fHead = nullptr;
    RBlock* fTrialHead = nullptr;
    Rint64 fTrialBytes = 0;
    Rint64 fTrialLimit = kDefaultTrialLimit;
    // Bytes the trial ring has let go so far, and its use count: the order of last use over both rings.
    Rint64 fTrialReleased = 0;
    Ruint64 fClock = 0;
    int fFirstOpenError = 1;
    int fFirstWriteError = 1;
    mutable std::recursive_mutex fLock;
};

// Null until R_InitDataEngine.
extern RCache* gCache;
