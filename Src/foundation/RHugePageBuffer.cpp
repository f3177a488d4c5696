#include "RHugePageBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

RHugePageBuffer::RHugePageBuffer(std::size_t bytes)
{
    if (bytes == 0)
        return;
    if (bytes < kHugePage) {
        bytes = (bytes + kCacheLine - 1) / kCacheLine * kCacheLine;
        fData = std::aligned_alloc(kCacheLine, bytes);
    } else {
        // Whole, aligned huge pages: the system backs only those with huge pages.
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // A mapping of its own, never touched before the advice: memory from the heap may have been used as small
        // pages already (the allocator keeps freed blocks of this size once one was freed), and those stay small.
        const std::size_t mapped = bytes + kHugePage;
        void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            throw std::bad_alloc();
        // Only the aligned middle is kept.
        const auto address = reinterpret_cast<std::uintptr_t>(map);
        const std::uintptr_t aligned = (address + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > address)
            munmap(map, aligned - address);
        if (const std::size_t tail = address + mapped - (aligned + bytes))
            munmap(reinterpret_cast<void*>(aligned + bytes), tail);
        fData = reinterpret_cast<void*>(aligned);
        fMapped = true;
        // Advice only: without huge pages the block works as ordinary memory.
        madvise(fData, bytes, MADV_HUGEPAGE);
#else
        fData = std::aligned_alloc(kHugePage, bytes);
#endif
    }
    if (!fData)
        throw std::bad_alloc();
    fSize = bytes;
}

RHugePageBuffer::~RHugePageBuffer()
{
    Reset();
}

RHugePageBuffer::RHugePageBuffer(RHugePageBuffer&& other) noexcept
    : fData(std::exchange(other.fData, nullptr)), fSize(std::exchange(other.fSize, 0)),
      fMapped(std::exchange(other.fMapped, false))
{
}

RHugePageBuffer& RHugePageBuffer::operator=(RHugePageBuffer&& other) noexcept
{
    if (this != &other) {
        Reset();
        fData = std::exchange(other.fData, nullptr);
        fSize = std::exchange(other.fSize, 0);
        fMapped = std::exchange(other.fMapped, false);
    }
    return *this;
}

void RHugePageBuffer::Reset()
{
#ifdef __linux__
    if (fMapped)
        munmap(fData, fSize);
    else
#endif
        std::free(fData);
    fData = nullptr;
    fSize = 0;
    fMapped = false;
}
