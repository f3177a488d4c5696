#include "FormEdit.h"
#include "RDocumentResultFactory.h"
#include "RHistogram.h"
#include "RMainThreadCall.h"
#include "RSort.h"
#include "RThreadWorker.h"
#include "SortDocumentFixture.h"
#include "TurnEvents.h"

#include <QElapsedTimer>
#include <QThread>
#include <condition_variable>
#include <mutex>

// The sort on its worker thread: the document's worker list, the end report queued to the main thread, edits
// refused while it runs, and closing the document in the middle of a merge.

namespace {

class WorkerFactory : public RDocumentResultFactory
{
public:
    RHistogram* NewHistogram() override { return nullptr; }
    RChecksumPass* NewChecksum() override { return nullptr; }
    RCompareRanges* NewCompare() override { return nullptr; }
    RDocumentWorker* NewWorker(TFormEdit* document) override { return new RThreadWorker(document); }
};

// Holds the worker in its merge until the test lets it go or its run is cancelled.
struct MergeGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool open = false;
};

MergeGate* sGate = nullptr;

void WaitAtGate()
{
    MergeGate* gate = sGate;
    if (!gate)
        return;
    RProgress* progress = RProgress::FindProgress();
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->reached = true;
    gate->changed.notify_all();
    while (!gate->open && !(progress && progress->cancelState.load()))
        gate->changed.wait_for(lock, std::chrono::milliseconds(5));
}

class SortWorker : public SortDocumentFixture
{
protected:
    void SetUp() override
    {
        SortDocumentFixture::SetUp();
        fSavedFactory = R_GetDocumentResultFactory();
        R_SetDocumentResultFactory(&fFactory);
        RThreadWorker::SetFinishedReceiver(&fReceiver, [](QObject*, int kind, int result) {
            sFinished.push_back({kind, result});
        });
        sFinished.clear();
    }
    void TearDown() override
    {
        RSort::SetMergeStepHook(nullptr);
        sGate = nullptr;
        RThreadWorker::SetFinishedReceiver(nullptr, nullptr);
        R_SetDocumentResultFactory(fSavedFactory);
        SortDocumentFixture::TearDown();
    }

    // Turns the main thread's events and calls until the document runs no sort, at most a minute.
    static bool WaitForSortEnd(TFormEdit* document)
    {
        QElapsedTimer timer;
        timer.start();
        while (document->IsSortRunning() && timer.elapsed() < 60000) {
            RMainThreadCall::RunPending();
            TurnEvents();
        }
        // The thread's end and the queued report.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return !document->IsSortRunning();
    }

    // Waits, serving the main thread's calls, until the worker stands at the gate.
    static bool WaitForGate(MergeGate& gate)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(gate.mutex);
                if (gate.reached)
                    return true;
            }
            if (timer.elapsed() > 60000)
                return false;
            RMainThreadCall::RunPending();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    static QByteArray ShuffledLines(int n)
    {
        QByteArray bytes;
        for (int i = 0; i < n; ++i)
            bytes += QByteArray::number((i * 7919) % n) + '\n';
        return bytes;
    }

    static inline std::vector<std::pair<int, int>> sFinished;
    WorkerFactory fFactory;
    RDocumentResultFactory* fSavedFactory = nullptr;
    QObject fReceiver;
};

TEST_F(SortWorker, SortsOnItsThreadAndLeavesTheList)
{
    TFormEdit* document = OpenText(QByteArray("b\na\nB\nA\n"));
    TSortOptions options;
    options.fSortRange = 0;
    ASSERT_EQ(document->SortStart(options), 0);
    EXPECT_EQ(Status("message").front(), "Sorting... (click Cancel to stop)");
    ASSERT_TRUE(WaitForSortEnd(document));
    EXPECT_EQ(Bytes(document->GetFile()), QByteArray("A\nB\na\nb\n"));
    EXPECT_EQ(Status("message").back(), "Sorted 4 lines.");
    EXPECT_EQ(document->GetWorkerThreadCount(), 0);
    ASSERT_EQ(sFinished.size(), 1u);
    EXPECT_EQ(sFinished[0], std::make_pair(0, 0));
    // One step back.
    EXPECT_EQ(document->GetFile()->Undo(), 1);
    EXPECT_EQ(Bytes(document->GetFile()), QByteArray("b\na\nB\nA\n"));
}

