#include "EditFixture.h"
#include "RBlock.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace {

using ByteEdits = EditFixture;

TEST_F(ByteEdits, OutOfRangeEditsGiveMinusOneAndRecordNothing)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 1));
    const unsigned char bytes[4] = {1, 2, 3, 4};
    struct Case
    {
        const char* name;
        std::function<Rint64()> edit;
    };
    const Case cases[] = {
        {"change at the size", [&] { return file->ChangeBytes(100, 1, bytes, -1, 1); }},
        {"change beyond it", [&] { return file->ChangeBytes(150, 1, bytes, -1, 1); }},
        {"change of count 0", [&] { return file->ChangeBytes(10, 0, bytes, -1, 1); }},
        {"insert of count 0", [&] { return file->InsertBytes(10, 0, bytes, -1, 1); }},
        {"delete at the size", [&] { return file->DeleteBytes(100, 1, 1); }},
        {"delete of count -1", [&] { return file->DeleteBytes(5, -1, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(-1, c.edit());
        EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());
        EXPECT_EQ(0, file->GetUndoStack()->GetEditRecordCount());
        EXPECT_FALSE(file->IsModified());
        EXPECT_EQ(100, file->GetSize());
    }
}

TEST_F(ByteEdits, ClippingAndClamping)
{
    const QByteArray bytes = RandomBytes(100, 2);
    RFile* file = OpenBytes(QStringLiteral("a.bin"), bytes);
    const unsigned char data[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(3, file->ChangeBytes(97, 8, data, -1, 1));  // clipped at the end
    EXPECT_EQ(4, file->ChangeBytes(-5, 4, data, -1, 1));  // negative position from 0
    EXPECT_EQ(8, file->InsertBytes(500, 8, data, -1, 1)); // beyond the end appends
    EXPECT_EQ(108, file->GetSize());
    std::vector<uint8_t> expect = ToVector(bytes);
    std::fill(expect.begin(), expect.begin() + 4, 9);
    std::fill(expect.begin() + 97, expect.end(), 9);
    expect.insert(expect.end(), 8, 9);
    EXPECT_EQ(expect, Read(file));
    ExpectValidList(file);

    std::unique_ptr<RFile> empty(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    EXPECT_EQ(2, empty->InsertBytes(5, 2, data, -1, 1)); // an empty file takes an insert at 5 at 0
    EXPECT_EQ(std::vector<uint8_t>({9, 9}), Read(empty.get()));
    ExpectValidList(empty.get());
}

TEST_F(ByteEdits, BigFillInsertStoresNothingAndSmallOnesArePieces)
{
    const QByteArray bytes = RandomBytes(0x10000, 3);
    struct Case
    {
        Rint64 count;
        std::vector<Rint64> sizes;
        bool fillBlock;
    };
    const Case cases[] = {
        {0x10000, {0x1000, 0x10000, 0xF000}, true},
        {0x8000, {0x1000, 0x8000, 0xF000}, false},
        {0x8001, {0x1000, 0x8001, 0xF000}, true},
        {0x5000, {0x1000, 0x5000, 0xF000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RFile* file = OpenBytes(QStringLiteral("f%1.bin").arg(c.count), bytes);
        EXPECT_EQ(c.count, file->InsertBytes(0x1000, c.count, nullptr, 0xAB, 1));
        EXPECT_EQ(c.sizes, Sizes(file));
        RBlock* second = file->GetFirstBlock()->next;
        EXPECT_EQ(c.fillBlock, !second->IsLoaded());
        if (c.fillBlock) {
            EXPECT_EQ(0xAB, second->fillByte);
        }
        ExpectValidList(file);
        std::vector<uint8_t> expect = ToVector(bytes);
        expect.insert(expect.begin() + 0x1000, size_t(c.count), 0xAB);
        EXPECT_EQ(expect, Read(file));
    }
}

TEST_F(ByteEdits, FillChangeOverWholeBlocksLoadsNothing)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x20000, 4));
    const int readsBefore = fIO.reads.load();
    EXPECT_EQ(0x20000, file->ChangeBytes(0, 0x20000, nullptr, 0x11, 1));
    EXPECT_EQ(readsBefore, fIO.reads.load());
    EXPECT_EQ(std::vector<uint8_t>(0x20000, 0x11), Read(file));
    EXPECT_EQ(1, file->GetBlockCount());
}

TEST_F(ByteEdits, DeletesKeepTheListContiguous)
{
    const QByteArray bytes = RandomBytes(0x10000, 5);
    RFile* file = OpenBytes(QStringLiteral("d.bin"), bytes);
    unsigned char byte;
    file->ReadBytes(0x5000, 1, &byte, 1); // three blocks: [0, 0x4000) [0x4000, 0x8000) [0x8000, 0x10000)
    ASSERT_EQ(3, file->GetBlockCount());
    EXPECT_EQ(0x5000, file->DeleteBytes(0x2000, 0x5000, 1)); // across three blocks
    ExpectValidList(file);
    std::vector<uint8_t> expect = ToVector(bytes);
    expect.erase(expect.begin() + 0x2000, expect.begin() + 0x7000);
    EXPECT_EQ(expect, Read(file));
    EXPECT_EQ(0x10, file->DeleteBytes(0x9000, 0x10, 1)); // inside an unloaded block
    expect.erase(expect.begin() + 0x9000, expect.begin() + 0x9010);
    EXPECT_EQ(expect, Read(file));
    ExpectValidList(file);

    const Rint64 size = file->GetSize();
    EXPECT_EQ(size, file->DeleteBytes(0, size, 1));
    EXPECT_EQ(0, file->GetSize());
    EXPECT_EQ(std::vector<Rint64>({0}), Sizes(file));
}

TEST_F(ByteEdits, InsertingFilesCopiesSmallOnesAndSharesLargeOnes)
{
    RFile* file = OpenBytes(QStringLiteral("t.bin"), RandomBytes(0x100, 6));
    RFile* small = OpenBytes(QStringLiteral("s.bin"), RandomBytes(10, 7));
    RFile* large = OpenBytes(QStringLiteral("l.bin"), RandomBytes(2000, 8));
    std::vector<uint8_t> expect = Read(file);

    EXPECT_EQ(10, file->InsertFromFile(0x10, 10, small, 1));
    EXPECT_FALSE(file->IsFileLinked(small->GetID()));
    EXPECT_EQ(2000, file->InsertFromFile(0x80, 2000, large, 1));
    EXPECT_TRUE(file->IsFileLinked(large->GetID()));
    EXPECT_TRUE(large->IsFileLinked());
    const std::vector<uint8_t> s = Read(small), l = Read(large);
    expect.insert(expect.begin() + 0x10, s.begin(), s.end());
    expect.insert(expect.begin() + 0x80, l.begin(), l.end());
    EXPECT_EQ(expect, Read(file));
    ExpectValidList(file);
}

TEST_F(ByteEdits, CopyToFileCopiesBelowAPieceAndSharesFromOne)
{
    RFile* file = OpenBytes(QStringLiteral("c.bin"), RandomBytes(0x10000, 9));
    const std::vector<uint8_t> bytes = Read(file);
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    for (Rint64 count : {Rint64(0x3FFF), Rint64(0x4000), Rint64(0x9000)}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(count, file->CopyToFile(0x100, count, target.get(), 1));
        RBlock* first = target->GetFirstBlock();
        if (count < 0x4000) {
            EXPECT_EQ(1, target->GetBlockCount());
            EXPECT_TRUE(first->IsMemoryBlock());
            EXPECT_FALSE(first->IsInCache());
        } else {
            EXPECT_EQ(file->GetID(), first->sourceID);
            EXPECT_EQ(0x100, first->sourceOffset);
            EXPECT_TRUE(target->IsFileLinked(file->GetID()));
        }
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 0x100, bytes.begin() + 0x100 + count), Read(target.get()));
        ExpectValidList(target.get());
    }
    EXPECT_EQ(-1, file->CopyToFile(0x10000, 5, target.get(), 1));
    EXPECT_EQ(0, target->GetSize());
}

