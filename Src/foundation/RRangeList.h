#pragma once

#include "RColor.h"
#include "ROffsetIndex.h"
#include "RTypes.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// One coloured byte range, start .. start + size - 1. What data points to depends on the owning list's kind.
struct RRangeRecord
{
    Rint64 start = 0;
    Rint64 size = 0;
    RTextColor color;
    void* data = nullptr;

    Rint64 End() const { return start + size; }
};

// A list of non-overlapping coloured ranges in start order, kept true while bytes are inserted, deleted and
// overwritten. Kind 1: a record may own a copy of a text (find hits); kind 2: a record may carry an unowned user
// pointer (template colours pointing back to their variable); any other kind: records carry nothing.
//
// Threads: the find and highlight threads fill and edit lists that the main thread paints from. Every member
// marked "locked" holds the list's recursive lock for its whole run and may be called from any thread. The
// others (Get, SetAllColors, Compare, the extents and the other list of Copy/CopyToList/PasteFromList) rely on
// the caller, who can hold a Locker around them or around several calls that must appear as one edit.
//
// The records lie in chunks of a few hundred, in order. A chunk's records are stored with starts that are off by
// one amount for the whole chunk, and the true start of each chunk's first record is kept in an ROffsetIndex as
// the difference from the chunk before; so inserting or deleting bytes moves every later record by changing one
// or two values there, and finding a position or an index costs O(log n) however many records follow.
class RRangeList
{
public:
    explicit RRangeList(int kind = 0);
    ~RRangeList();
    RRangeList(const RRangeList&) = delete;
    RRangeList& operator=(const RRangeList&) = delete;

    class Locker
    {
    public:
        explicit Locker(const RRangeList& list) : fList(list) { fList.Lock(); }
        ~Locker() { fList.Unlock(); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        const RRangeList& fList;
    };

    // For callers that need several calls to act as one edit; prefer Locker. Recursive: a thread that holds it
    // already only counts. Paint takes it for every cell it asks about, so it is kept cheaper than a recursive
    // mutex.
    void Lock() const
    {
        const std::thread::id self = std::this_thread::get_id();
        if (fOwner.load(std::memory_order_relaxed) == self) {
            ++fDepth;
            return;
        }
        fMutex.lock();
        fOwner.store(self, std::memory_order_relaxed);
        fDepth = 1;
    }
    void Unlock() const
    {
        if (--fDepth > 0)
            return;
        fOwner.store(std::thread::id(), std::memory_order_relaxed);
        fMutex.unlock();
    }

    int GetKind() const { return fKind; }

    int GetCount() const; // locked
    bool IsEmpty() const { return GetCount() == 0; }
    // Pointers stay valid only until the next edit of the list. Takes the lock for its own run, as it brings the
    // record's chunk up to date.
    RRangeRecord* Get(int index);
    const RRangeRecord* Get(int index) const;
    // The record's text in a kind-1 list, else null.
    const QString* GetText(int index) const;

    // Locked. Frees every record and what it owns; keeps the array's capacity.
    void Clear();
    // Locked. -1 for an empty list; else the last record whose start is at most position (0 before the first).
    int FindRange(Rint64 position) const;
    // Locked. Inserts at index without sorting (-1 appends); copies text in kind 1, stores user in kind 2.
    int AddRange(Rint64 start, Rint64 size, const RTextColor& color, int index = -1, const QString* text = nullptr,
                 void* user = nullptr);
    // Locked.
    int DeleteRange(int index);

    // Not locked: true when index names a record that covers position.
    bool IsInRange(Rint64 position, int index) const;
    // Locked over both the look-up and the test, so a concurrent edit cannot slip in between.
    bool IsInRange(Rint64 position) const;

