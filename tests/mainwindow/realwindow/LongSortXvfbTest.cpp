// A sort of 4 MB of lines in the main window on a real X server, driven by keys and a click sent through the X
// server: while it runs the status bar says so, typing is refused, the Tools menu offers no second sort, and the
// status bar's Cancel ends it with the file as it was. The sort waits through its progress clock until it is
// cancelled, so that it runs through the checks however fast it is.

#include "FormSort.h"
#include "OnXServer.h"
#include "RDocumentWorker.h"
#include "RFile.h"
#include "RProgress.h"
#include "RStatusBar.h"
#include "RUtilCore.h"
#include "RealWindow.h"
#include "StatusWindowFixture.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <shared_mutex>

namespace {

using namespace RealWindow;

std::atomic<Ruint64> gSortLooks{0};

// The progress clock: on the sort's thread five seconds pass at every look, so that the bar and its Cancel show at
// the sort's first update; from the next one on, the sort waits there until it is cancelled. Other threads keep
// the real time.
Ruint64 SortClock()
{
    const Ruint64 now = R_GetTime();
    auto* worker = dynamic_cast<RDocumentWorker*>(QThread::currentThread());
    if (!worker || worker->GetKind() != RDocumentWorker::kKindSort)
        return now;
    RProgress* progress = worker->GetProgress();
    if (progress->visible.load() == 1) {
        // A cancel that never comes lets the sort go on after two minutes, which the checks then show.
        QDeadlineTimer giveUp(120000);
        while (progress->cancelState.load() == 0 && !giveUp.hasExpired())
            QThread::msleep(1);
    }
    return now + 5000 * ++gSortLooks;
}

// Printable lines of 4 to 43 characters up to the size.
QByteArray Lines(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size + 64);
    QRandomGenerator random(11);
    while (bytes.size() < size) {
        const int length = 4 + int(random.bounded(40));
        for (int i = 0; i < length; ++i)
            bytes.append(char('!' + random.bounded(94)));
        bytes.append('\n');
    }
    return bytes;
}

class HexOpsSortXvfbLongSort : public OnXServer<StatusWindowFixture>
{
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ShowActive(fFrame, QSize(1200, 800), QPoint(0, 0)));
        TFormSort::fOptions = TSortOptions();
        R_SetProgressClock(&SortClock);
    }

    void TearDown() override
    {
        R_SetProgressClock(nullptr);
        delete FormSort;
        OnXServer::TearDown();
    }

    // Read under the workers' lock, as the window reads them: the worker takes itself out of the list as it ends.
    static bool Sorting(TFormEdit* edit)
    {
        std::shared_lock<std::shared_mutex> lock(*edit->GetWorkerLock());
        return edit->GetWorkers() && !edit->GetWorkers()->empty();
    }

    static bool SortHoldsFile(RFile* file)
    {
        int operation = -1;
        return file->AreEditsLockedForOperation(&operation) && operation == RFile::kOperationSort;
    }
};

} // namespace

TEST_F(HexOpsSortXvfbLongSort, RunningSortRefusesEditsAndASecondSortAndCancelKeepsTheFile)
{
    const QByteArray bytes = Lines(4 * 1000 * 1000);
    TFormEdit* edit = Open(QStringLiteral("lines.txt"), bytes, QStringLiteral("&Text"));
    ASSERT_TRUE(edit);
    edit->GetMainEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fFrame->isActiveWindow(); }, 5000));

    WindowDriver driver([] { return FormSort; }, PressReturn());
    ASSERT_TRUE(XKeys({QStringLiteral("ctrl+shift+j")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Done(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sorting(edit); }, 30000)) << Status().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Sorting... (click Cancel to stop)"));

    // Typing into the document is refused while the worker holds it. The worker takes the file once the main thread
    // has answered its questions about the lines, which wait for the line count: a key sent before would be typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SortHoldsFile(edit->GetFile()); }, 30000)) << Status().toStdString();
    edit->GetMainEditor()->activateWindow();
    edit->GetMainEditor()->setFocus();
    ASSERT_TRUE(XKeys({QStringLiteral("x")}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Status() == QStringLiteral("Could not edit file while operation sort is running."); }, 10000))
        << Status().toStdString();
    ASSERT_TRUE(Sorting(edit)) << "the sort ended before it was cancelled";

    // The Tools menu, opened by its key, offers no second sort.
    ASSERT_TRUE(XKeys({QStringLiteral("alt+t")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fWindow->MenuTools->isVisible(); }, 10000));
    EXPECT_FALSE(fWindow->ActionToolsSort->isEnabled());
    ASSERT_TRUE(XKeys({QStringLiteral("Escape")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fWindow->MenuTools->isVisible(); }, 10000));

    // The bar and its Cancel come once the worker's progress has run for a moment (at once, by its clock).
    QToolButton* cancel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            cancel = fWindow->Status()->GetProgressCancelButton();
            return cancel && cancel->isVisible();
        },
        60000));
    ASSERT_TRUE(Sorting(edit));
    ASSERT_TRUE(XClick(cancel->mapToGlobal(cancel->rect().center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Sorting(edit); }, 120000)) << Status().toStdString();
    EXPECT_FALSE(Status().startsWith(QLatin1String("Sorted"))) << Status().toStdString();

    RFile* file = edit->GetFile();
    ASSERT_EQ(file->GetSize(), bytes.size());
    QByteArray now(bytes.size(), '\0');
    ASSERT_EQ(file->ReadBytes(0, now.size(), reinterpret_cast<unsigned char*>(now.data()), 0), now.size());
    EXPECT_TRUE(now == bytes) << "the cancelled sort changed the file";
    fWindow->UpdateMenuTools(0);
    EXPECT_TRUE(fWindow->ActionToolsSort->isEnabled());
}
