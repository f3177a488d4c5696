#include "RBlockIndex.h"

#include "RAssert.h"
#include "RBlock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Priorities only need to be independent of the order; a per-thread generator keeps edits on different threads
// apart without a lock.
uint32_t NextPriority()
{
    thread_local uint64_t state = 0x9E3779B97F4A7C15ull ^ uint64_t(reinterpret_cast<uintptr_t>(&state));
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

} // namespace

inline Rint64 RBlockIndex::Bytes(const RBlock* block)
{
    return block ? block->fBytes : 0;
}

inline void RBlockIndex::Recount(RBlock* block)
{
    block->fBytes = block->size + Bytes(block->fLeft) + Bytes(block->fRight);
}

void RBlockIndex::RecountUp(RBlock* block)
{
    for (; block; block = block->fUp)
        Recount(block);
}

Rint64 RBlockIndex::GetTotal() const
{
    return Bytes(fRoot);
}

RBlock* RBlockIndex::GetFirst() const
{
    RBlock* block = fRoot;
    while (block && block->fLeft)
        block = block->fLeft;
    return block;
}

RBlock* RBlockIndex::GetLast() const
{
    RBlock* block = fRoot;
    while (block && block->fRight)
        block = block->fRight;
    return block;
}

RBlock* RBlockIndex::Find(Rint64 position) const
{
    Rint64 begin = 0;
    return Find(position, &begin);
}

RBlock* RBlockIndex::Find(Rint64 position, Rint64* begin) const
{
    RBlock* block = fRoot;
    Rint64 skipped = 0;
    while (block) {
        const Rint64 before = Bytes(block->fLeft);
        if (position < before) {
            block = block->fLeft;
        } else if (position < before + block->size) {
            *begin = skipped + before;
            return block;
        } else {
            position -= before + block->size;
            skipped += before + block->size;
            block = block->fRight;
        }
    }
    return nullptr;
}

Rint64 RBlockIndex::PositionOf(const RBlock* block)
{
    Rint64 position = Bytes(block->fLeft);
    for (const RBlock* child = block; child->fUp; child = child->fUp) {
        if (child == child->fUp->fRight)
            position += child->fUp->fBytes - child->fBytes;
    }
    return position;
}

void RBlockIndex::Resized(RBlock* block)
{
    ++block->fIndex->fChanges;
    RecountUp(block);
}

void RBlockIndex::Forget(RBlock* block)
{
    if (block->fIndex)
        ++block->fIndex->fChanges;
    block->fIndex = nullptr;
    block->fUp = block->fLeft = block->fRight = nullptr;
    block->fBytes = 0;
}

void RBlockIndex::Build(RBlock* first)
{
    ++fChanges;
    fRoot = nullptr;
    if (!first)
        return;
    // A Cartesian tree over the list order: each new block takes the lower-priority right spine as its left
    // subtree. A block leaves the spine complete, so its count is final when it is popped. The spine is kept
    // per thread: most lists indexed here have one block or a few.
    thread_local std::vector<RBlock*> spine;
    spine.clear();
    RBlock* block = first;
    do {
        block->fIndex = this;
        block->fPriority = NextPriority();
        block->fLeft = block->fRight = block->fUp = nullptr;
        RBlock* last = nullptr;
        while (!spine.empty() && spine.back()->fPriority < block->fPriority) {
            last = spine.back();
            spine.pop_back();
            Recount(last);
        }
        block->fLeft = last;
        if (last)
            last->fUp = block;
        if (!spine.empty()) {
            spine.back()->fRight = block;
            block->fUp = spine.back();
        }
        spine.push_back(block);
        block = block->next;
    } while (block && block != first);
    while (!spine.empty()) {
        Recount(spine.back());
        spine.pop_back();
    }
    fRoot = first;
    while (fRoot->fUp)
        fRoot = fRoot->fUp;
}

void RBlockIndex::ReplaceChild(RBlock* parent, RBlock* old, RBlock* replacement)
{
    if (!parent)
        fRoot = replacement;
    else if (parent->fLeft == old)
        parent->fLeft = replacement;
    else
        parent->fRight = replacement;
    if (replacement)
        replacement->fUp = parent;
}