    // Locked. Colour the cells start .. start + count - 1 (array index 0 is the byte at start) that ranges cover.
    // Pairs are laid over with RTextColor::ApplyColor, which resolves theme styles.
    int ColorArea(Rint64 start, Rint64 count, RTextColor* colors) const;
    // Raw values: a record's fore/back other than -1 replace the cell's; no style resolution.
    int ColorArea(Rint64 start, Rint64 count, RColor* fore, RColor* back) const;
    // As above with color in place of every record's own pair.
    int ColorArea(Rint64 start, Rint64 count, RColor* fore, RColor* back, const RTextColor& color) const;
    // Locked. ORs insideBits into covered cells, firstBits into a range's first cell when it starts in the area,
    // lastBits into its last cell (and the cell before when width > 1) when it ends in the area.
    int ApplyMask(Rint64 start, Rint64 count, int* flags, int insideBits, int firstBits, int lastBits, int width) const;

    // Locked. Ranges that straddle position grow, ranges at or after it move up.
    int InsertBytes(Rint64 position, Rint64 size, int unused = 0);
    // Locked. Removes what lies in the area, trimming or splitting ranges (or, with wholeRanges, deleting every
    // range that touches it). True when a record was deleted.
    bool ClearBytes(Rint64 start, Rint64 size, bool wholeRanges = false, bool keepEmpty = false);
    // Locked. ClearBytes, then later ranges move down by size.
    bool DeleteBytes(Rint64 start, Rint64 size, bool wholeRanges = false, bool keepEmpty = false);
    // Locked. Marks the area with one colour pair, optionally joining it to neighbouring ranges.
    int ChangeBytes(Rint64 start, Rint64 size, const RTextColor& color, bool join = false, bool sameColorOnly = false,
                    bool noneToZero = false);

    // Locked on this list only. Appends the parts of ranges in the area to target, rebased to 0, without data.
    int CopyToList(Rint64 start, Rint64 size, RRangeList& target) const;
    // Locked on this list only. Puts ranges saved by CopyToList back at start.
    int PasteFromList(Rint64 start, Rint64 size, const RRangeList& source);
    // Locked on this list only. Replaces the records by copies of other's.
    int Copy(const RRangeList& other);

    void SetAllColors(const RTextColor& color);
    void SetAllColors(const RTextColor& oldColor, const RTextColor& newColor);
    bool Compare(int index, Rint64 start, Rint64 size) const;
    // True when the list holds exactly these two ranges, in either order.
    bool Compare(Rint64 start1, Rint64 size1, Rint64 start2, Rint64 size2) const;

    // An extent is a start and size; size -1 means no extent yet.
    bool ComputeExtents(Rint64* start, Rint64* size) const;
    static void AddRangeToExtent(const RRangeRecord& record, Rint64* start, Rint64* size);
    // The extent of the records that differ in start or size between the two lists. The caller sets size to -1.
    bool ComputeChangedExtents(const RRangeList& other, Rint64* start, Rint64* size) const;
    bool EnlargeExtents(Rint64* start, Rint64* size) const;

private:
    struct Chunk
    {
        std::vector<RRangeRecord> records; // starts as of base
        Rint64 base = 0;                   // the first record's stored start
        bool handedOut = false;            // listed in fHandedOut
    };
    // A record's place: its chunk and its index there.
    struct Place
    {
        int chunk;
        int local;
    };

    int ChunkCount() const { return int(fChunks.size()); }
    // The true start of a chunk's first record, and what to add to its stored starts for their true starts.
    Rint64 Key(int chunk) const { return fFirst + fKeys.Prefix(chunk + 1); }
    Rint64 Offset(int chunk) const { return Key(chunk) - fChunks[size_t(chunk)].base; }
    // The first starts of chunk and of every later one move by delta.
    void AddKey(int chunk, Rint64 delta) const;
    // The last chunk whose first start is at most (below, when strict) position, with that start; -1 for none.
    int FindChunk(Rint64 position, bool strict, Rint64* key) const;
    // The place of the first record whose start is at least (above, when after) position; the end of the last
    // chunk when there is none.
    Place LowerPlace(Rint64 position, bool after = false) const;
    Place Locate(int index) const;
    int IndexOf(Place place) const;
    RRangeRecord& Stored(Place place) const { return fChunks[size_t(place.chunk)].records[size_t(place.local)]; }
    Rint64 StartAt(Place place) const { return Stored(place).start + Offset(place.chunk); }
    // A copy of the record at index with its true start.
    RRangeRecord At(int index) const;
    // The index of the first record whose start is at least (above, when after) position.
    int LowerBound(Rint64 position, bool after = false) const;
    int UpperBound(Rint64 position) const { return LowerBound(position, true); }
    int FindRangeLocked(Rint64 position) const;

