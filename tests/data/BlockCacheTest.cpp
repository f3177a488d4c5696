#include "DataEngineFixture.h"
#include "RUtilCore.h"

#include <chrono>
#include <deque>
#include <thread>

namespace {

using BlockCacheLimit = EngineFixture;

TEST_F(BlockCacheLimit, StaysUnderTheLimitAndReleasesTheOldestFirst)
{
    const Rint64 size = 64 << 20;
    const QByteArray bytes = RandomBytes(size, 21);
    RFile* file = OpenBytes(QStringLiteral("big.bin"), bytes);
    const Rint64 limit = 1 << 20;
    const Rint64 target = limit - RCache::kReleaseMargin;
    gCache->SetMemLimit(limit);
    std::mt19937 random(22);
    std::deque<Rint64> loadedOrder; // piece starts, oldest first
    int releases = 0;
    unsigned char byte = 0;
    for (int i = 0; i < 600; ++i) {
        const Rint64 piece = Rint64(random() % Ruint64(size / 0x4000)) * 0x4000;
        const Rint64 before = gCache->GetBytesInMemory();
        file->Lock();
        const bool wasLoaded = file->FindBlock(piece + 5)->IsLoaded();
        file->Unlock();
        ASSERT_EQ(1, file->ReadBytes(piece + 5, 1, &byte, 1));
        ASSERT_EQ(static_cast<unsigned char>(bytes.at(piece + 5)), byte);
        const Rint64 after = gCache->GetBytesInMemory();
        ASSERT_LE(after, limit);
        std::erase(loadedOrder, piece);
        loadedOrder.push_back(piece);
        if (!wasLoaded && after < before + 0x4000) {
            ++releases;
            // Released down to the target, not further: one piece more would have passed it.
            EXPECT_LE(after, target);
            EXPECT_GT(after, target - 0x4000);
        }
        // What is still loaded is exactly the most recently used pieces.
        const size_t loaded = size_t(after / 0x4000);
        for (size_t k = 0; k < loadedOrder.size(); ++k) {
            const Rint64 start = loadedOrder[k];
            RBlock* block = file->FindBlock(start);
            ASSERT_EQ(start, block->GetPosition());
            ASSERT_EQ(k >= loadedOrder.size() - std::min(loaded, loadedOrder.size()), block->IsLoaded())
                << "piece " << start << " at age " << loadedOrder.size() - k;
        }
    }
    EXPECT_GE(releases, 8); // about one in 62 loads: from 2 pieces back up to 64
}

TEST_F(BlockCacheLimit, ComputedInSixtyFourBits)
{
    const Ruint64 gib = Ruint64(1) << 30;
    struct Case
    {
        int percentMode, percent, megabytes;
        Ruint64 physical;
        Rint64 expect;
    };
    const Case cases[] = {
        {1, 25, 0, 24 * gib, Rint64(6 * gib)},
        {1, 50, 0, 24 * gib, Rint64(12 * gib)},
        {1, 1, 0, 64 << 20, 1048576}, // below the floor
        {1, 0, 0, 24 * gib, 1048576},
        {0, 25, 0, 24 * gib, 1048576},
        {0, 25, 100, 24 * gib, Rint64(100) << 20},
        {0, 25, 8192, 24 * gib, Rint64(8 * gib)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, RCache::ComputeMemLimit(c.percentMode, c.percent, c.megabytes, c.physical))
            << c.percentMode << " " << c.percent << " " << c.megabytes;

    gSettings->memPercentMode = 0;
    gSettings->memMegabytes = 0;
    gCache->CalculateMemLimit();
    EXPECT_EQ(1048576, gCache->GetMemLimit());
    gSettings->memPercentMode = 1;
    gSettings->memPercent = 25;
    gCache->CalculateMemLimit();
    EXPECT_EQ(Rint64(R_GetPhysicalMemorySize() / 4), gCache->GetMemLimit());
}

TEST_F(BlockCacheLimit, BigFilesAreReadAroundTheCache)
{
    gCache->SetMemLimit(4 << 20);
    RFile* small = OpenBytes(QStringLiteral("small.bin"), QByteArray((1 << 20) - 1, 's'));
    RFile* big = OpenBytes(QStringLiteral("big.bin"), QByteArray(1 << 20, 'b'));
    EXPECT_FALSE(small->IsBigFile());
    EXPECT_TRUE(big->IsBigFile());
    QByteArray out(1 << 20, 0);
    ASSERT_EQ(1 << 20, big->ReadBytes(0, 1 << 20, reinterpret_cast<unsigned char*>(out.data()), 0));
    EXPECT_EQ(1, big->GetBlockCount());
    EXPECT_EQ(0, gCache->GetBytesInMemory());
}

// Bytes that can be read again enter on trial: a pass over a file keeps only the trial ring's bound of it, however
// high the memory limit, while edits and pieces read twice in a short while are kept.
class BlockCacheTrial : public EngineFixture
{
protected:
    static constexpr Rint64 kTrialLimit = 1 << 20;
    static constexpr Rint64 kSize = 16 << 20;

    void SetUp() override
    {
        EngineFixture::SetUp();
        gCache->SetMemLimit(Rint64(1) << 30);
        gCache->SetTrialLimit(kTrialLimit);
        fBytes = RandomBytes(kSize, 61);
        fFile = OpenBytes(QStringLiteral("walk.bin"), fBytes);
    }

    // Reads a 512-byte record every step bytes over [from, to), as a template walks an archive; each must match
    // model, and what the cache holds on trial never passes its bound.
    void Walk(Rint64 from, Rint64 to, Rint64 step, const QByteArray& model)
    {
        unsigned char record[512];
        for (Rint64 at = from; at + 512 <= to; at += step) {
            ASSERT_EQ(512, fFile->ReadBytes(at, 512, record, 1));
            ASSERT_EQ(0, std::memcmp(record, model.constData() + at, 512)) << "at " << at;
            ASSERT_LE(gCache->GetTrialBytes(), kTrialLimit);
        }
    }

    bool IsLoaded(Rint64 position)
    {
        std::lock_guard<std::recursive_mutex> lock(fFile->GetByteLock());
        return fFile->FindBlock(position)->IsLoaded();
    }

    QByteArray fBytes;
    RFile* fFile = nullptr;
};

TEST_F(BlockCacheTrial, APassKeepsOnlyTheTrialBoundAndReadsBackRight)
{
    Walk(0, kSize, 1500, fBytes);
    EXPECT_GT(gCache->GetTrialBytes(), kTrialLimit / 2);
    EXPECT_EQ(gCache->GetTrialBytes(), gCache->GetBytesInMemory());
    EXPECT_FALSE(IsLoaded(0));
    EXPECT_TRUE(IsLoaded(kSize - 600));
    ExpectValidList(fFile);
    // Back over what was let go, in random order and across piece ends.
    std::mt19937 random(62);
    QByteArray out(0x5000, 0);
    for (int i = 0; i < 300; ++i) {
        const Rint64 at = Rint64(random() % Ruint64(kSize - out.size()));
        ASSERT_EQ(out.size(), fFile->ReadBytes(at, out.size(), reinterpret_cast<unsigned char*>(out.data()), 1));
        ASSERT_EQ(0, std::memcmp(out.constData(), fBytes.constData() + at, size_t(out.size()))) << "at " << at;
    }
    ExpectValidList(fFile);
}

TEST_F(BlockCacheTrial, EditsStayInMemoryThroughAPass)
{
    QByteArray model = fBytes;
    // Typed over bytes read before (the trial piece becomes memory bytes) and over bytes never read.
    Walk(0, 0x10000, 1500, model);
    const Rint64 edits[] = {0x2000, 0x8123, 5 << 20, kSize - 3};
    for (const Rint64 at : edits) {
        const unsigned char typed[3] = {0xE1, 0xE2, 0xE3};
        ASSERT_EQ(3, fFile->ChangeBytes(at, 3, typed, -1, 1));
        std::memcpy(model.data() + at, typed, 3);
    }
    // And two bytes inserted into a piece read before, which moves everything after them.
    const unsigned char inserted[2] = {0x1A, 0x1B};
    ASSERT_EQ(2, fFile->InsertBytes(0xA001, 2, inserted, -1, 1));
    model.insert(0xA001, reinterpret_cast<const char*>(inserted), 2);
    Walk(0, kSize + 2, 1500, model);
    Walk(0, kSize + 2, 2900, model);
    for (const Rint64 at : {edits[0], edits[1], edits[2] + 2, edits[3] + 2, Rint64(0xA001)})
        EXPECT_TRUE(IsLoaded(at)) << "edit at " << at;
    EXPECT_LT(gCache->GetBytesInMemory() - gCache->GetTrialBytes(), 5 * 0x8000);
    EXPECT_EQ(nullptr, gCache->GetSwapFile());
    ExpectValidList(fFile);
    QByteArray out(kSize + 2, 0);
    ASSERT_EQ(kSize + 2, fFile->ReadBytes(0, kSize + 2, reinterpret_cast<unsigned char*>(out.data()), 1));
    EXPECT_TRUE(out == model);
}

TEST_F(BlockCacheTrial, APieceReadAgainSoonIsKeptOneReadLongAfterIsNot)
{
    unsigned char byte = 0;
    const Rint64 soon = 0x4000;
    const Rint64 late = 0x8000;
    ASSERT_EQ(1, fFile->ReadBytes(soon, 1, &byte, 1));
    ASSERT_EQ(1, fFile->ReadBytes(late, 1, &byte, 1));
    // Past one bound of other bytes: both were let go.
    Walk(0x10000, 0x10000 + kTrialLimit + 0x10000, 0x1000, fBytes);
    EXPECT_FALSE(IsLoaded(soon));
    EXPECT_FALSE(IsLoaded(late));
    ASSERT_EQ(1, fFile->ReadBytes(soon, 1, &byte, 1));
    EXPECT_EQ(static_cast<unsigned char>(fBytes.at(soon)), byte);
    // Far past the bound: the kept piece stays, the other is one more read.
    Walk(4 << 20, kSize, 0x1000, fBytes);
    EXPECT_TRUE(IsLoaded(soon));
    ASSERT_EQ(1, fFile->ReadBytes(late, 1, &byte, 1));
    Walk(2 << 20, 4 << 20, 0x1000, fBytes);
    EXPECT_TRUE(IsLoaded(soon));
    EXPECT_FALSE(IsLoaded(late));
    EXPECT_EQ(0x4000, gCache->GetBytesInMemory() - gCache->GetTrialBytes());
    ExpectValidList(fFile);
}

using BlockCacheThreads = EngineFixture;

// A file busy on another thread keeps its loaded blocks when the cache makes room: the cache never frees bytes
// that a reader may be copying.
TEST_F(BlockCacheThreads, MakingRoomSkipsFilesBusyElsewhere)
{
    RFile* busy = OpenBytes(QStringLiteral("busy.bin"), RandomBytes(1 << 20, 23));
    RFile* other = OpenBytes(QStringLiteral("other.bin"), RandomBytes(8 << 20, 24));
    gCache->SetMemLimit(2 << 20);
    QByteArray out(1 << 20, 0);
    ASSERT_EQ(1 << 20, busy->ReadBytes(0, 1 << 20, reinterpret_cast<unsigned char*>(out.data()), 1));
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    std::thread holder([&] {
        busy->Lock();
        held = true;
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        busy->Unlock();
    });
    while (!held)
        std::this_thread::yield();
    QByteArray big(8 << 20, 0);
    ASSERT_EQ(8 << 20, other->ReadBytes(0, 8 << 20, reinterpret_cast<unsigned char*>(big.data()), 1));
    int loaded = 0;
    RBlock* block = busy->GetFirstBlock();
    do {
        loaded += block->IsLoaded() ? 1 : 0;
        block = block->next;
    } while (block != busy->GetFirstBlock());
    done = true;
    holder.join();
    EXPECT_EQ(64, loaded);
    // Once free again, the busy file's blocks are the oldest and go first.
    ASSERT_EQ(2 << 20, other->ReadBytes(0, 2 << 20, reinterpret_cast<unsigned char*>(big.data()), 1));
    EXPECT_FALSE(busy->GetFirstBlock()->IsLoaded());
}

TEST_F(BlockCacheThreads, ConcurrentReadersSeeTheReferenceBytes)
{
    constexpr int kFiles = 3;
    constexpr int kThreads = 4;
    const Rint64 size = 3 << 20;
    std::vector<QByteArray> reference;
    std::vector<RFile*> files;
    for (int i = 0; i < kFiles; ++i) {
        reference.push_back(RandomBytes(size, 30 + unsigned(i)));
        files.push_back(OpenBytes(QStringLiteral("t%1.bin").arg(i), reference.back()));
    }
    gCache->SetMemLimit(1 << 20);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::atomic<int> mismatches{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(40 + unsigned(t));
            std::vector<unsigned char> out(0x20000);
            int modified = 0;
            while (std::chrono::steady_clock::now() < end) {
                const int f = int(random() % kFiles);
                RFile* file = files[size_t(f)];
                const Rint64 position = Rint64(random() % Ruint64(size));
                const Rint64 count = 1 + Rint64(random() % 0x20000);
                // Now and then turn a piece into bytes that live only in memory, so that releasing it swaps.
                if (modified < 300 && random() % 32 == 0) {
                    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
                    file->AccessBlock(file->FindBlock(position), position)->SetModified();
                    ++modified;
                }
                const Rint64 got = file->ReadBytes(position, count, out.data(), int(random() % 4 != 0), 0, 1);
                const Rint64 expect = std::min(count, size - position);
                if (got != expect ||
                    std::memcmp(out.data(), reference[size_t(f)].constData() + position, size_t(expect)) != 0)
                    ++mismatches;
                ++reads;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_GT(reads.load(), 100);
    EXPECT_NE(nullptr, gCache->GetSwapFile());
    for (RFile* file : files)
        ExpectValidList(file);
}

} // namespace
