#pragma once

#include "RTypes.h"

#include <string>

class RBlock;

// The position index of one file's blocks: a treap in list order whose nodes are the blocks themselves, each
// carrying the byte count of its subtree. A block's position is the bytes before it, found by walking up to the
// root, so an edit that changes one block's size moves every later block without touching it, and finding the
// block at a position descends from the root: both cost O(log n) in the number of blocks.
//
// The circular list stays the order for sequential walks; the index must hold the same blocks in the same order.
// RBlock's Insert, InsertBefore, SetSize, Split and destructor keep it up to date. Code that builds or resizes
// blocks of a file's list by hand calls RFile::ReindexBlocks afterwards.
//
// Threads: guarded by the owning file's byte lock, like the list.
class RBlockIndex
{
public:
    RBlockIndex() = default;
    RBlockIndex(const RBlockIndex&) = delete;
    RBlockIndex& operator=(const RBlockIndex&) = delete;

    bool IsEmpty() const { return fRoot == nullptr; }
    // The sum of the sizes of the indexed blocks.
    Rint64 GetTotal() const;
    RBlock* GetFirst() const;
    RBlock* GetLast() const;
    // The block holding position (zero-size blocks hold none); null when position is outside [0, total).
    RBlock* Find(Rint64 position) const;
    // The same, with the block's position in begin (when a block is found), known on the way down.
    RBlock* Find(Rint64 position, Rint64* begin) const;

    // Indexes the whole circular list that starts at first, in O(n); forgets what was indexed before.
    void Build(RBlock* first);
    // Forgets every block without touching them; for a list about to be destroyed.
    void Reset()
    {
        fRoot = nullptr;
        ++fChanges;
    }
    // Indexes block right after / right before at, which is indexed.
    void InsertAfter(RBlock* at, RBlock* block);
    void InsertBefore(RBlock* at, RBlock* block);
    void Remove(RBlock* block);

    // For tests and debugging; the engine never calls it. Checks the tree (links both ways, every block's subtree
    // count, priorities ordered as a heap) and that it holds exactly the circular list from first, in list order.
    // Empty when sound, else the first fault found. O(n).
    std::string CheckIntegrity(const RBlock* first) const;

    // Moves on with every change of the index (blocks added, removed or resized, the index rebuilt or reset): a
    // position remembered while it stands is still the block's position.
    Ruint64 GetChanges() const { return fChanges; }
    // Bytes before block in its index; 0 for a block that is not indexed.
    static Rint64 PositionOf(const RBlock* block);
    // Brings the byte counts above block up to date after its size changed.
    static void Resized(RBlock* block);
    // Clears a block's index fields.
    static void Forget(RBlock* block);

private:
    static Rint64 Bytes(const RBlock* block);
    static void Recount(RBlock* block);
    static void RecountUp(RBlock* block);
    // Lifts block above its parent, keeping the order and the counts.
    void RotateUp(RBlock* block);
    void ReplaceChild(RBlock* parent, RBlock* old, RBlock* replacement);
    void Attach(RBlock* parent, RBlock* block, bool left);

    RBlock* fRoot = nullptr;
    Ruint64 fChanges = 0;
};