TEST_F(ByteEdits, RefusalsChangeNothingAndRecordNoUndo)
{
    const unsigned char data[2] = {1, 2};
    RFile* file = OpenBytes(QStringLiteral("r.bin"), RandomBytes(100, 10));
    file->SetReadOnly(1);
    EXPECT_EQ(-1, file->ChangeBytes(0, 2, data, -1, 1));
    EXPECT_EQ(-1, file->InsertBytes(0, 2, data, -1, 1));
    EXPECT_EQ(-1, file->DeleteBytes(0, 2, 1));
    EXPECT_EQ(QStringList(3, QStringLiteral("File is read only.")), Warnings());
    EXPECT_EQ(0, file->GetUndoStack()->GetUndoCount());

    fFiles.emplace_back(new KindFile(RFile::kDocument));
    auto* drive = static_cast<KindFile*>(fFiles.back().get());
    drive->Open(fDir.Write(QStringLiteral("drive.bin"), RandomBytes(100, 11)), 0);
    drive->SetSourceKind(RFile::kPhysicalDrive);
    EXPECT_EQ(-1, drive->InsertBytes(0, 2, data, -1, 1));
    EXPECT_EQ(-1, drive->DeleteBytes(0, 2, 1));
    EXPECT_EQ(2, drive->ChangeBytes(0, 2, data, -1, 1));
    EXPECT_EQ(QStringList({QStringLiteral("Cannot insert bytes into a drive. The drive size is fixed."),
                           QStringLiteral("Cannot delete bytes from a drive. The drive size is fixed.")}),
              Warnings());
    EXPECT_EQ(1, drive->GetUndoStack()->GetUndoCount());
    EXPECT_EQ(100, drive->GetSize());
}