    // Structure edits; a record's start is given and set as its true start.
    void Insert(int index, const RRangeRecord& record);
    void Append(const RRangeRecord& record) { Insert(fTotal, record); }
    // Removes count records from index on, without freeing their data.
    void Erase(int index, int count);
    void SetStart(int index, Rint64 start);
    // Every record from index (or place) on moves by delta.
    void Shift(int index, Rint64 delta);
    void Shift(Place place, Rint64 delta);
    // The first start of chunk k moved by delta: the later chunks stay where they are.
    void FirstMoved(int chunk, Rint64 delta) const;
    // Rebuilds both indexes after chunks were split, merged or dropped; fOffsets holds each chunk's offset.
    void Reindex();
    // Each chunk's offset into fOffsets.
    void Offsets();
    void SplitChunk(int chunk);
    void MergeSmall(int chunk);
    // Makes a chunk's stored starts true ones, so that Get can hand out pointers.
    void Settle(int chunk) const;
    // Takes in the first starts that callers changed through Get's pointers; an edit also forgets the chunks
    // handed out, as it ends the pointers' life.
    void SyncHandedOut(bool edit) const
    {
        if (!fHandedOut.empty())
            SyncHandedOutChunks(edit);
    }
    void SyncHandedOutChunks(bool edit) const;

    template <typename Fn> void WalkArea(Rint64 start, Rint64 count, Fn fn) const;
    // Calls fn(record with its true start) for the records from index on while it returns true.
    template <typename Fn> void ForEach(int index, Fn fn) const;
    void FreeData(RRangeRecord& record);
    void* CopyData(const RRangeRecord& record, int fromKind) const;

    // Guarded by fMutex. Settle and SyncHandedOut change the representation (not the contents) under it from
    // const members.
    mutable std::vector<Chunk> fChunks;
    mutable Rint64 fFirst = 0;  // the true first start of chunk 0, apart so that moving every record is one addition
    mutable ROffsetIndex fKeys; // value k > 0: the true first start of chunk k minus that of chunk k - 1; value 0 is 0
    // The chunk the last look-up found and the span of positions whose look-up it answers; chunk -1 after any
    // change of the first starts. Paint asks many positions of one window in a row.
    struct Hint
    {
        int chunk = -1;
        Rint64 low = 0;
        Rint64 high = 0;
    };
    mutable Hint fHint;
    ROffsetIndex fCounts; // value k: the records in chunk k
    // The chunk the last index look-up found, the index of its first record and its count: the calls of one edit
    // ask about the same chunk again and again. Chunk -1 after a change of the counts it does not follow.
    struct CountHint
    {
        int chunk = -1;
        int first = 0;
        int count = 0;
    };
    mutable CountHint fCountHint;
    void Remember(int chunk, int first) const;
    // fCounts.Add, keeping the remembered chunk true.
    void AddCount(int chunk, int delta);
    int fTotal = 0;
    std::vector<Rint64> fOffsets; // scratch of the index rebuilds, kept to spare allocations
    std::vector<Rint64> fScratch;
    mutable std::vector<int> fHandedOut; // chunks whose records Get gave out as writable since the last edit
    mutable std::mutex fMutex;
    // The thread that holds fMutex (written by it alone) and how often it took it.
    mutable std::atomic<std::thread::id> fOwner{};
    mutable int fDepth = 0;
    const int fKind;
};
