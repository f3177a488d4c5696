#include "RUtilText.h"
#include "RecoveryFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstring>
#include <mutex>

namespace {

// Records what the writer thread wrote, in order.
class AutoRecoveryTest : public RecoveryFixture
{
protected:
    void SetUp() override
    {
        RecoveryFixture::SetUp();
        fManager->SetInterval(1);
        fManager->GetThread()->fOnWritten = [this](RFile* file, int result) {
            std::lock_guard<std::mutex> lock(fMutex);
            fWritten.push_back({file, result});
        };
    }
    std::vector<std::pair<RFile*, int>> Written()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fWritten;
    }
    // Waits until the writer has nothing queued and has ended.
    bool WaitIdle()
    {
        QCoreApplication::sendPostedEvents(); // the queued triggers
        const bool idle = WaitFor([this] { return fManager->IsAutoRecoveryIdle(); });
        fManager->GetThread()->wait();
        return idle;
    }
    void Edit(RFile* file, Rint64 at, const char* bytes)
    {
        file->ChangeBytes(at, Rint64(std::strlen(bytes)), U(QByteArray(bytes)), -1, 1);
        fManager->TriggerAutoRecovery(file);
    }

    std::mutex fMutex;
    std::vector<std::pair<RFile*, int>> fWritten;
};

TEST_F(AutoRecoveryTest, IntervalZeroCreatesNothing)
{
    fManager->SetInterval(0);
    RFile* file = OpenBytes(QStringLiteral("z.bin"), RandomBytes(100, 1));
    Edit(file, 0, "abc");
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, file->GetRecoveryEntry());
    EXPECT_EQ(0, file->GetRecoveryState());
    EXPECT_EQ(0, fManager->GetThread()->GetQueueSize());
    EXPECT_EQ(0, fManager->GetNumEntries());
}

TEST_F(AutoRecoveryTest, BurstGivesOneWriteAndTheFileIsSaved)
{
    RFile* file = OpenBytes(QStringLiteral("b.bin"), RandomBytes(100, 2));
    for (int i = 0; i < 20; ++i) {
        Edit(file, i, "x");
        QCoreApplication::processEvents();
        EXPECT_EQ(RRecoveryManager::kStatePending, file->GetRecoveryState());
    }
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(1u, Written().size());
    EXPECT_EQ(0, Written()[0].second);
    EXPECT_EQ(RRecoveryManager::kStateSaved, file->GetRecoveryState());
    auto* entry = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry());
    EXPECT_TRUE(Contents(entry->fRecoveryFilename).endsWith("%EOF"));
    EXPECT_EQ(20, entry->fNumEdits);
}

TEST_F(AutoRecoveryTest, FilesAreWrittenNewestFirst)
{
    RFile* a = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 3));
    RFile* b = OpenBytes(QStringLiteral("b.bin"), RandomBytes(100, 4));
    RFile* c = OpenBytes(QStringLiteral("c.bin"), RandomBytes(100, 5));
    Edit(a, 0, "1");
    Edit(b, 0, "2");
    Edit(c, 0, "3");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(3u, Written().size());
    EXPECT_EQ(c, Written()[0].first);
    EXPECT_EQ(b, Written()[1].first);
    EXPECT_EQ(a, Written()[2].first);
}

