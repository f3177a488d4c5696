#pragma once

#include "RBlockIndex.h"
#include "RTypes.h"

#include <cstdint>
#include <memory>

class RFile;
class RProgress;

// One piece of an RFile's piece table. What it holds follows from sourceID and fillByte:
//   source block (sourceID >= 0): the bytes of file sourceID at [sourceOffset, sourceOffset + size);
//   fill block (sourceID -1, fillByte 0..255): size copies of fillByte, nothing stored;
//   memory block (both -1): the bytes exist only in data, which is then always loaded.
// Any block may also have its bytes loaded in data.
//
// Threads: the list fields, the description and data belong to the owning file and are guarded by its byte
// lock; cacheNext/cachePrevious belong to gCache and are guarded by the cache's lock. A block leaves the
// cache's ring (and its byte count) only with both held, so data is never freed under a reader's feet.
class RBlock
{
public:
    RBlock() = default;
    // Joins its neighbours to each other, then Clear.
    ~RBlock();
    RBlock(const RBlock&) = delete;
    RBlock& operator=(const RBlock&) = delete;

    static constexpr Rint64 kPieceSize = 0x4000;
    static constexpr Rint64 kMaxLoadSize = 0xFFFFF;

    bool IsLoaded() const { return data != nullptr; }
    bool IsInCache() const { return cacheNext != nullptr; }
    bool IsMemoryBlock() const { return sourceID < 0 && fillByte < 0; }
    bool IsIndexed() const { return fIndex != nullptr; }
    // Offset of the block's first byte in its file, from the file's position index: O(log n) in the number of
    // blocks, so loops over neighbouring blocks carry a running position instead. 0 for a detached block.
    Rint64 GetPosition() const { return RBlockIndex::PositionOf(this); }
    Rint64 End() const { return GetPosition() + size; }

    // Leaves the cache, frees data; source, offset and fill become -1 and size 0.
    void Clear();
    // Keeps the cache's byte count and the file's position index true when the block changes size. A block in a
    // file's list changes size only through this (or Split).
    void SetSize(Rint64 newSize);
    // Cuts the block so that it covers exactly [start, start + count) within its old range (new blocks take the
    // front and the tail, loaded bytes go with them); returns this.
    RBlock* Split(Rint64 start, Rint64 count);
    // Links block right after / right before this one, in the list and, when this block is indexed, in the index.
    void Insert(RBlock* block);
    void InsertBefore(RBlock* block);
    // Describes [start, start + count) of this block (file positions) in target, sharing its source; copies memory
    // bytes. The target's place in a list is the caller's.
    void CopyToBlock(RBlock* target, Rint64 start, Rint64 count);

    // Loads the whole block; 0 or -101.
    int Read();
    // Reads bytes of an unloaded block straight from its source or fill byte, without loading; 0 or a code.
    int Read(Rint64 start, Rint64 count, unsigned char* buffer);
    // Writes the block's bytes into target at start; 0, -90 when cancelled, or the source's code.
    int Write(Rint64 start, RFile* target, RProgress* progress);
    // Drops the loaded bytes, swapping memory bytes out first; 0 or the negative result of a failed swap.
    int Release();
    // Loads when needed and turns the block into a memory block; 0 or the load's code.
    int SetModified();

    // Allocates data of size bytes (at least one) when there is none.
    void AllocateData();
    void FreeData() { data.reset(); }

    // A 0x4000-byte scratch buffer of the calling thread, kept for the thread's life.
    static unsigned char* GetTempBuffer();

    Rint64 size = -1;
    int sourceID = -1;
    Rint64 sourceOffset = -1;
    int fillByte = -1;
    std::unique_ptr<unsigned char[]> data;
    Rint64 savedOffset = -1;
    RBlock* next = nullptr;
    RBlock* previous = nullptr;
    RBlock* cacheNext = nullptr;
    RBlock* cachePrevious = nullptr;
    // Also gCache's: when the block was last used, whether it is on trial, and how many bytes the trial ring had let
    // go when it let this block go (-1 never).
    Ruint64 cacheStamp = 0;
    Rint64 cacheReleasedAt = -1;
    bool cacheTrial = false;
    // The file whose list holds the block; the cache needs it to take that file's byte lock before it frees
    // the bytes.
    RFile* file = nullptr;

private:
    friend class RBlockIndex;
    // The position index the block is in (its file's), or null.
    RBlockIndex* fIndex = nullptr;
    RBlock* fUp = nullptr;
    RBlock* fLeft = nullptr;
    RBlock* fRight = nullptr;
    // Bytes of the subtree under and including this block.
    Rint64 fBytes = 0;
    uint32_t fPriority = 0;
};
