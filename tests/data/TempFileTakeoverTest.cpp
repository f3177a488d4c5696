// A scratch file handed to a document gives it its blocks: the document must read the scratch's bytes, its history
// must give back and redo them exactly, and the scratch must end up empty rather than sharing blocks.

#include "EditFixture.h"
#include "REditRecord.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using TempFileTakeover = EditFixture;

QByteArray AsBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A scratch file of the bytes, built the way operations build theirs: a fill rewritten piece by piece.
RFile* MakeOperationScratch(const QByteArray& bytes)
{
    RFile* scratch = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
    const Rint64 size = bytes.size();
    if (size > 0) {
        EXPECT_EQ(size, scratch->InsertBytes(0, size, nullptr, 0, 1));
        for (Rint64 at = 0; at < size; at += 0x3000) {
            const Rint64 n = std::min<Rint64>(0x3000, size - at);
            EXPECT_EQ(
                n, scratch->ChangeBytes(at, n, reinterpret_cast<const unsigned char*>(bytes.constData()) + at, -1, 1));
        }
    }
    return scratch;
}

std::set<const RBlock*> NonEmptyBlocks(RFile* file)
{
    std::set<const RBlock*> blocks;
    RBlock* block = file->GetFirstBlock();
    do {
        if (block->size > 0)
            blocks.insert(block);
        block = block->next;
    } while (block != file->GetFirstBlock());
    return blocks;
}

