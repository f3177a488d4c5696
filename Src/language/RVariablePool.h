#pragma once

#include "RTypes.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Equal-sized blocks for the variables, or the values, of one compile's runs. A template that declares a record after
// another until the end of a large file makes millions of allocations of one size, most of them alive until the
// next run: taken from the pool's chunks they cost a pointer bump, and freed ones go to a free list for the next
// declaration or the next run of the compile, instead of leaving a heap of small free blocks that every later
// allocation has to search, or pages given back to the system that the next run has to fault in again. Once every
// block is back, the pool starts again at the front of its first chunk: a free list of millions of blocks is a chain
// of cache misses to follow, the chunks in order are not. The chunks go back to the heap all at once with the pool.
//
// Each block starts with a word naming its pool (null for a block taken from the heap), so a variable may be freed
// on any thread, also after its compile has gone. The lock guards the free list, the chunks and the counts.
class RVariablePool
{
public:
    // What a pool's blocks hold; a thread has a pool of each kind at most.
    enum Kind
    {
        kVariables,
        kValues,
        kMemberLists,
        kKindCount
    };

    // A pool of blocks of blockSize bytes for its owner, who gives it up with Abandon instead of deleting it.
    static RVariablePool* Create(size_t blockSize);
    RVariablePool(const RVariablePool&) = delete;
    RVariablePool& operator=(const RVariablePool&) = delete;

    // The owner lets go: the pool frees itself as soon as no block is in use.
    void Abandon();
    Rint64 BlocksInUse() const;
    Rint64 ChunkCount() const;

    // While it lives, Allocate of the kind on this thread takes blocks from the pool (null: from the heap). Scopes
    // nest.
    class Scope
    {
    public:
        Scope(Kind kind, RVariablePool* pool);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Kind kind;
        RVariablePool* saved;
    };

    // size bytes from the pool of this thread's scope when they fit its blocks, else from the heap; throws
    // std::bad_alloc like operator new. Free takes either kind back, on any thread.
    static void* Allocate(Kind kind, size_t size);
    static void Free(void* pointer) noexcept;

private:
    explicit RVariablePool(size_t blockSize);
    ~RVariablePool();
    void* Take();
    // True when the pool has been abandoned and this was its last block.
    bool Give(void* block) noexcept;

    // Held for a few instructions, and nearly always by the run's own thread: a mutex's bookkeeping would cost more
    // than a whole Take. A thread that finds it held (another freeing its blocks) yields until it is free.
    class Lock
    {
    public:
        void lock() noexcept
        {
            while (held.test_and_set(std::memory_order_acquire)) {
                while (held.test(std::memory_order_relaxed))
                    std::this_thread::yield();
            }
        }
        void unlock() noexcept { held.clear(std::memory_order_release); }

    private:
        std::atomic_flag held;
    };

    const size_t blockSize; // header word included
    mutable Lock lock;
    void* freeList = nullptr; // blocks given back, each holding the next in its first word
    char* bump = nullptr;     // the untouched rest of the current chunk
    char* chunkEnd = nullptr;
    size_t current = 0;                           // index in chunks of the chunk bump is in
    std::vector<std::pair<char*, size_t>> chunks; // start and size
    Rint64 inUse = 0;
    bool abandoned = false;
};

// For a std::unique_ptr that owns a pool: the owner abandons it.
struct RVariablePoolRelease
{
    void operator()(RVariablePool* pool) const { pool->Abandon(); }
};