TEST_F(ByteEdits, RunningSortLocksEdits)
{
    RFile* file = OpenBytes(QStringLiteral("s.bin"), RandomBytes(100, 12));
    EXPECT_FALSE(file->CheckReadOnly(0));
    file->LockEditsForOperation(0);
    int id = -1;
    EXPECT_TRUE(file->AreEditsLockedForOperation(&id));
    EXPECT_EQ(0, id);
    EXPECT_TRUE(file->CheckReadOnly(0));
    EXPECT_TRUE(file->CheckReadOnly(-1));
    EXPECT_EQ(QStringList({QStringLiteral("Could not edit file while operation sort is running.")}), Warnings());
    file->LockEditsForOperation(7);
    EXPECT_TRUE(file->CheckReadOnly(0));
    EXPECT_EQ(QStringList({QStringLiteral("Could not edit file while operation unknown is running.")}), Warnings());
    file->UnlockEditsForOperation(7);
    file->UnlockEditsForOperation(0);
    EXPECT_FALSE(file->AreEditsLockedForOperation(nullptr));
    EXPECT_FALSE(file->CheckReadOnly(0));
}

TEST_F(ByteEdits, UnwritableFileStaysReadOnly)
{
    gSuppressErrors = false;
    const QString path = fDir.Write(QStringLiteral("locked.bin"), RandomBytes(100, 13));
    fIO.denyWrite = QFile::encodeName(path);
    RFile* file = OpenFile(path);
    ASSERT_TRUE(file->IsReadOnly());
    BoxCloser closer;
    file->SetReadOnly(0);
    EXPECT_TRUE(file->IsReadOnly());
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Cannot switch to write mode for file '") + path +
                                             QStringLiteral("'. File may be marked as read only on disk")));
}

} // namespace

namespace {

// Cached reads that take turns between the front and the back of a file (a directory at the end and the records
// it points to) against a vector: each edit between them moves, splits or removes the blocks the last reads found.
TEST_F(ByteEdits, ReadsTakingTurnsBetweenTwoPlacesSeeEveryEditBetweenThem)
{
    const QByteArray bytes = RandomBytes(0x30000, 14);
    RFile* file = OpenBytes(QStringLiteral("turns.bin"), bytes);
    std::vector<uint8_t> model = ToVector(bytes);
    std::mt19937 random(15);
    const unsigned char data[64] = {0x5A, 0xA5, 0x33};
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const Rint64 size = Rint64(model.size());
        const Rint64 at = Rint64(random() % Ruint64(size));
        const Rint64 count = 1 + Rint64(random() % 40);
        switch (random() % 8) {
        case 0:
            ASSERT_EQ(count, file->InsertBytes(at, count, data, -1, 1));
            model.insert(model.begin() + at, data, data + count);
            break;
        case 1: {
            const Rint64 removed = std::min(count, size - at - 1);
            if (removed > 0) {
                ASSERT_EQ(removed, file->DeleteBytes(at, removed, 1));
                model.erase(model.begin() + at, model.begin() + at + removed);
            }
            break;
        }
        case 2: {
            const Rint64 changed = std::min(count, size - at);
            ASSERT_EQ(changed, file->ChangeBytes(at, changed, data, -1, 1));
            std::copy(data, data + changed, model.begin() + at);
            break;
        }
        default: // reads only
            break;
        }
        for (int turn = 0; turn < 6; ++turn) {
            const Rint64 length = Rint64(model.size());
            const Rint64 window = std::min<Rint64>(length, 0x800);
            const Rint64 offset = Rint64(random() % Ruint64(window));
            const Rint64 position = turn % 2 ? length - window + offset : offset;
            const Rint64 wanted = std::min<Rint64>(1 + Rint64(random() % 48), length - position);
            unsigned char got[48] = {};
            ASSERT_EQ(wanted, file->ReadBytes(position, wanted, got, 1));
            ASSERT_TRUE(std::equal(got, got + wanted, model.begin() + position)) << "at " << position;
            std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
            Rint64 begin = -1;
            RBlock* block = file->FindBlock(position, &begin);
            ASSERT_EQ(block->GetPosition(), begin);
            ASSERT_LE(begin, position);
            ASSERT_LT(position, begin + block->size);
        }
    }
    EXPECT_EQ(model, Read(file));
    ExpectValidList(file);
}

} // namespace
