#include "EditFixture.h"
#include "RRangeList.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using LinkedFiles = EditFixture;

TEST_F(LinkedFiles, CopyLinksUntilUnlinkedOrDestroyed)
{
    RFile* source = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x10000, 1));
    const std::vector<uint8_t> bytes = Read(source);
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        ASSERT_EQ(0x8000, source->CopyToFile(0, 0x8000, target.get(), 1));
        EXPECT_TRUE(source->IsFileLinked());
        EXPECT_EQ(0x8000, source->BytesToUnlinkFile());
        if (destroy) {
            target.reset();
        } else {
            EXPECT_EQ(1, target->UnlinkFileID(source->GetID(), nullptr));
            EXPECT_FALSE(target->IsFileLinked(source->GetID()));
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 0x8000), Read(target.get()));
        }
        EXPECT_FALSE(source->IsFileLinked());
    }
}

TEST_F(LinkedFiles, UnlinkWithoutLinksChangesNoBlockButRebuildsSwapRanges)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x10000, 2));
    unsigned char byte;
    file->ReadBytes(0x5000, 1, &byte, 1);
    const std::vector<Rint64> sizes = Sizes(file);
    gCache->GetUsedRanges().ChangeBytes(0x100000, 0x10, RTextColor(), true); // stale
    EXPECT_EQ(0, file->UnlinkFile(0));
    EXPECT_EQ(sizes, Sizes(file));
    EXPECT_EQ(file->GetID(), file->GetFirstBlock()->sourceID);
    EXPECT_TRUE(gCache->GetUsedRanges().IsEmpty());
}

TEST_F(LinkedFiles, UnlinkingUnderASmallLimitSwapsInsteadOfLoading)
{
    RFile* source = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x200000, 3));
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    ASSERT_EQ(0x200000, source->CopyToFile(0, 0x200000, target.get(), 1));
    gCache->SetMemLimit(1 << 20);
    EXPECT_EQ(0, source->UnlinkFile(0));
    EXPECT_FALSE(source->IsFileLinked());
    EXPECT_EQ(0, target->GetFirstBlock()->sourceID); // the swap file
    EXPECT_LE(gCache->GetBytesInMemory(), 1 << 20);
    EXPECT_EQ(Read(source), Read(target.get()));
    EXPECT_FALSE(gCache->GetUsedRanges().IsEmpty());
}

TEST_F(LinkedFiles, DestroyedSourceAndReusedIdNeverChangeTheLinkedBytes)
{
    fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    RFile* source = fFiles.back().get();
    ASSERT_EQ(0, source->Open(fDir.Write(QStringLiteral("a.bin"), RandomBytes(0x10000, 4)), 0));
    RFile* file = OpenBytes(QStringLiteral("b.bin"), RandomBytes(0x100, 5));
    ASSERT_EQ(0x10000, file->InsertFromFile(0x80, 0x10000, source, 1));
    const std::vector<uint8_t> expect = Read(file);
    const int id = source->GetID();
    fFiles.erase(fFiles.begin());
    RFile* other = OpenBytes(QStringLiteral("c.bin"), RandomBytes(0x10000, 6));
    ASSERT_EQ(id, other->GetID());
    EXPECT_EQ(expect, Read(file));
    EXPECT_FALSE(other->IsFileLinked());
    // The undo of the insert still deletes the right range.
    EXPECT_EQ(1, file->Undo());
    EXPECT_EQ(1, file->Redo());
    EXPECT_EQ(expect, Read(file));
}

// Each edit below makes stores of undo and journal data and each undo destroys some, with the editing file's
// byte lock held. Were destroying a store to visit the other open files, the thread editing a would take b's
// lock inside a's, and the one editing b a's inside b's: a deadlock, or a lock-order report under
// ThreadSanitizer.
TEST_F(LinkedFiles, TwoThreadsEditTwoLinkedFilesWithoutDeadlock)
{
    RFile* a = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x40000, 8));
    RFile* b = OpenBytes(QStringLiteral("b.bin"), RandomBytes(0x10000, 9));
    ASSERT_EQ(0x40000, b->InsertFromFile(0x8000, 0x40000, a, 1));
    ASSERT_TRUE(b->IsFileLinked(a->GetID()));
    const std::vector<uint8_t> aBytes = Read(a);
    const std::vector<uint8_t> bBytes = Read(b);

    auto edit = [](RFile* file, unsigned seed) {
        const QByteArray bytes = RandomBytes(0x6000, seed);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        std::mt19937 random(seed);
        for (int i = 0; i < 200; ++i) {
            const Rint64 at = Rint64(random() % Ruint64(file->GetSize() - bytes.size()));
            if (file->ChangeBytes(at, bytes.size(), data, -1, 1) != bytes.size() || file->Undo() != 1)
                return false;
        }
        return true;
    };
    std::packaged_task<bool()> editA([&] { return edit(a, 10); });
    std::packaged_task<bool()> editB([&] { return edit(b, 11); });
    std::future<bool> doneA = editA.get_future();
    std::future<bool> doneB = editB.get_future();
    std::thread threadA(std::move(editA));
    std::thread threadB(std::move(editB));
    for (std::future<bool>* done : {&doneA, &doneB}) {
        if (done->wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
            // Deadlocked threads cannot be joined; end here rather than hang.
            std::fprintf(stderr, "the two editing threads deadlocked\n");
            std::abort();
        }
    }
    threadA.join();
    threadB.join();
    EXPECT_TRUE(doneA.get());
    EXPECT_TRUE(doneB.get());
    EXPECT_EQ(aBytes, Read(a));
    EXPECT_EQ(bBytes, Read(b));
    EXPECT_TRUE(b->IsFileLinked(a->GetID()));
}

TEST_F(LinkedFiles, CalculateUsedRangesMarksTheSharedSourceRanges)
{
    RFile* source = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x20000, 7));
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    ASSERT_EQ(0x8000, source->CopyToFile(0x1000, 0x8000, target.get(), 1));
    RRangeList list;
    target->CalculateUsedRanges(list, source->GetID());
    ASSERT_EQ(1, list.GetCount());
    EXPECT_EQ(0x1000, list.Get(0)->start);
    EXPECT_EQ(0x8000, list.Get(0)->size);
}

} // namespace
