#include "RVariablePool.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

namespace {

// The header in front of each block: the pool it came from, null for the heap. One word keeps the block aligned
// for anything of pointer alignment, which is all a variable needs.
constexpr size_t kHeader = sizeof(void*);
// Chunks grow with the pool, so that a small template does not pay for a large one.
constexpr size_t kFirstChunkBytes = size_t(16) << 10;
// The largest chunks are huge pages where the system allows them: a run of millions of records spans a gigabyte
// of blocks, and with small pages each page it moves on to costs a page-table walk that misses the caches too.
constexpr size_t kLargestChunkBytes = size_t(2) << 20;

char* NewChunk(size_t bytes)
{
    if (bytes != kLargestChunkBytes)
        return static_cast<char*>(::operator new(bytes));
    auto* chunk = static_cast<char*>(::operator new(bytes, std::align_val_t(kLargestChunkBytes)));
    // Only a hint: without huge pages the chunk works the same.
    ::madvise(chunk, bytes, MADV_HUGEPAGE);
    return chunk;
}

void DeleteChunk(char* chunk, size_t bytes)
{
    if (bytes != kLargestChunkBytes)
        ::operator delete(chunk);
    else
        ::operator delete(chunk, std::align_val_t(kLargestChunkBytes));
}

thread_local RVariablePool* tPools[RVariablePool::kKindCount] = {};

} // namespace

RVariablePool* RVariablePool::Create(size_t blockSize)
{
    return new RVariablePool(blockSize);
}

RVariablePool::RVariablePool(size_t blockSize)
    : blockSize((kHeader + blockSize + alignof(void*) - 1) / alignof(void*) * alignof(void*))
{
}

RVariablePool::~RVariablePool()
{
    for (const auto& chunk : chunks)
        DeleteChunk(chunk.first, chunk.second);
}

void RVariablePool::Abandon()
{
    bool dead = false;
    {
        const std::lock_guard<Lock> guard(lock);
        abandoned = true;
        dead = inUse == 0;
    }
    if (dead)
        delete this;
}

Rint64 RVariablePool::BlocksInUse() const
{
    const std::lock_guard<Lock> guard(lock);
    return inUse;
}

Rint64 RVariablePool::ChunkCount() const
{
    const std::lock_guard<Lock> guard(lock);
    return Rint64(chunks.size());
}

void* RVariablePool::Take()
{
    const std::lock_guard<Lock> guard(lock);
    void* block = freeList;
    if (block) {
        freeList = *static_cast<void**>(block);
    } else {
        if (size_t(chunkEnd - bump) < blockSize) {
            if (current + 1 < chunks.size()) {
                ++current;
            } else {
                const size_t bytes = std::max(
                    blockSize,
                    chunks.empty() ? kFirstChunkBytes : std::min(kLargestChunkBytes, chunks.back().second * size_t(2)));
                chunks.reserve(chunks.size() + 1);
                chunks.emplace_back(NewChunk(bytes), bytes);
                current = chunks.size() - 1;
            }
            bump = chunks[current].first;
            chunkEnd = bump + chunks[current].second;
        }
        block = bump;
        bump += blockSize;
        // Blocks are taken front to back, a few at a time between other work: asking for the lines a few blocks
        // ahead hides the miss on memory the last run left long ago.
        if (size_t(chunkEnd - bump) >= 5 * blockSize) {
            const char* ahead = bump + 4 * blockSize;
            for (size_t line = 0; line < blockSize; line += 64)
                __builtin_prefetch(ahead + line, 1);
            __builtin_prefetch(ahead + blockSize - 1, 1);
        }
    }
    ++inUse;
    return block;
}

bool RVariablePool::Give(void* block) noexcept
{
    const std::lock_guard<Lock> guard(lock);
    --inUse;
    if (inUse == 0 && !chunks.empty()) {
        freeList = nullptr;
        current = 0;
        bump = chunks[0].first;
        chunkEnd = bump + chunks[0].second;
    } else {
        *static_cast<void**>(block) = freeList;
        freeList = block;
    }
    return abandoned && inUse == 0;
}

RVariablePool::Scope::Scope(Kind kind, RVariablePool* pool) : kind(kind), saved(tPools[kind])
{
    tPools[kind] = pool;
}

RVariablePool::Scope::~Scope()
{
    tPools[kind] = saved;
}

void* RVariablePool::Allocate(Kind kind, size_t size)
{
    RVariablePool* pool = tPools[kind];
    void* block = nullptr;
    if (pool && kHeader + size <= pool->blockSize) {
        block = pool->Take();
    } else {
        pool = nullptr;
        block = ::operator new(kHeader + size);
    }
    *static_cast<RVariablePool**>(block) = pool;
    return static_cast<char*>(block) + kHeader;
}

void RVariablePool::Free(void* pointer) noexcept
{
    if (!pointer)
        return;
    void* block = static_cast<char*>(pointer) - kHeader;
    RVariablePool* pool = *static_cast<RVariablePool**>(block);
    if (!pool) {
        ::operator delete(block);
        return;
    }
    if (pool->Give(block))
        delete pool;
}
