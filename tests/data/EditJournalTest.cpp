#include "EditFixture.h"
#include "REditRecord.h"

#include <condition_variable>

namespace {

using EditJournal = EditFixture;

struct Entry
{
    uint32_t sequence;
    int type;
    Rint64 position, size;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Journal(RUndoStack* stack)
{
    std::vector<Entry> out;
    stack->LockEditStackForRead();
    for (REditRecord* r = stack->GetEditStackTail(); r; r = r->next)
        out.push_back({r->sequence, r->type, r->position, r->size});
    stack->UnlockEditStack();
    return out;
}

TEST_F(EditJournal, EditsAppendAndUndosRemoveOrInvert)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 1));
    RUndoStack* stack = file->GetUndoStack();
    const unsigned char bytes[4] = {1, 2, 3, 4};
    file->ChangeBytes(0, 4, bytes, -1, 1);
    file->InsertBytes(10, 2, bytes, -1, 1);
    file->DeleteBytes(20, 3, 1);
    EXPECT_EQ(std::vector<Entry>({{0, 3, 0, 4}, {1, 2, 10, 2}, {2, 1, 20, 3}}), Journal(stack));
    EXPECT_EQ(3, stack->GetEditRecordCount());

    file->Undo(); // the newest edit: its record goes
    EXPECT_EQ(std::vector<Entry>({{0, 3, 0, 4}, {1, 2, 10, 2}}), Journal(stack));
    file->Redo(); // appended again
    EXPECT_EQ(std::vector<Entry>({{0, 3, 0, 4}, {1, 2, 10, 2}, {2, 1, 20, 3}}), Journal(stack));

    file->ClearEditStack(); // saved
    EXPECT_EQ(0, stack->GetEditRecordCount());
    file->Undo(); // undoing the delete inserts: an inverse record
    file->Undo(); // undoing the insert deletes
    EXPECT_EQ(std::vector<Entry>({{2, 2, 20, 3}, {1, 1, 10, 2}}), Journal(stack));
    REditRecord* inserted = stack->GetEditStackTail();
    ASSERT_NE(nullptr, inserted->bytes);
    EXPECT_EQ(1, inserted->status); // the operation's last record
    file->Redo();                   // cancels the newest inverse record
    EXPECT_EQ(std::vector<Entry>({{2, 2, 20, 3}}), Journal(stack));
}

TEST_F(EditJournal, LargeRecordsKeepTheirBytesInASwappableFile)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x10000, 2));
    const QByteArray bytes = RandomBytes(0x5000, 3);
    file->ChangeBytes(0x100, 0x5000, reinterpret_cast<const unsigned char*>(bytes.constData()), -1, 1);
    REditRecord* record = file->GetUndoStack()->GetEditStackHead();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(nullptr, record->bytes);
    ASSERT_NE(nullptr, record->dataFile);
    EXPECT_EQ(RFile::kEditStore, record->dataFile->GetType());
    EXPECT_EQ(ToVector(bytes), Read(record->dataFile.get()));
    EXPECT_TRUE(record->dataFile->GetFirstBlock()->IsInCache());

    file->ChangeBytes(0x100, 0x3FFF, nullptr, 0x20, 1); // a fill stores its byte only
    record = file->GetUndoStack()->GetEditStackHead();
    EXPECT_EQ(nullptr, record->bytes);
    EXPECT_EQ(nullptr, record->dataFile);
    EXPECT_EQ(1, record->hasFill);
    EXPECT_EQ(0x20, record->byte);
}

TEST_F(EditJournal, UndoWaitingForTheRecoveryWriterSetsContention)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 4));
    RUndoStack* stack = file->GetUndoStack();
    const unsigned char byte = 5;
    for (int i = 0; i < 20; ++i)
        file->ChangeBytes(i, 1, &byte, -1, 1);

    std::mutex mutex;
    std::condition_variable cv;
    bool reading = false;
    int walked = 0;
    bool stoppedEarly = false;
    std::vector<uint32_t> seen;
    Worker writer([&] {
        stack->LockEditStackForRead();
        stack->contention = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            reading = true;
        }
        cv.notify_all();
        // A slow writer: one record at a time, stopping as soon as an undo waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (REditRecord* r = stack->GetEditStackTail(); r; r = r->next) {
            seen.push_back(r->sequence);
            ++walked;
            while (!stack->contention.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (stack->contention.load()) {
                stoppedEarly = true;
                break;
            }
        }
        stack->UnlockEditStack();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return reading; });
    }
    ASSERT_EQ(1, file->Undo());
    ASSERT_TRUE(writer.WaitBlocking(30000));
    EXPECT_TRUE(stoppedEarly);
    EXPECT_LT(walked, 20);
    EXPECT_EQ(std::vector<uint32_t>({0}), seen);
    EXPECT_EQ(19, stack->GetEditRecordCount());
}

} // namespace
