#include "RHugePageBuffer.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

bool AlignedTo(const void* data, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(data) % alignment == 0;
}

// Every byte of the block can be written and read back.
void ExpectWholeBlockUsable(const RHugePageBuffer& buffer)
{
    auto* bytes = static_cast<unsigned char*>(buffer.Data());
    std::memset(bytes, 0x5A, buffer.Size());
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[buffer.Size() - 1], 0x5A);
}

#ifdef __linux__
// How many pages of the block are in memory.
std::size_t ResidentPages(const RHugePageBuffer& buffer)
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((buffer.Size() + page - 1) / page);
    if (mincore(buffer.Data(), buffer.Size(), resident.data()) != 0)
        return std::size_t(-1);
    std::size_t count = 0;
    for (const unsigned char flags : resident)
        count += flags & 1;
    return count;
}
#endif

} // namespace

TEST(HugePageBuffer, BlocksAreAlignedWholeAndWritable)
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    const struct
    {
        std::size_t bytes;
        std::size_t alignment;
        std::size_t size;
    } cases[] = {
        {1, RHugePageBuffer::kCacheLine, RHugePageBuffer::kCacheLine},
        {64 * 1024 + 1, RHugePageBuffer::kCacheLine, 64 * 1024 + RHugePageBuffer::kCacheLine},
        {RHugePageBuffer::kHugePage, RHugePageBuffer::kHugePage, RHugePageBuffer::kHugePage},
        {5 * kMiB + 1, RHugePageBuffer::kHugePage, 3 * RHugePageBuffer::kHugePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        RHugePageBuffer buffer(c.bytes);
        ASSERT_NE(buffer.Data(), nullptr);
        EXPECT_TRUE(AlignedTo(buffer.Data(), c.alignment));
        EXPECT_EQ(buffer.Size(), c.size);
        ExpectWholeBlockUsable(buffer);
    }
    RHugePageBuffer empty(0);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.Size(), 0u);
}

TEST(HugePageBuffer, MovesHandTheBlockOverAndResetFreesIt)
{
    for (const std::size_t bytes : {std::size_t(4096), 3 * RHugePageBuffer::kHugePage}) {
        SCOPED_TRACE(bytes);
        RHugePageBuffer first(bytes);
        void* data = first.Data();
        RHugePageBuffer second(std::move(first));
        EXPECT_EQ(first.Data(), nullptr);
        EXPECT_EQ(second.Data(), data);
        RHugePageBuffer third(bytes);
        third = std::move(second); // frees third's own block
        EXPECT_EQ(second.Data(), nullptr);
        EXPECT_EQ(third.Data(), data);
        ExpectWholeBlockUsable(third);
        third.Reset();
        EXPECT_EQ(third.Data(), nullptr);
        EXPECT_EQ(third.Size(), 0u);
        third.Reset();
    }
}

#ifdef __linux__
// Huge pages back only memory first touched after the advice. A large block made after one of its size was used
// and freed must still be untouched, not the heap's reused small pages.
TEST(HugePageBuffer, LargeBlockIsUntouchedEvenAfterOneOfItsSizeWasFreed)
{
    const std::size_t bytes = 4 * RHugePageBuffer::kHugePage;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        RHugePageBuffer buffer(bytes);
        EXPECT_EQ(ResidentPages(buffer), 0u);
        ExpectWholeBlockUsable(buffer);
        EXPECT_GT(ResidentPages(buffer), 0u);
    }
}
#endif