void RBlockIndex::RotateUp(RBlock* block)
{
    RBlock* parent = block->fUp;
    RBlock* grand = parent->fUp;
    if (block == parent->fLeft) {
        parent->fLeft = block->fRight;
        if (block->fRight)
            block->fRight->fUp = parent;
        block->fRight = parent;
    } else {
        parent->fRight = block->fLeft;
        if (block->fLeft)
            block->fLeft->fUp = parent;
        block->fLeft = parent;
    }
    parent->fUp = block;
    ReplaceChild(grand, parent, block);
    Recount(parent);
    Recount(block);
}

void RBlockIndex::Attach(RBlock* parent, RBlock* block, bool left)
{
    block->fIndex = this;
    block->fPriority = NextPriority();
    block->fLeft = block->fRight = nullptr;
    block->fUp = parent;
    (left ? parent->fLeft : parent->fRight) = block;
    RecountUp(block);
    while (block->fUp && block->fUp->fPriority < block->fPriority)
        RotateUp(block);
}

void RBlockIndex::InsertAfter(RBlock* at, RBlock* block)
{
    R_ASSERT(at->fIndex == this && !block->fIndex);
    ++fChanges;
    if (!at->fRight) {
        Attach(at, block, false);
        return;
    }
    RBlock* parent = at->fRight;
    while (parent->fLeft)
        parent = parent->fLeft;
    Attach(parent, block, true);
}

void RBlockIndex::InsertBefore(RBlock* at, RBlock* block)
{
    R_ASSERT(at->fIndex == this && !block->fIndex);
    ++fChanges;
    if (!at->fLeft) {
        Attach(at, block, true);
        return;
    }
    RBlock* parent = at->fLeft;
    while (parent->fRight)
        parent = parent->fRight;
    Attach(parent, block, false);
}

void RBlockIndex::Remove(RBlock* block)
{
    R_ASSERT(block->fIndex == this);
    ++fChanges;
    // Sink the block until it has at most one child, then let that child take its place.
    while (block->fLeft && block->fRight)
        RotateUp(block->fLeft->fPriority > block->fRight->fPriority ? block->fLeft : block->fRight);
    RBlock* child = block->fLeft ? block->fLeft : block->fRight;
    RBlock* parent = block->fUp;
    ReplaceChild(parent, block, child);
    RecountUp(parent);
    Forget(block);
}

std::string RBlockIndex::CheckIntegrity(const RBlock* first) const
{
    if (!first)
        return fRoot ? "the index holds blocks of an empty list" : std::string();
    if (!fRoot)
        return "the list has blocks but the index is empty";
    if (fRoot->fUp)
        return "the root has a parent";
    // In-order walk with an explicit stack: a list of many blocks may make a deep tree.
    std::vector<const RBlock*> stack;
    const RBlock* listBlock = first;
    const RBlock* node = fRoot;
    Rint64 count = 0;
    bool wrapped = false;
    while (node || !stack.empty()) {
        for (; node; node = node->fLeft) {
            if (node->fIndex != this)
                return "block " + std::to_string(count) + " names another index";
            for (const RBlock* child : {node->fLeft, node->fRight}) {
                if (child && child->fUp != node)
                    return "a child of block " + std::to_string(count) + " does not point back to it";
                if (child && child->fPriority > node->fPriority)
                    return "priorities are not a heap below block " + std::to_string(count);
            }
            if (node->fBytes != node->size + Bytes(node->fLeft) + Bytes(node->fRight))
                return "a subtree count is stale (block of " + std::to_string(node->size) + " bytes)";
            stack.push_back(node);
        }
        node = stack.back();
        stack.pop_back();
        if (wrapped)
            return "the index holds more blocks than the list";
        if (node != listBlock)
            return "index and list differ at block " + std::to_string(count);
        ++count;
        listBlock = listBlock->next;
        wrapped = listBlock == first;
        node = node->fRight;
    }
    if (!wrapped)
        return "the list holds more blocks than the index (" + std::to_string(count) + " indexed)";
    return std::string();
}
