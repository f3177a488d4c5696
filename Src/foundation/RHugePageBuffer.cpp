#include "RHugePageBuffer.h"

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
        fData = std::aligned_alloc(kHugePage, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Advice only: without huge pages the block works as ordinary memory.
        if (fData)
            madvise(fData, bytes, MADV_HUGEPAGE);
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
    : fData(std::exchange(other.fData, nullptr)), fSize(std::exchange(other.fSize, 0))
{
}

RHugePageBuffer& RHugePageBuffer::operator=(RHugePageBuffer&& other) noexcept
{
    if (this != &other) {
        Reset();
        fData = std::exchange(other.fData, nullptr);
        fSize = std::exchange(other.fSize, 0);
    }
    return *this;
}

void RHugePageBuffer::Reset()
{
    std::free(fData);
    fData = nullptr;
    fSize = 0;
}
