#pragma once

#include "RColor.h"
#include "RHugePageBuffer.h"
#include "RTypes.h"

#include <QString>
#include <atomic>
#include <memory>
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
// The records lie in a tree whose positions are kept relative to each node, so that inserting or deleting bytes
// moves every later record by changing a few values on one path, and finding a position or an index costs
// O(log n) however many records follow.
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
    // record's leaf up to date.
    RRangeRecord* Get(int index);
    const RRangeRecord* Get(int index) const;
    // The record's text in a kind-1 list, else null.
    const QString* GetText(int index) const;

    // Locked. Frees every record and what it owns.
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
    // The records lie in the leaves of a B+tree. Each node keeps its entries' positions relative to its own
    // frame, and an inner node keeps for every child the offset of the child's frame, the child's first start in
    // its own frame and the child's record count. So inserting or deleting bytes moves every later record by
    // changing the offsets along one path, and an edit touches a few small nodes however many records follow.
    static constexpr int kLeafMax = 64;
    static constexpr int kInnerMax = 32;
    struct NodeStore;
    struct Node
    {
        bool leaf = true;
        bool bottom = false;        // an inner node whose children are leaves
        int n = 0;                  // records of a leaf, children of an inner node
        NodeStore* store = nullptr; // the store that holds it; null: the heap
    };
    struct NodeDeleter
    {
        void operator()(Node* node) const;
    };
    using NodePtr = std::unique_ptr<Node, NodeDeleter>;
    struct Leaf : Node
    {
        RRangeRecord records[kLeafMax]; // starts in the leaf's frame
        bool handedOut = false;         // listed in fHandedOut
    };
    struct Inner : Node
    {
        // In the order a look-up reads them.
        Rint64 first[kInnerMax]; // the child's first start in this node's frame
        int count[kInnerMax];    // records under the child
        Rint64 off[kInnerMax];   // the child's frame in this node's frame
        NodePtr child[kInnerMax];
    };
    // The nodes of a large list in blocks of huge pages: the leaves of a million records are 30 MB, and on small
    // pages an edit anywhere in them missed the address translation cache as well as the data caches. A small
    // list keeps its nodes on the heap. Leaves and inner nodes lie in stores of their own: every look-up passes
    // an inner node of the lowest level, and among the leaves those were spread over as many pages and lines as
    // the leaves.
    static constexpr int kHeapNodes = 512;
    struct NodeStore
    {
        NodeStore(size_t bytes, size_t firstBlocks) : stride((bytes + 63) / 64 * 64), first(firstBlocks * stride) {}
        const size_t stride; // a node's block: whole cache lines
        const size_t first;  // the first slab's size, 0 for a huge page; every later one is a huge page
        std::vector<RHugePageBuffer> slabs;
        char* next = nullptr;
        char* end = nullptr;
        void* free = nullptr; // blocks given back, each holding the next one's address
        void* Take();
        void Give(void* block);
        void Release();
    };
    template <typename T> T* NewNode();
    // A record's place: its leaf, its index there, the leaf's frame apart from fRootOff, and the list index of
    // the leaf's first record.
    struct Place
    {
        Leaf* leaf = nullptr;
        int local = 0;
        Rint64 frame = 0;
        int first = 0;
    };
    struct Step
    {
        Inner* node;
        int c;
    };

    static Rint64 FirstOf(const Node* node);
    static int CountOf(const Node* node);
    // The child of in that holds the record at *at, which becomes the index inside it.
    static int ChildHolding(const Inner* in, int* at);
    // The leaf holding index; path receives the inner nodes above it from the root down with the child taken in
    // each, depth their number, local the record's index in the leaf.
    static constexpr int kMaxDepth = 64;
    Leaf* PathTo(int index, Step* path, int* depth, int* local) const;
    // The first starts along path taken in again from below.
    static void TakeFirsts(const Step* path, int depth);
    // Moves k entries of from (from at on) to to (at toAt), adding d to their positions; returns the records moved.
    static int MoveItems(Node* from, int at, Node* to, int toAt, int k, Rint64 d);
    void SplitChild(Inner* parent, int c, bool appending);
    // Restores the path's first starts and fills or merges the nodes an erase left short, bottom up.
    void Rebalance(const Step* path, int depth);
    // The hints are dropped on any change of the tree's positions or shape.
    void ForgetSpans() const
    {
        fHint.node = nullptr;
        for (LeafHint& h : fLeafHints)
            h.leaf = nullptr;
    }
    void Forget() const
    {
        ForgetSpans();
        fCountHint.leaf = nullptr;
    }

    // The place of the first record whose start is at least (above, when after) position; local may be the leaf's
    // count. The list is not empty and position, apart from fRootOff, lies past its first start (at it, when after).
    Place Search(Rint64 position, bool after) const;
    Place Locate(int index) const;
    int IndexOf(Place place) const { return place.first + place.local; }
    RRangeRecord& Stored(Place place) const { return place.leaf->records[place.local]; }
    Rint64 Offset(Place place) const { return fRootOff + place.frame; }
    Rint64 StartAt(Place place) const { return Stored(place).start + Offset(place); }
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
    // Every record from index on moves by delta.
    void Shift(int index, Rint64 delta);
    // The first starts along the path to the record at index taken in again from below.
    void FixFirsts(int index) const;
    // Makes the stored starts of the leaf holding index true ones, so that Get can hand out pointers.
    void Settle(int index) const;
    // Takes in the first starts that callers changed through Get's pointers; an edit also forgets the leaves
    // handed out, as it ends the pointers' life.
    void SyncHandedOut(bool edit) const
    {
        if (!fHandedOut.empty())
            SyncHandedOutLeaves(edit);
    }
    void SyncHandedOutLeaves(bool edit) const;

    template <typename Fn> void WalkArea(Rint64 start, Rint64 count, Fn fn) const;
    // Calls fn(record with its true start) for the records from index on while it returns true.
    // Calls fn(record with its true start) for the records from index on while it returns true.
    template <typename Fn> void ForEach(int index, Fn fn) const;
    template <typename Fn> static bool Walk(const Node* node, Rint64 frame, int skip, Fn& fn);
    template <typename Fn> static void ForEachRecord(Node* node, Fn fn);
    void FreeData(RRangeRecord& record);
    void* CopyData(const RRangeRecord& record, int fromKind) const;

    // Guarded by fMutex. Settle and SyncHandedOut change the representation (not the contents) under it from
    // const members. The stores outlive the nodes they hold.
    NodeStore fLeaves{sizeof(Leaf), 0};
    // A list holds about one inner node for every twenty leaves: the first inner nodes past the heap's would leave
    // most of a huge page unused.
    NodeStore fInners{sizeof(Inner), 64};
    int fHeapNodes = 0; // nodes taken from the heap before the stores
    mutable NodePtr fRoot;
    mutable Rint64 fRootOff = 0; // the root's frame: moving every record is one addition
    int fTotal = 0;
    // The lowest inner node the last look-up passed (or the root leaf), its frame and first index apart from
    // fRootOff, and the span of positions whose look-up it answers; paint asks many positions of one window in a
    // row.
    struct Hint
    {
        const Node* node = nullptr;
        Rint64 frame = 0;
        int first = 0;
        Rint64 low = 0;
        Rint64 high = 0;
    };
    mutable Hint fHint;
    // The last leaves a look-up found, with their frames, first indexes and spans: a painted window covers a few.
    struct LeafHint
    {
        Leaf* leaf = nullptr;
        Rint64 frame = 0;
        int first = 0;
        Rint64 low = 0;
        Rint64 high = 0;
    };
    static constexpr int kLeafHints = 4;
    mutable LeafHint fLeafHints[kLeafHints];
    mutable unsigned fNextLeafHint = 0;
    // The leaf the last index look-up found: the calls of one edit ask about the same leaf again and again.
    struct CountHint
    {
        Leaf* leaf = nullptr;
        int first = 0;
        Rint64 frame = 0;
    };
    mutable CountHint fCountHint;
    // Leaves whose records Get gave out as writable since the last edit, with the index of their first record.
    mutable std::vector<std::pair<Leaf*, int>> fHandedOut;
    mutable std::mutex fMutex;
    // The thread that holds fMutex (written by it alone) and how often it took it.
    mutable std::atomic<std::thread::id> fOwner{};
    mutable int fDepth = 0;
    const int fKind;
};
