#pragma once

#include <cstddef>

// A fixed block of memory for a large table read at random places. A block of several megabytes asks the system
// for huge pages, so that a read far from the last one does not also miss the address translation cache, which
// costs as much again as the read itself (more inside a virtual machine). Smaller blocks are ordinary memory. Either
// kind starts on a cache line.
class RHugePageBuffer
{
public:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static constexpr std::size_t kCacheLine = 64;

    RHugePageBuffer() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit RHugePageBuffer(std::size_t bytes);
    ~RHugePageBuffer();
    RHugePageBuffer(RHugePageBuffer&& other) noexcept;
    RHugePageBuffer& operator=(RHugePageBuffer&& other) noexcept;
    RHugePageBuffer(const RHugePageBuffer&) = delete;
    RHugePageBuffer& operator=(const RHugePageBuffer&) = delete;

    void* Data() const { return fData; }
    std::size_t Size() const { return fSize; }
    void Reset();

private:
    void* fData = nullptr;
    std::size_t fSize = 0;
    bool fMapped = false; // a mapping of its own rather than the heap's
};