// The bytes the edit journal keeps for its newest record, as crash recovery reads them.
QByteArray NewestJournalBytes(RFile* file)
{
    RUndoStack* stack = file->GetUndoStack();
    stack->LockEditStackForRead();
    QByteArray bytes;
    REditRecord* record = stack->GetEditStackHead();
    if (record && record->dataFile) {
        bytes.resize(qsizetype(record->dataFile->GetSize()));
        record->dataFile->ReadBytes(0, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    } else if (record && record->bytes) {
        bytes = QByteArray(reinterpret_cast<const char*>(record->bytes.get()), qsizetype(record->size));
    }
    stack->UnlockEditStack();
    return bytes;
}

TEST_F(TempFileTakeover, ReplacesTheRangeAndUndoRedoRoundTrip)
{
    const struct
    {
        const char* name;
        Rint64 documentSize, start, size, scratchSize;
    } cases[] = {
        {"grows the middle", 0x10000, 0x123, 0x1000, 0x9001},
        {"shrinks the middle", 0x10000, 0x100, 0x8000, 0x4001},
        {"same size, whole file", 0x9000, 0, 0x9000, 0x9000},
        {"inserts at the start", 0x5000, 0, 0, 0x6000},
        {"appends", 0x5000, 0x5000, 0, 0x6000},
        {"fills an empty document", 0, 0, 0, 0x20000},
        {"largest copied", 0x2000, 0x10, 0x10, 1024},
        {"smallest taken over", 0x2000, 0x10, 0x10, 1025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = RandomBytes(c.documentSize, 1);
        RFile* file = OpenBytes(QStringLiteral("doc%1.bin").arg(fFiles.size()), original);
        const QByteArray inserted = RandomBytes(c.scratchSize, 2);
        RFile* scratch = MakeOperationScratch(inserted);
        const int scratchID = scratch->GetID();
        const QByteArray replaced = original.left(c.start) + inserted + original.mid(c.start + c.size);

        ASSERT_EQ(0, file->InsertTempFile(scratch, c.start, c.size, 7));
        EXPECT_FALSE(RFile::GetFileByID(scratchID));
        ExpectValidList(file);
        EXPECT_EQ(replaced, AsBytes(Read(file)));
        EXPECT_EQ(inserted, NewestJournalBytes(file));

        // One step each way, twice: the redo record must not lean on blocks the undo freed.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(1, file->Undo());
            ExpectValidList(file);
            EXPECT_EQ(original, AsBytes(Read(file)));
            ASSERT_EQ(1, file->Redo());
            ExpectValidList(file);
            EXPECT_EQ(replaced, AsBytes(Read(file)));
        }
        EXPECT_EQ(1, file->Undo());
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
        EXPECT_TRUE(Warnings().isEmpty());
    }
}

TEST_F(TempFileTakeover, MovesTheScratchBlocksAndLeavesTheScratchEmpty)
{
    const QByteArray original = RandomBytes(0x8000, 3);
    RFile* file = OpenBytes(QStringLiteral("doc.bin"), original);
    const QByteArray inserted = RandomBytes(0x11000, 4);
    std::unique_ptr<RFile> scratch(MakeOperationScratch(inserted));
    const std::set<const RBlock*> moved = NonEmptyBlocks(scratch.get());

    ASSERT_EQ(Rint64(inserted.size()), file->TakeOverFile(0x4000, scratch.get(), 1));
    std::set<const RBlock*> now = NonEmptyBlocks(file);
    for (const RBlock* block : moved)
        EXPECT_TRUE(now.count(block)) << "a block was copied instead of moved";
    EXPECT_EQ(original.left(0x4000) + inserted + original.mid(0x4000), AsBytes(Read(file)));

    // The scratch is an empty file of its own again: writing it leaves the document alone.
    EXPECT_EQ(0, scratch->GetSize());
    ExpectValidList(scratch.get());
    ExpectValidList(file);
    const QByteArray other = RandomBytes(0x5000, 5);
    ASSERT_EQ(Rint64(other.size()),
              scratch->InsertBytes(0, other.size(), reinterpret_cast<const unsigned char*>(other.constData()), -1, 1));
    EXPECT_EQ(other, AsBytes(Read(scratch.get())));
    EXPECT_EQ(original.left(0x4000) + inserted + original.mid(0x4000), AsBytes(Read(file)));
    scratch.reset();
    EXPECT_EQ(original.left(0x4000) + inserted + original.mid(0x4000), AsBytes(Read(file)));
    ExpectValidList(file);
}

TEST_F(TempFileTakeover, ScratchBeyondTheCacheLimitSpillsAndSavesExactly)
{
    gCache->SetMemLimit(RCache::kMinLimit);
    const QByteArray original = RandomBytes(0x40000, 6);
    RFile* file = OpenBytes(QStringLiteral("doc.bin"), original);
    // Four times the limit: most of the scratch is in the swap file before it is handed over.
    const QByteArray inserted = RandomBytes(4 * RCache::kMinLimit + 123, 7);
    RFile* scratch = MakeOperationScratch(inserted);
    ASSERT_NE(nullptr, gCache->GetSwapFile());

    ASSERT_EQ(0, file->InsertTempFile(scratch, 0x1000, 0x2000, 7));
    ExpectValidList(file);
    const QByteArray replaced = original.left(0x1000) + inserted + original.mid(0x3000);
    EXPECT_EQ(replaced, AsBytes(Read(file)));
    EXPECT_EQ(inserted, NewestJournalBytes(file));

    const QString saved = fDir.Path(QStringLiteral("saved.bin"));
    ASSERT_EQ(0, file->SaveFile(saved, nullptr));
    EXPECT_EQ(replaced, ReadAll(saved));

    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(original, AsBytes(Read(file)));
    ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(replaced, AsBytes(Read(file)));
    ExpectValidList(file);
}

// Swaps the scratch out behind its writer, as an operation does, in steps that end inside blocks; the position
// each step returns is where the next begins.
Rint64 SwapOutInSteps(RFile* scratch, Rint64 step)
{
    Rint64 next = 0;
    for (Rint64 written = step; next >= 0; written += step) {
        const Rint64 end = std::min(written, scratch->GetSize());
        const Rint64 at = scratch->SwapOutBytes(next, end - next);
        if (at < 0)
            return at;
        EXPECT_LE(at, end);
        EXPECT_GE(at, next);
        next = at;
        if (end == scratch->GetSize())
            break;
    }
    return next;
}

// Blocks of the file whose bytes exist only in memory.
int MemoryBlocks(RFile* file)
{
    int count = 0;
    RBlock* block = file->GetFirstBlock();
    do {
        count += block->size > 0 && block->IsMemoryBlock() ? 1 : 0;
        block = block->next;
    } while (block != file->GetFirstBlock());
    return count;
}

TEST_F(TempFileTakeover, SwappedOutScratchIsSharedByHistoryAndJournal)
{
    const QByteArray original = RandomBytes(0x8000, 12);
    RFile* file = OpenBytes(QStringLiteral("doc.bin"), original);
    const QByteArray inserted = RandomBytes(0x31123, 13);
    RFile* scratch = MakeOperationScratch(inserted);
    ASSERT_GT(MemoryBlocks(scratch), 0);

    EXPECT_EQ(Rint64(inserted.size()), SwapOutInSteps(scratch, 0x3001));
    EXPECT_EQ(0, MemoryBlocks(scratch));
    ExpectValidList(scratch);
    EXPECT_EQ(inserted, AsBytes(Read(scratch)));
    const Rint64 inMemory = gCache->GetBytesInMemory();

    ASSERT_EQ(0, file->InsertTempFile(scratch, 0x100, 0x2000, 7));
    const QByteArray replaced = original.left(0x100) + inserted + original.mid(0x2100);
    ExpectValidList(file);
    EXPECT_EQ(replaced, AsBytes(Read(file)));
    // The journal's record describes the swapped bytes rather than holding a copy of them.
    RUndoStack* stack = file->GetUndoStack();
    stack->LockEditStackForRead();
    ASSERT_TRUE(stack->GetEditStackHead()->dataFile);
    EXPECT_EQ(0, MemoryBlocks(stack->GetEditStackHead()->dataFile.get()));
    stack->UnlockEditStack();
    EXPECT_LT(gCache->GetBytesInMemory() - inMemory, Rint64(inserted.size()) / 4);
    EXPECT_EQ(inserted, NewestJournalBytes(file));

    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(1, file->Undo());
        EXPECT_EQ(original, AsBytes(Read(file)));
        ASSERT_EQ(1, file->Redo());
        EXPECT_EQ(replaced, AsBytes(Read(file)));
        ExpectValidList(file);
    }
    // Writing over the taken-over bytes changes the document only: undo still gives the operation's bytes back.
    const QByteArray patch = RandomBytes(0x5000, 14);
    ASSERT_EQ(
        Rint64(patch.size()),
        file->ChangeBytes(0x1000, patch.size(), reinterpret_cast<const unsigned char*>(patch.constData()), -1, 1));
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(replaced, AsBytes(Read(file)));
    EXPECT_EQ(inserted, NewestJournalBytes(file));
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(TempFileTakeover, SwapOutLeavesBlocksOutsideTheRangeInMemory)
{
    const QByteArray inserted = RandomBytes(0x20000, 15);
    const struct
    {
        const char* name;
        Rint64 position, count;
        // The memory block holding each of these positions is kept.
        std::vector<Rint64> kept;
    } cases[] = {
        {"starts and ends inside blocks", 0x100, 0x9000, {0x100, 0x9000}},
        {"ends past the file", 0x18000, 0x100000, {0x17FFF}},
        {"empty range", 0x4000, 0, {0x4000}},
        {"starts past the file", 0x30000, 0x10, {0x1FFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RFile> scratch(MakeOperationScratch(inserted));
        const int before = MemoryBlocks(scratch.get());
        const Rint64 next = scratch->SwapOutBytes(c.position, c.count);
        EXPECT_GE(next, c.position);
        EXPECT_LE(next, std::max<Rint64>(c.position, std::min<Rint64>(c.position + c.count, inserted.size())));
        std::lock_guard<std::recursive_mutex> lock(scratch->GetByteLock());
        for (Rint64 position : c.kept)
            EXPECT_TRUE(scratch->FindBlock(position)->IsMemoryBlock()) << position;
        // Whatever lies wholly inside and before the returned position is swapped out.
        RBlock* block = scratch->GetFirstBlock();
        do {
            if (block->GetPosition() >= c.position && block->End() <= next) {
                EXPECT_FALSE(block->IsMemoryBlock()) << block->GetPosition();
            }
            block = block->next;
        } while (block != scratch->GetFirstBlock());
        EXPECT_LE(MemoryBlocks(scratch.get()), before);
        ExpectValidList(scratch.get());
        EXPECT_EQ(inserted, AsBytes(Read(scratch.get())));
    }
}

TEST_F(TempFileTakeover, SwapThatCannotOpenKeepsTheScratchInMemory)
{
    gSettings->swapDir = QStringLiteral("/proc/zyq-no-such-folder/swap");
    const QByteArray original = RandomBytes(0x6000, 16);
    RFile* file = OpenBytes(QStringLiteral("doc.bin"), original);
    const QByteArray inserted = RandomBytes(0x12345, 17);
    RFile* scratch = MakeOperationScratch(inserted);
    const int before = MemoryBlocks(scratch);
    {
        BoxCloser closer;
        EXPECT_LT(scratch->SwapOutBytes(0, inserted.size()), 0);
        EXPECT_EQ(1u, closer.seen.size());
    }
    EXPECT_EQ(before, MemoryBlocks(scratch));
    ExpectValidList(scratch);
    EXPECT_EQ(inserted, AsBytes(Read(scratch)));

    ASSERT_EQ(0, file->InsertTempFile(scratch, 0x10, 0x20, 7));
    const QByteArray replaced = original.left(0x10) + inserted + original.mid(0x30);
    EXPECT_EQ(replaced, AsBytes(Read(file)));
    EXPECT_EQ(inserted, NewestJournalBytes(file));
    ASSERT_EQ(1, file->Undo());
    EXPECT_EQ(original, AsBytes(Read(file)));
    ASSERT_EQ(1, file->Redo());
    EXPECT_EQ(replaced, AsBytes(Read(file)));
}

TEST_F(TempFileTakeover, RefusedInsertLeavesBothFilesAsTheyWere)
{
    const struct
    {
        const char* name;
        std::function<void(RFile* file, RFile* scratch)> arrange;
        bool sameFile;
    } cases[] = {
        {"read-only document", [](RFile* file, RFile*) { file->SetReadOnly(1); }, false},
        {"document running an operation",
         [](RFile* file, RFile*) { file->LockEditsForOperation(RFile::kOperationSort); }, false},
        {"scratch running an operation",
         [](RFile*, RFile* scratch) { scratch->LockEditsForOperation(RFile::kOperationSave); }, false},
        {"scratch with a history", [](RFile*, RFile* scratch) { scratch->EnableUndo(); }, false},
        {"scratch is the document", [](RFile*, RFile*) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray original = RandomBytes(0x6000, 8);
        RFile* file = OpenBytes(QStringLiteral("doc%1.bin").arg(fFiles.size()), original);
        const QByteArray inserted = RandomBytes(0x7000, 9);
        std::unique_ptr<RFile> scratch(MakeOperationScratch(inserted));
        c.arrange(file, scratch.get());

        EXPECT_EQ(-1, file->TakeOverFile(0x100, c.sameFile ? file : scratch.get(), 1));
        Warnings();
        ExpectValidList(file);
        ExpectValidList(scratch.get());
        EXPECT_EQ(original, AsBytes(Read(file)));
        EXPECT_EQ(inserted, AsBytes(Read(scratch.get())));
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
        EXPECT_EQ(0, file->GetUndoStack()->GetEditRecordCount());
        file->UnlockEditsForOperation(RFile::kOperationSort);
        scratch->UnlockEditsForOperation(RFile::kOperationSave);
    }
}

TEST_F(TempFileTakeover, RefusedReplacementKeepsTheDocument)
{
    const QByteArray original = RandomBytes(0x6000, 10);
    RFile* file = OpenBytes(QStringLiteral("doc.bin"), original);
    file->LockEditsForOperation(RFile::kOperationSort);
    RFile* scratch = MakeOperationScratch(RandomBytes(0x7000, 11));
    const int scratchID = scratch->GetID();

    BoxCloser closer;
    EXPECT_EQ(-89, file->InsertTempFile(scratch, 0x100, 0x200, 7));
    EXPECT_EQ(1u, closer.seen.size());
    EXPECT_FALSE(RFile::GetFileByID(scratchID)); // owned and destroyed either way
    Warnings();
    ExpectValidList(file);
    EXPECT_EQ(original, AsBytes(Read(file)));
    EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
    file->UnlockEditsForOperation(RFile::kOperationSort);
}

} // namespace
