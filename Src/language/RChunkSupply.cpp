#include "RChunkSupply.h"

#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>

RChunkSupply& RChunkSupply::Get()
{
    // Never destroyed: the helper may still wait on it while the process ends.
    static RChunkSupply* supply = new RChunkSupply;
    return *supply;
}

char* RChunkSupply::NewChunk()
{
    auto* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kChunkBytes)));
    // Only a hint: without huge pages the chunk works the same.
    ::madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
    return chunk;
}

void RChunkSupply::Release(char* chunk) noexcept
{
    ::operator delete(chunk, std::align_val_t(kChunkBytes));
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
    if (!chunk)
        return;
    // The heap may keep the block for later allocations: its pages leave now all the same.
    ::madvise(chunk, kChunkBytes, MADV_DONTNEED);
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
