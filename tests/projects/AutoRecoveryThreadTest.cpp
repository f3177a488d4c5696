// The writer thread against the main thread: cancelling, destroying the manager and reading entries and cache
// counters while a write runs. Run under ThreadSanitizer as well, where the races these cases provoke are reported.
// The writer's reads wait at the I/O seam's gate, so that a write is still running when the test acts on it.

#include "RProgress.h"
#include "RecoveryFixture.h"

#include <QDir>
#include <cstring>
#include <mutex>

namespace {

// Many of the writer's 16 KiB pieces: a cancel is seen after the piece it came during.
constexpr qint64 kBig = 4ll * 1024 * 1024;

class AutoRecoveryThreadTest : public RecoveryFixture
{
protected:
    void SetUp() override
    {
        RecoveryFixture::SetUp();
        // A cache smaller than the big file: the writer reads its bytes from disk, through the seam's gate.
        gCache->SetMemLimit(kBig);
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
    // A file whose journal holds one insert of kBig bytes from another file, which the writer reads as it copies.
    RFile* BigEdit(const QString& name, unsigned seed)
    {
        RFile* other = OpenBytes(name + QStringLiteral(".src"), RandomBytes(kBig, seed));
        RFile* file = OpenBytes(name, RandomBytes(100, seed + 1));
        EXPECT_EQ(kBig, file->InsertFromFile(10, kBig, other, 1));
        CloseFile(other);
        return file;
    }
    // Queues the files in this order and waits until the first write, which is of the last, is held at its first
    // read; the gate opens when the test opens it or once opensWhen holds.
    bool QueueAndHoldTheWrite(std::initializer_list<RFile*> files, std::function<bool()> opensWhen = nullptr)
    {
        fIO.gate.Arm(std::move(opensWhen));
        for (RFile* file : files)
            fManager->TriggerAutoRecovery(file);
        return WaitFor([this] { return fIO.gate.Reached() || !Written().empty(); }) && Written().empty();
    }
    // The writer's cancel mark, which a cancel of the file being written and the manager's end set.
    std::function<bool()> CancelMarked()
    {
        RProgress* progress = fManager->GetThread()->GetProgress();
        return [progress] { return progress->cancelState.load() == 1; };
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
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fWritten.clear();
        }
        RFile* small = OpenBytes(QStringLiteral("small.bin"), RandomBytes(100, 1));
        small->ChangeBytes(0, 3, U(QByteArray("abc")), -1, 1);
        RFile* big = BigEdit(QStringLiteral("big.bin"), 2);
        // The writer takes the newest first: the big file, while the small one stands first in the queue. Its
        // write goes on once the cancel has marked it; the cancel of the queued file waits for no write, and the
        // test lets the big one go after it.
        ASSERT_TRUE(QueueAndHoldTheWrite({small, big}, c.cancelWritten ? CancelMarked() : nullptr));
        fManager->CancelAutoRecovery(c.cancelWritten ? big : small);
        EXPECT_FALSE(fManager->GetThread()->IsQueued(c.cancelWritten ? big : small));
        fIO.gate.Open();
        ASSERT_TRUE(WaitIdle());
        if (c.cancelWritten) {
            EXPECT_EQ(std::vector<int>{-90}, Results(big));
            EXPECT_EQ(std::vector<int>{0}, Results(small));
        } else {
            EXPECT_EQ(std::vector<int>{0}, Results(big));
            EXPECT_TRUE(Results(small).empty());
            const auto* entry = static_cast<RRecoveryEntry*>(big->GetRecoveryEntry());
            ASSERT_NE(nullptr, entry);
            EXPECT_GT(entry->fRecoverySize, kBig);
        }
        fManager->RemoveRecovery(small);
        fManager->RemoveRecovery(big);
        CloseFile(small);
        CloseFile(big);
        EXPECT_TRUE(RecoveryFiles().isEmpty());
    }
}

// Destroying the manager while the writer copies a large record waits for the writer, which stops at its next
// piece and leaves a recovery file that ends properly.
TEST_F(AutoRecoveryThreadTest, DestroyingTheManagerDuringAWriteWaitsForIt)
{
    RFile* big = BigEdit(QStringLiteral("big.bin"), 3);
    ASSERT_TRUE(QueueAndHoldTheWrite({big}, CancelMarked()));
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