TEST_F(AutoRecoveryTest, ManyEditsBeforeTheEventLoopRunsQueueOneTriggerAndKeepTheOrder)
{
    // A command that edits thousands of times must not queue an event per edit; the files still reach the
    // writer in the order of their first edit, and an edit after the trigger ran queues a new one.
    int queued = 0;
    QObject::connect(fManager.get(), &RRecoveryManager::triggerAutoRecovery, [&queued] { ++queued; });
    RFile* a = OpenBytes(QStringLiteral("a.bin"), RandomBytes(100, 3));
    RFile* b = OpenBytes(QStringLiteral("b.bin"), RandomBytes(100, 4));
    RFile* c = OpenBytes(QStringLiteral("c.bin"), RandomBytes(100, 5));
    for (int i = 0; i < 300; ++i)
        for (RFile* file : {a, b, a, c})
            Edit(file, i % 50, "x");
    EXPECT_EQ(queued, 1);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(3u, Written().size());
    EXPECT_EQ(c, Written()[0].first);
    EXPECT_EQ(b, Written()[1].first);
    EXPECT_EQ(a, Written()[2].first);
    for (RFile* file : {a, b, c})
        EXPECT_EQ(RRecoveryManager::kStateSaved, file->GetRecoveryState());

    Edit(b, 0, "y");
    EXPECT_EQ(queued, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(RRecoveryManager::kStatePending, b->GetRecoveryState());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(RRecoveryManager::kStateSaved, b->GetRecoveryState());
}

TEST_F(AutoRecoveryTest, PausedWriterWritesNothingUntilUnpaused)
{
    RFile* file = OpenBytes(QStringLiteral("p.bin"), RandomBytes(100, 6));
    fManager->PauseAutoRecovery();
    Edit(file, 0, "abc");
    // The timer starts the writer, which finds itself paused.
    ASSERT_TRUE(WaitFor([this] { return fManager->GetThread()->isRunning(); }));
    EXPECT_EQ(RRecoveryManager::kStatePending, file->GetRecoveryState());
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(fManager->GetThread()->IsQueued(file));
    fManager->UnpauseAutoRecovery();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(1u, Written().size());
    EXPECT_EQ(RRecoveryManager::kStateSaved, file->GetRecoveryState());
}

TEST_F(AutoRecoveryTest, JournalEmptiedByUndoLosesItsFile)
{
    RFile* file = OpenBytes(QStringLiteral("u.bin"), RandomBytes(100, 7));
    Edit(file, 0, "abc");
    ASSERT_TRUE(WaitIdle());
    auto* entry = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry());
    const QString written = entry->fRecoveryFilename;
    ASSERT_TRUE(QFile::exists(written));
    file->Undo();
    fManager->TriggerAutoRecovery(file);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(2u, Written().size());
    EXPECT_EQ(204, Written()[1].second);
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_EQ(RRecoveryManager::kStateNone, file->GetRecoveryState());
}

TEST_F(AutoRecoveryTest, SavingAQueuedFileDequeuesItAndDeletesItsFile)
{
    RFile* file = OpenBytes(QStringLiteral("s.bin"), RandomBytes(100, 8));
    Edit(file, 0, "abc");
    ASSERT_TRUE(WaitIdle());
    const QString written = static_cast<RRecoveryEntry*>(file->GetRecoveryEntry())->fRecoveryFilename;
    fManager->PauseAutoRecovery();
    Edit(file, 5, "def");
    QCoreApplication::processEvents();
    ASSERT_TRUE(fManager->GetThread()->IsQueued(file));
    fManager->RemoveRecovery(file); // what the main window does after a save
    EXPECT_FALSE(fManager->GetThread()->IsQueued(file));
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_EQ(0, file->GetRecoveryState());
    fManager->UnpauseAutoRecovery();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(1u, Written().size());
}

// An undo while the writer copies a large record stops the writer at its next piece; the undo completes and the
// next write finds an empty journal. The writer's reads wait at the I/O seam's gate until the undo has asked it to
// stop, so that the undo certainly comes during the copy.
TEST_F(AutoRecoveryTest, UndoDuringALargeWriteStopsTheWriter)
{
    const qint64 big = 4ll * 1024 * 1024; // many of the writer's 16 KiB pieces
    // A cache smaller than the file: the writer reads its bytes from disk, through the seam's gate.
    gCache->SetMemLimit(big);
    RFile* other = OpenBytes(QStringLiteral("big.src"), RandomBytes(big, 9));
    RFile* file = OpenBytes(QStringLiteral("l.bin"), RandomBytes(100, 10));
    ASSERT_EQ(big, file->InsertFromFile(10, big, other, 1));
    CloseFile(other);
    fManager->SetCacheSize(4 * big, 4 * big, 100, 100);
    RUndoStack* stack = file->GetUndoStack();
    fIO.gate.Arm([stack] { return stack->contention.load() != 0; });
    fManager->TriggerAutoRecovery(file);
    ASSERT_TRUE(WaitFor([&] { return fIO.gate.Reached() || !Written().empty(); }));
    ASSERT_TRUE(Written().empty()) << "the write ended without reading";
    EXPECT_EQ(1, file->Undo());
    EXPECT_EQ(100, file->GetSize());
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(Written().empty());
    EXPECT_EQ(-90, Written().front().second) << "the write was not stopped";
    fManager->TriggerAutoRecovery(file);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(204, Written().back().second);
    EXPECT_EQ(RRecoveryManager::kStateNone, file->GetRecoveryState());
    EXPECT_TRUE(QDir(fManager->GetRecoveryDir()).entryList({QStringLiteral("*.recovery")}).isEmpty());
}

} // namespace
