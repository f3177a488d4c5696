// The writer thread against the main thread: cancelling, destroying the manager and reading entries and cache
// counters while a write runs. Run under ThreadSanitizer as well, where the races these cases provoke are reported.

#include "RecoveryFixture.h"

#include <QDir>
#include <cstring>
#include <mutex>

namespace {

constexpr qint64 kBig = 100ll * 1024 * 1024;

class AutoRecoveryThreadTest : public RecoveryFixture
{
protected:
    void SetUp() override
    {
        RecoveryFixture::SetUp();
        fManager->SetInterval(1);
        fManager->SetCacheSize(4 * kBig, 4 * kBig, 100, 100);
        WatchWrites();
    }
    void WatchWrites()
    {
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
    // The results of the writes of this file, in order.
    std::vector<int> Results(RFile* file)
    {
        std::vector<int> results;
        for (const auto& [written, result] : Written())
            if (written == file)
                results.push_back(result);
        return results;
    }
    bool WaitIdle()
    {
        QCoreApplication::sendPostedEvents();
        const bool idle = WaitFor([this] { return fManager->IsAutoRecoveryIdle(); });
        fManager->GetThread()->wait();
        return idle;
    }
    QStringList RecoveryFiles() const
    {
        return QDir(fManager->GetRecoveryDir()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
    }
    // A file whose journal holds one insert of 100 MiB, which the writer copies in 16 KiB pieces.
    RFile* BigEdit(const QString& name, unsigned seed)
    {
        const QString source = fDir.Path(name + QStringLiteral(".src"));
        {
            QFile out(source);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            const QByteArray chunk = RandomBytes(1024 * 1024, seed);
            for (int i = 0; i < 100; ++i)
                out.write(chunk);
        }
        RFile* other = OpenFile(source);
        RFile* file = OpenBytes(name, RandomBytes(100, seed + 1));
        EXPECT_EQ(kBig, file->InsertFromFile(10, kBig, other, 1));
        CloseFile(other);
        return file;
    }
    // Queues the files in this order and waits until the writer has begun the first write, which is of the last.
    bool QueueAndWaitForTheWrite(std::initializer_list<RFile*> files)
    {
        for (RFile* file : files)
            fManager->TriggerAutoRecovery(file);
        return WaitFor([this] { return !RecoveryFiles().isEmpty() || !Written().empty(); }) && Written().empty();
    }

    std::mutex fMutex;
    std::vector<std::pair<RFile*, int>> fWritten;
};

// A cancel stops the write of its own file wherever that file stands in the queue, and only that write.
TEST_F(AutoRecoveryThreadTest, CancelStopsOnlyTheWriteOfItsFile)
{
    struct Case
    {
        const char* what;
        bool cancelWritten; // the file being written, else the other queued file
    };
    for (const Case& c : {Case{"the file being written, not first in the queue", true},
                          Case{"a queued file while another is written", false}}) {
        SCOPED_TRACE(c.what);
        // On a loaded machine the big write may end before the cancel arrives; such a round proves nothing and
        // is run again. A cancel that never works loses every round.
        bool cancelledInTime = false;
        for (int round = 0; round < 5 && !cancelledInTime; ++round) {
            {
                std::lock_guard<std::mutex> lock(fMutex);
                fWritten.clear();
            }
            RFile* small = OpenBytes(QStringLiteral("small.bin"), RandomBytes(100, 1));
            small->ChangeBytes(0, 3, U(QByteArray("abc")), -1, 1);
            RFile* big = BigEdit(QStringLiteral("big.bin"), 2);
            // The writer takes the newest first: the big file, while the small one stands first in the queue.
            ASSERT_TRUE(QueueAndWaitForTheWrite({small, big}));
            fManager->CancelAutoRecovery(c.cancelWritten ? big : small);
            EXPECT_FALSE(fManager->GetThread()->IsQueued(c.cancelWritten ? big : small));
            ASSERT_TRUE(WaitIdle());
            cancelledInTime = c.cancelWritten ? Results(big) != std::vector<int>{0} : Results(small).empty();
            if (cancelledInTime) {
                if (c.cancelWritten) {
                    EXPECT_EQ(std::vector<int>{-90}, Results(big));
                    EXPECT_EQ(std::vector<int>{0}, Results(small));
                } else {
                    EXPECT_EQ(std::vector<int>{0}, Results(big));
                    const auto* entry = static_cast<RRecoveryEntry*>(big->GetRecoveryEntry());
                    ASSERT_NE(nullptr, entry);
                    EXPECT_GT(entry->fRecoverySize, kBig);
                }
            }
            fManager->RemoveRecovery(small);
            fManager->RemoveRecovery(big);
            CloseFile(small);
            CloseFile(big);
            EXPECT_TRUE(RecoveryFiles().isEmpty());
        }
        EXPECT_TRUE(cancelledInTime) << "the cancel never stopped the write it was meant for";
    }
}

// Destroying the manager while the writer copies a large record waits for the writer, which stops at its next
// piece and leaves a recovery file that ends properly.
TEST_F(AutoRecoveryThreadTest, DestroyingTheManagerDuringAWriteWaitsForIt)
{
    RFile* big = BigEdit(QStringLiteral("big.bin"), 3);
    ASSERT_TRUE(QueueAndWaitForTheWrite({big}));
    const QString dir = fManager->GetRecoveryDir();
    fManager.reset();
    EXPECT_EQ(nullptr, big->GetRecoveryEntry());
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.recovery")}, QDir::Files);
    ASSERT_EQ(1, files.size());
    const QByteArray bytes = Contents(dir + files.front());
    EXPECT_TRUE(bytes.startsWith("%ZRC"));
    EXPECT_TRUE(bytes.endsWith("%EOF"));
    // Stopped inside the record: the file holds its header alone.
    EXPECT_LT(bytes.size(), 1024);
    // The next manager lists it and replays nothing from it but succeeds.
    fManager = std::make_unique<RRecoveryManager>();
    fManager->ReadDirectory(dir);
    EXPECT_EQ(1, fManager->GetNumEntries());
}

// While the writer writes and prunes, the main thread reads entries, lookups, counters and the tool tip as the
// window does; at the end the counters agree with the entries.
TEST_F(AutoRecoveryThreadTest, ReadingWhileTheWriterPrunesKeepsTheCountersTrue)
{
    std::vector<RFile*> files;
    for (int i = 0; i < 12; ++i) {
        RFile* file = OpenBytes(QStringLiteral("f%1.bin").arg(i), RandomBytes(4096, 10 + i));
        for (int k = 0; k < 50; ++k)
            file->ChangeBytes(k * 64, 32, U(RandomBytes(32, 100 + k)), -1, 1);
        files.push_back(file);
    }
    // Room for a few files only: every write prunes the oldest.
    fManager->SetCacheSize(4 * kBig, 3 * 4096, 100, 5);
    for (RFile* file : files)
        fManager->TriggerAutoRecovery(file);
    QCoreApplication::sendPostedEvents();
    int reads = 0;
    do {
        for (int i = 0; i < fManager->GetNumEntries(); ++i) {
            if (RRecoveryEntry* entry = fManager->GetEntry(i)) {
                EXPECT_EQ(entry, fManager->FindEntry(entry->fFilename));
            }
        }
        EXPECT_GE(fManager->GetAutoUsed(), 0);
        EXPECT_GE(fManager->GetAutoCount(), 0);
        EXPECT_FALSE(fManager->GetStatusBarToolTip(files[size_t(reads) % files.size()]).isEmpty());
        ++reads;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    } while (!fManager->IsAutoRecoveryIdle());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(files.size(), Written().size());
    Rint64 used = 0;
    int count = 0;
    for (int i = 0; i < fManager->GetNumEntries(); ++i) {
        const RRecoveryEntry* entry = fManager->GetEntry(i);
        if (entry->fKind == RRecoveryManager::kKindAuto && entry->fRecoverySize > 0) {
            used += entry->fRecoverySize;
            ++count;
        }
    }
    EXPECT_EQ(used, fManager->GetAutoUsed());
    EXPECT_EQ(count, fManager->GetAutoCount());
    EXPECT_EQ(count, RecoveryFiles().size());
    EXPECT_LE(count, 5);
}

} // namespace
