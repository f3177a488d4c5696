// The find thread: each request kind reaches its engine call, a new request cancels a running one, cancelling with
// wait while the worker needs the main thread, closing a document during a search, and many start-cancel cycles.

#include "DocumentFixture.h"
#include "FormEdit.h"
#include "RFile.h"
#include "RFindEngine.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RMainThreadCall.h"
#include "RProgress.h"
#include "RThreadFind.h"
#include "ReadGate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The worker's reads wait at the gate while that is armed, so that a search is still running when the test acts.
class GatedIO : public CountingIO
{
public:
    ReadGate gate;
    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        gate.Pass();
        return CountingIO::PRead(fd, buffer, count, offset);
    }
};

// Opens a gate armed with it once the thread's request has been cancelled.
std::function<bool()> CancelMarked(RThreadFind* thread)
{
    RProgress* progress = thread->GetProgress();
    return [progress] { return progress->cancelState.load() == 1; };
}

class FindThread : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_SetFileIO(&fIO);
        R_InstallFindEngine();
        fOptions.fMatchCase = 1;
        // Emitted on the worker once its run is over: the release here and the acquire in Finish order the run's
        // writes before the test's reads as ThreadSanitizer can see (QThread::wait orders them in uninstrumented
        // library code).
        QObject::connect(
            fThread.get(), &QThread::finished, &fEndContext, [this] { fEnded.fetch_add(1, std::memory_order_release); },
            Qt::DirectConnection);
    }
    void TearDown() override
    {
        fThread.reset();
        R_SetDocumentFindThreadMaker(nullptr);
        DocumentFixture::TearDown();
    }

    // Until the thread has finished, keeping the worker's main-thread calls going.
    void Finish(RThreadFind* thread)
    {
        while (!thread->wait(5))
            RMainThreadCall::RunPending();
        fEnded.load(std::memory_order_acquire);
        QCoreApplication::processEvents();
    }

    // Until the worker waits at the gate; false after a minute, which only a run that never reads reaches.
    bool HeldAtTheGate() const
    {
        QDeadlineTimer deadline(60000);
        while (!fIO.gate.Reached()) {
            if (deadline.hasExpired())
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    int StartFind(TFormEdit* document, int op, Rint64 position, Rint64 size, const QString& value, int incremental = 0,
                  int counting = 0, RFind* mirror = nullptr)
    {
        return fThread->StartFind(op, 1, position, size, incremental, mirror, document, fOptions, value, nullptr, 0,
                                  RFind::kTypeText, 0, 1, 0, 0, counting);
    }
    int StartReplace(TFormEdit* document, int op, Rint64 position, Rint64 size, const QString& value,
                     const QString& replacement, RFind* mirror = nullptr)
    {
        return fThread->StartReplace(op, 1, position, size, mirror, document, fOptions, value, nullptr, 0,
                                     RFind::kTypeText, replacement, nullptr, 0, RFind::kTypeText, 0, 1, 0, 0);
    }

    GatedIO fIO;
    RFindOptions fOptions{1};
    std::unique_ptr<RThreadFind> fThread = std::make_unique<RThreadFind>();
    QObject fEndContext;
    std::atomic<int> fEnded{0};
};

QByteArray Contents(RFile* file)
{
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

struct Finished
{
    int op, result;
    Rint64 start, size;
    QString text;
    Rint64 readError;
};

// The end signals of a thread, recorded on the worker as they come. Its lock orders them for the reader as
// ThreadSanitizer can see (the thread's own handover happens in uninstrumented library code).
class FinishedRecorder
{
public:
    explicit FinishedRecorder(RThreadFind* thread)
    {
        QObject::connect(
            thread, &RThreadFind::onFindFinished, &fContext,
            [this](TFormEdit*, int op, int result, int, int, const QString& text, Rint64 start, Rint64 size,
                   Rint64 readError) {
                std::lock_guard<std::mutex> lock(fLock);
                fRecords.push_back({op, result, start, size, text, readError});
            },
            Qt::DirectConnection);
    }

    int count() const
    {
        std::lock_guard<std::mutex> lock(fLock);
        return int(fRecords.size());
    }

    Finished back() const
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fRecords.back();
    }

private:
    QObject fContext;
    mutable std::mutex fLock;
    std::vector<Finished> fRecords;
};

Finished LastFinished(const FinishedRecorder& recorder)
{
    return recorder.back();
}

TEST_F(FindThread, EachRequestKindReachesItsEngineCall)
{
    FinishedRecorder finished(fThread.get());

    TFormEdit* document = OpenDocument("abcMARKdefMARKghi");
    StartFind(document, RThreadFind::kFindAll, 0, 0, QStringLiteral("MARK"));
    fThread->start();
    Finish(fThread.get());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(LastFinished(finished).op, RThreadFind::kFindAll);
    EXPECT_EQ(LastFinished(finished).result, 0);
    ASSERT_NE(document->GetFindRanges(), nullptr);
    EXPECT_EQ(document->GetFindRanges()->GetTotalFindResults(), 2);

    StartFind(document, RThreadFind::kFindNext, 4, 0, QStringLiteral("MARK"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(LastFinished(finished).result, 0);
    EXPECT_EQ(LastFinished(finished).start, 10);
    EXPECT_EQ(LastFinished(finished).size, 4);
    EXPECT_EQ(finished.back().text, QStringLiteral("MARK"));
    EXPECT_EQ(finished.back().readError, -1);

    StartReplace(document, RThreadFind::kReplaceNext, 3, 4, QStringLiteral("MARK"), QStringLiteral("Zq"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(LastFinished(finished).result, RFind::kReplacedFoundNext);
    EXPECT_EQ(Contents(document->GetFile()), QByteArray("abcZqdefMARKghi"));

    StartReplace(document, RThreadFind::kReplaceAll, 0, 0, QStringLiteral("MARK"), QStringLiteral("Q"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(LastFinished(finished).result, 1);
    EXPECT_EQ(Contents(document->GetFile()), QByteArray("abcZqdefQghi"));
    EXPECT_EQ(document->GetFindRanges()->GetTotalFindResults(), 1);

    // Replace All without recording the replacements leaves no hit behind.
    document->ClearFindRanges();
    fOptions.fShowAllReplacements = 0;
    StartReplace(document, RThreadFind::kReplaceAll, 0, 0, QStringLiteral("Zq"), QStringLiteral("Y"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(LastFinished(finished).result, 1);
    EXPECT_EQ(document->GetFindRanges(), nullptr);

    // Find in files runs over its own list.
    const QString folder = fDir.Path(QStringLiteral("tree"));
    QDir().mkpath(folder);
    fDir.Write(QStringLiteral("tree/one.txt"), "MARK");
    RFindRanges results;
    StartFind(nullptr, RThreadFind::kFindInFiles, 0, 0, QStringLiteral("MARK"));
    fThread->StartFindInFiles(&results, folder, QStringLiteral("*"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(LastFinished(finished).op, RThreadFind::kFindInFiles);
    EXPECT_EQ(LastFinished(finished).result, 0);
    EXPECT_EQ(results.GetNumRecords(), 1);

    StartFind(document, 42, 0, 0, QStringLiteral("MARK"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(LastFinished(finished).result, 0);
}

TEST_F(FindThread, ACountingFindAllFillsTheCountingList)
{
    TFormEdit* document = OpenDocument("MARK MARK MARK");
    StartFind(document, RThreadFind::kFindAll, 0, 0, QStringLiteral("MARK"), 0, 1);
    fThread->start();
    Finish(fThread.get());
    ASSERT_NE(document->GetFindCountRanges(), nullptr);
    EXPECT_EQ(document->GetFindCountRanges()->fCountOnly, 1);
    EXPECT_EQ(document->GetFindCountRanges()->fCountCurrent, 3);
    EXPECT_EQ(fThread->GetCounting(), 1);
}

TEST_F(FindThread, PreparingSetsTheStatusBarFlagAndTheMirror)
{
    TFormEdit* document = OpenDocument("abcMARK");
    RFind mirror;
    StartFind(document, RThreadFind::kFindNext, 0, 0, QStringLiteral("MARK"), 1, 0, &mirror);
    EXPECT_EQ(fThread->GetProgress()->statusBar.load(), 0);
    EXPECT_EQ(fThread->GetIncremental(), 1);
    EXPECT_EQ(mirror.IsFindExecuted(), 1);
    EXPECT_EQ(mirror.GetLastFindText(), QStringLiteral("MARK"));
    EXPECT_EQ(mirror.GetLastFindType(), RFind::kTypeText);
    EXPECT_EQ(mirror.IsReplaceExecuted(), 0);
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(fThread->GetIncremental(), 0);

    StartReplace(document, RThreadFind::kReplaceNext, 0, 0, QStringLiteral("MARK"), QStringLiteral("Q"), &mirror);
    EXPECT_EQ(fThread->GetProgress()->statusBar.load(), 1);
    EXPECT_EQ(fThread->GetIncremental(), 0);
    EXPECT_EQ(mirror.IsReplaceExecuted(), 1);
    EXPECT_EQ(mirror.GetLastReplaceText(), QStringLiteral("Q"));
    EXPECT_EQ(fThread->GetReplaceLastValue(), QStringLiteral("Q"));
    fThread->start();
    Finish(fThread.get());

    // A request prepared and never started is dropped by the next one instead of waiting for ever.
    StartFind(document, RThreadFind::kFindNext, 0, 0, QStringLiteral("MARK"));
    StartFind(document, RThreadFind::kFindNext, 0, 0, QStringLiteral("abc"));
    fThread->start();
    Finish(fThread.get());
    EXPECT_EQ(fThread->GetFindLastValue(), QStringLiteral("abc"));
}

TEST_F(FindThread, ANewRequestCancelsARunningFindAllWhichStillReports)
{
    TFormEdit* document = OpenDocument(QByteArray(16 << 20, 'a'));
    FinishedRecorder finished(fThread.get());
    StartFind(document, RThreadFind::kFindAll, 0, 0, QStringLiteral("MARK"));
    fIO.gate.Arm(CancelMarked(fThread.get()));
    fThread->start();
    ASSERT_TRUE(HeldAtTheGate());
    StartFind(document, RThreadFind::kFindNext, 0, 0, QStringLiteral("a"));
    // Cancelled without the message, and set back for the next one.
    EXPECT_EQ(fThread->GetProgress()->showCancelledMessage.load(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(LastFinished(finished).op, RThreadFind::kFindAll);
    EXPECT_EQ(LastFinished(finished).result, RFind::kCancelled);
    fThread->start();
    Finish(fThread.get());
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(LastFinished(finished).op, RThreadFind::kFindNext);
    EXPECT_EQ(LastFinished(finished).result, 0);
}

TEST_F(FindThread, CancellingWithWaitReturnsOnceTheRunHasEnded)
{
    TFormEdit* document = OpenDocument(QByteArray(8 << 20, 'a'));
    FinishedRecorder finished(fThread.get());
    StartFind(document, RThreadFind::kFindAll, 0, 0, QStringLiteral("MARK"));
    fIO.gate.Arm(CancelMarked(fThread.get()));
    fThread->start();
    ASSERT_TRUE(HeldAtTheGate());
    fThread->CancelFind(1, 1, 0);
    // The run is over (its lock is free) and, asked not to, it sent no end signal.
    EXPECT_EQ(finished.count(), 0);
    Finish(fThread.get());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(FindThread, CancellingAReplaceAllThatWaitsForTheMainThreadEnds)
{
    // Every byte is a hit, and each replacement waits on the worker until the main thread has kept the document's
    // ranges. Case: with the replacements' list filled as they go, or without.
    for (const int showAll : {0, 1}) {
        SCOPED_TRACE(showAll);
        const int hits = 2000;
        const QByteArray original(hits, 'a');
        TFormEdit* document = OpenDocument(original);
        RFile* file = document->GetFile();
        FinishedRecorder finished(fThread.get());
        fOptions.fShowAllReplacements = showAll;
        StartReplace(document, RThreadFind::kReplaceAll, 0, 0, QStringLiteral("a"), QStringLiteral("bb"));
        fThread->start();
        // The main thread runs nothing here, so the first call the worker hands over keeps it waiting.
        while (RMainThreadCall::Pending() == 0 && !fThread->isFinished())
            std::this_thread::yield();
        ASSERT_FALSE(fThread->isFinished());
        fThread->CancelFind(1, 0, 1);

        // Returned once the run had ended, after few replacements, each one whole.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(LastFinished(finished).op, RThreadFind::kReplaceAll);
        const int replaced = LastFinished(finished).result;
        EXPECT_GT(replaced, 0);
        EXPECT_LT(replaced, hits);
        Finish(fThread.get());
        EXPECT_EQ(Contents(file), QByteArray(2 * replaced, 'b') + QByteArray(hits - replaced, 'a'));
        EXPECT_TRUE(file->IsModified());
        if (showAll) {
            RFindRanges* ranges = document->CreateFindRanges();
            RFindRecord* record = ranges->GetRecord(ranges->GetCurrentRecord());
            ASSERT_NE(record, nullptr);
            RRangeList::Locker lock(record->fHits);
            EXPECT_EQ(record->fHits.GetCount(), replaced);
        }

        // The replacements made are one undo step.
        EXPECT_EQ(file->Undo(), 1);
        EXPECT_EQ(Contents(file), original);
        Close(document);
    }
}

TEST_F(FindThread, ClosingADocumentCancelsItsSearchSilently)
{
    TFormEdit* document = OpenDocument(QByteArray(16 << 20, 'a'));
    auto* thread = dynamic_cast<RThreadFind*>(document->CreateThreadFind());
    ASSERT_NE(thread, nullptr);
    FinishedRecorder finished(thread);
    QSignalSpy destroyed(thread, &QObject::destroyed);
    thread->StartFind(RThreadFind::kFindAll, 1, 0, 0, 0, nullptr, document, fOptions, QStringLiteral("MARK"), nullptr,
                      0, RFind::kTypeText, 0, 1, 0, 0, 0);
    fIO.gate.Arm(CancelMarked(thread));
    thread->start();
    ASSERT_TRUE(HeldAtTheGate());
    Close(document);
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(FindThread, ManyStartAndCancelCycles)
{
    TFormEdit* document = OpenDocument(QByteArray(300000, 'a') + "MARK");
    FinishedRecorder finished(fThread.get());
    for (int i = 0; i < 1000; ++i) {
        StartFind(document, i % 2 ? RThreadFind::kFindNext : RThreadFind::kFindAll, 0, 0, QStringLiteral("MARK"));
        fThread->start();
        fThread->CancelFind(1, 0, 1);
    }
    Finish(fThread.get());
    EXPECT_EQ(finished.count(), 1000);
}

// Short runs often end while a cancel is still looking whether their request was ever started; the lock must then
// stay single, so that every later cancel with wait returns only after that run's end signal.
TEST_F(FindThread, CancellingWithWaitFollowsTheEndSignalOfShortRuns)
{
    TFormEdit* document = OpenDocument("MARK");
    FinishedRecorder finished(fThread.get());
    for (int i = 0; i < 2000; ++i) {
        StartFind(document, i % 2 ? RThreadFind::kFindNext : RThreadFind::kFindAll, 0, 0, QStringLiteral("MARK"));
        fThread->start();
        fThread->CancelFind(0, 0, 1);
        fThread->CancelFind(1, 0, 1);
        ASSERT_EQ(finished.count(), i + 1) << "cycle " << i;
    }
    Finish(fThread.get());
}

} // namespace