TEST_F(SortWorker, EditsAndUndoRefusedWhileRunning)
{
    const QByteArray input = ShuffledLines(500);
    TFormEdit* document = OpenText(input);
    RFile* file = document->GetFile();
    // Something to undo from before the sort.
    ASSERT_EQ(file->ChangeBytes(0, 1, reinterpret_cast<const unsigned char*>("9"), -1, 1), 1);
    MergeGate gate;
    sGate = &gate;
    RSort::SetMergeStepHook(&WaitAtGate);
    TSortOptions options;
    options.fSortRange = 0;
    ASSERT_EQ(document->SortStart(options), 0);
    ASSERT_TRUE(WaitForGate(gate));
    EXPECT_TRUE(document->IsSortRunning());
    EXPECT_EQ(document->FindWorkerThread(RDocumentWorker::kKindSort), document->GetWorkerThread(0));
    EXPECT_LT(file->ChangeBytes(0, 1, reinterpret_cast<const unsigned char*>("x"), -1, 1), 1);
    EXPECT_EQ(file->Undo(), 0);
    EXPECT_TRUE(file->CheckReadOnly(0));
    const std::vector<std::string> warnings = Status("warning");
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "Could not edit file while operation sort is running.");
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.open = true;
        gate.changed.notify_all();
    }
    ASSERT_TRUE(WaitForSortEnd(document));
    EXPECT_FALSE(document->IsSortRunning());
    EXPECT_EQ(file->ChangeBytes(0, 1, reinterpret_cast<const unsigned char*>("x"), -1, 1), 1);
}

// The main thread answers the sort's first question (what to sort) and goes straight on to the user's next key:
// by then the file is the sort's, or the key would go into bytes the sort replaces.
TEST_F(SortWorker, EditRightAfterTheSortReadItsRangeIsRefused)
{
    const QByteArray input = ShuffledLines(500);
    TFormEdit* document = OpenText(input);
    RFile* file = document->GetFile();
    MergeGate gate;
    sGate = &gate;
    RSort::SetMergeStepHook(&WaitAtGate);
    TSortOptions options;
    options.fSortRange = 0;
    ASSERT_EQ(document->SortStart(options), 0);
    QElapsedTimer timer;
    timer.start();
    while (RMainThreadCall::RunPending() == 0 && timer.elapsed() < 60000)
        QThread::yieldCurrentThread();
    EXPECT_LT(file->ChangeBytes(0, 1, reinterpret_cast<const unsigned char*>("x"), -1, 1), 1);
    ASSERT_TRUE(WaitForGate(gate));
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.open = true;
        gate.changed.notify_all();
    }
    ASSERT_TRUE(WaitForSortEnd(document));
    EXPECT_FALSE(Bytes(file).contains('x'));
    EXPECT_EQ(Bytes(file).size(), input.size());
}

TEST_F(SortWorker, CancelFromProgressLeavesFileUnchanged)
{
    const QByteArray input = ShuffledLines(500);
    TFormEdit* document = OpenText(input);
    MergeGate gate;
    sGate = &gate;
    RSort::SetMergeStepHook(&WaitAtGate);
    TSortOptions options;
    options.fSortRange = 0;
    ASSERT_EQ(document->SortStart(options), 0);
    ASSERT_TRUE(WaitForGate(gate));
    // What the status bar's Cancel does.
    document->GetWorkerThread(0)->GetProgress()->cancelState.store(1);
    ASSERT_TRUE(WaitForSortEnd(document));
    EXPECT_TRUE(Bytes(document->GetFile()) == input);
    ASSERT_EQ(sFinished.size(), 1u);
    EXPECT_EQ(sFinished[0].second, -90);
}

TEST_F(SortWorker, ClosingDuringMergeCancelsAndWaits)
{
    const QByteArray input = ShuffledLines(500);
    TFormEdit* document = OpenText(input);
    MergeGate gate;
    sGate = &gate;
    RSort::SetMergeStepHook(&WaitAtGate);
    TSortOptions options;
    options.fSortRange = 0;
    ASSERT_EQ(document->SortStart(options), 0);
    ASSERT_TRUE(WaitForGate(gate));
    RFile* file = document->GetFile();
    Close(document);
    EXPECT_TRUE(Bytes(file) == input);
    int id = -1;
    EXPECT_FALSE(file->AreEditsLockedForOperation(&id));
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
