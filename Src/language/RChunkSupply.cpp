#include "RChunkSupply.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ZYQ_CHUNK_ROOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYQ_CHUNK_ROOTS 1
#endif
#endif
#ifdef ZYQ_CHUNK_ROOTS
#include <sanitizer/lsan_interface.h>
#endif

RChunkSupply& RChunkSupply::Get()
{
    // Never destroyed: the helper may still wait on it while the process ends.
    static RChunkSupply* supply = new RChunkSupply;
    return *supply;
}

char* RChunkSupply::NewChunk()
{
    // Mapped, not from the heap: an aligned heap block costs a page of bookkeeping in front of it, and a freed
    // one may stay with the heap instead of going back to the system.
    void* mapped = ::mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    auto* chunk = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kChunkBytes - 1) &
                                          ~std::uintptr_t(kChunkBytes - 1));
    if (chunk > start)
        ::munmap(start, size_t(chunk - start));
    if (chunk + kChunkBytes < start + 2 * kChunkBytes)
        ::munmap(chunk + kChunkBytes, size_t(start + 2 * kChunkBytes - (chunk + kChunkBytes)));
    // Only a hint: without huge pages the chunk works the same.
    ::madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
#ifdef ZYQ_CHUNK_ROOTS
    // The leak check scans the heap, not mappings: the variables in a chunk hold what they own.
    __lsan_register_root_region(chunk, kChunkBytes);
#endif
    return chunk;
}

void RChunkSupply::Release(char* chunk) noexcept
{
#ifdef ZYQ_CHUNK_ROOTS
    __lsan_unregister_root_region(chunk, kChunkBytes);
#endif
    ::munmap(chunk, kChunkBytes);
}

char* RChunkSupply::Take()
{
    char* chunk = nullptr;
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!started) {
            started = true;
            std::thread([this] { Prepare(); }).detach();
        }
        // The one being made is nearer done than a new one would be.
        changed.wait(guard, [this] { return !preparing; });
        chunk = spare;
        spare = nullptr;
        wanted = true;
    }
    changed.notify_all();
    return chunk ? chunk : NewChunk();
}

void RChunkSupply::DropSpare()
{
    char* chunk = nullptr;
    {
        std::unique_lock<std::mutex> guard(lock);
        wanted = false;
        changed.wait(guard, [this] { return !preparing; });
        chunk = std::exchange(spare, nullptr);
    }
    if (chunk)
        Release(chunk);
}

bool RChunkSupply::WaitForSpare()
{
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return !wanted && !preparing; });
    return spare != nullptr;
}

void RChunkSupply::Prepare()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [this] { return wanted; });
            wanted = false;
            preparing = true;
        }
        char* chunk = nullptr;
        try {
            chunk = NewChunk();
            // One write a page makes it resident (the whole huge page at the first).
            for (size_t at = 0; at < kChunkBytes; at += 4096)
                static_cast<volatile char*>(chunk)[at] = 0;
        } catch (const std::bad_alloc&) {
            // The run makes its own chunk then, and meets the shortage itself.
        }
        {
            const std::lock_guard<std::mutex> guard(lock);
            spare = chunk;
            preparing = false;
        }
        changed.notify_all();
    }
}
