#include "MessagesTestSupport.h"
#include "RProgress.h"
#include "RStatusBar.h"
#include "RThreadWorker.h"
#include "StatusWindowFixture.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QToolButton>
#include <atomic>
#include <memory>

namespace {

using F = TFormZyqEd;
using S = RStatusBar;

std::atomic<Ruint64> gNow{50000};
Ruint64 Now()
{
    return gNow.load();
}

class StatusProgress : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        for (RProgress* progress : {gProgressMain, gProgressCompile})
            progress->ConnectToMainWindow();
        gNow = 50000;
        R_SetProgressClock(&Now);
        fDocument = OpenHex();
        ASSERT_TRUE(fDocument);
    }
    void TearDown() override
    {
        for (RProgress* progress : {gProgressMain, gProgressCompile}) {
            while (progress && progress->depth.load() > 0)
                progress->PopProgress(false);
        }
        R_SetProgressClock(nullptr);
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    QProgressBar* Bar() const { return fWindow->Status()->GetProgressBar(); }
    bool BarShown() const { return Bar() && Bar()->isVisibleTo(fWindow->statusBar()); }
    int FieldWidths() const
    {
        return Label(S::kStatusSize)->width() + Label(S::kStatusOffset)->width() + Label(S::kStatusInterface)->width();
    }
    // Moves the clock on and reports an amount done.
    static void Advance(RProgress* progress, Ruint64 ms, Rint64 amount)
    {
        gNow += ms;
        progress->UpdateProgress(amount);
    }

    TFormEdit* fDocument = nullptr;
    bool fOwnProgress = false;
};

TEST_F(StatusProgress, BarTakesTheRoomOfThreeFieldsAfterTwoSeconds)
{
    const int width = FieldWidths();
    RProgress* progress = gProgressMain;
    progress->PushProgress(100, true, false, false);
    Advance(progress, 1999, 10);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(fWindow->IsProgressVisible());

    Advance(progress, 1, 10);
    ASSERT_TRUE(BarShown());
    EXPECT_TRUE(fWindow->IsProgressVisible());
    EXPECT_EQ(Bar()->minimumWidth(), width);
    EXPECT_EQ(Bar()->maximumWidth(), width);
    EXPECT_TRUE(Bar()->isTextVisible());
    EXPECT_EQ(Bar()->value(), 20);
    EXPECT_EQ(Bar()->text(), QStringLiteral("20%"));
    for (int index : {S::kStatusSize, S::kStatusOffset, S::kStatusInterface}) {
        EXPECT_FALSE(Shown(index)) << "field " << index;
    }
    // No Cancel button for an operation of the main thread.
    EXPECT_FALSE(fWindow->Status()->GetProgressCancelButton() &&
                 fWindow->Status()->GetProgressCancelButton()->isVisibleTo(fWindow->statusBar()));
    // A field refresh while the bar shows keeps its place hidden.
    fWindow->UpdateStatusBarSize();
    EXPECT_FALSE(Shown(S::kStatusSize));

    // From now on at most every 750 ms.
    Advance(progress, 749, 10);
    EXPECT_EQ(Bar()->value(), 20);
    Advance(progress, 1, 10);
    EXPECT_EQ(Bar()->value(), 40);

    progress->PopProgress(false);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(fWindow->IsProgressVisible());
    for (int index : {S::kStatusSize, S::kStatusOffset, S::kStatusInterface}) {
        EXPECT_TRUE(Shown(index)) << "field " << index;
    }
}

TEST_F(StatusProgress, OperationsAreAveragedAndCappedBelowFull)
{
    const struct
    {
        Rint64 main;
        Rint64 compile; // -1: not running
        int value;
    } cases[] = {{30, 50, 40}, {100, -1, 96}, {100, 100, 96}, {0, 15, 7}};
    for (const auto& c : cases) {
        gProgressMain->PushProgress(100, true, false, false);
        if (c.compile >= 0)
            gProgressCompile->PushProgress(100, true, false, false);
        if (c.compile >= 0)
            Advance(gProgressCompile, 0, c.compile);
        Advance(gProgressMain, 2000, c.main);
        ASSERT_TRUE(BarShown());
        EXPECT_EQ(Bar()->value(), c.value) << c.main << " and " << c.compile;
        if (c.compile >= 0)
            gProgressCompile->PopProgress(false);
        gProgressMain->PopProgress(false);
        fWindow->On_UpdateProgressBar();
        EXPECT_FALSE(BarShown());
    }
}

TEST_F(StatusProgress, CancellableWorkerBringsTheCancelButton)
{
    const int width = FieldWidths();
    // A sort worker that is never started: its progress is driven from a thread of the test's.
    auto worker = std::make_unique<RThreadWorker>(fDocument);
    fDocument->AddWorker(worker.get());
    RProgress* progress = worker->GetProgress();
    {
        Worker thread([progress] {
            progress->PushProgress(100, true, false, true);
            gNow += 2000;
            progress->UpdateProgress(50);
        });
        ASSERT_TRUE(thread.WaitBlocking(10000));
    }
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(BarShown());
    QToolButton* cancel = fWindow->Status()->GetProgressCancelButton();
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(cancel->isVisibleTo(fWindow->statusBar()));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->width(), cancel->minimumSizeHint().width());
    EXPECT_EQ(Bar()->maximumWidth(), width - cancel->minimumSizeHint().width());
    EXPECT_EQ(Bar()->value(), 50);

    // The button asks the document's workers to stop.
    cancel->click();
    EXPECT_EQ(progress->cancelState.load(), 1);

    {
        Worker thread([progress] { progress->PopProgress(false); });
        ASSERT_TRUE(thread.WaitBlocking(10000));
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(cancel->isVisibleTo(fWindow->statusBar()));
    fDocument->RemoveWorkerThread(worker.get());
}

TEST_F(StatusProgress, DoCancelOnlyWithARunningCancellableOperation)
{
    RProgress* progress = gProgressMain;
    EXPECT_EQ(fWindow->Status()->DoCancel(), 0);
    EXPECT_EQ(progress->cancelState.load(), 0);

    progress->PushProgress(100, true, false, false);
    progress->CancelEnabled(false);
    EXPECT_EQ(fWindow->Status()->DoCancel(), 0);
    EXPECT_EQ(progress->cancelState.load(), 0);

    progress->CancelEnabled(true);
    EXPECT_EQ(fWindow->Status()->DoCancel(), 1);
    EXPECT_EQ(progress->cancelState.load(), 1);
    progress->PopProgress(false);
}

TEST_F(StatusProgress, EscapeReachesTheCancelThroughTheApplicationFilter)
{
    RProgress* progress = gProgressMain;
    progress->PushProgress(100, true, false, false);
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
    QApplication::sendEvent(fDocument, &shifted);
    EXPECT_EQ(progress->cancelState.load(), 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(fDocument, &escape);
    EXPECT_EQ(progress->cancelState.load(), 1);
    EXPECT_TRUE(progress->ProgressCancelled());
    progress->PopProgress(false);
    EXPECT_EQ(fWindow->GetStatusMessage(), QStringLiteral("Cancelled."));
}

} // namespace
