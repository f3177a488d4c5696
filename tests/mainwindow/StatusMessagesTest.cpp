#include "MessagesTestSupport.h"
#include "RMessages.h"
#include "RStatusBar.h"
#include "StatusWindowFixture.h"
#include "TurnEvents.h"

#include <atomic>
#include <ostream>
#include <string>

namespace {

using F = TFormZyqEd;
using S = RStatusBar;

Ruint64 gNow = 100000;
Ruint64 Now()
{
    return gNow;
}

class StatusMessages : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        gNow = 100000;
        S::SetStatusClock(&Now);
    }
    void TearDown() override
    {
        S::SetStatusClock(nullptr);
        StatusWindowFixture::TearDown();
    }
    QString Shown() const { return fWindow->GetStatusMessage(); }
    bool Highlighted() const { return fWindow->GetHighlightStatusBar(); }
};

TEST_F(StatusMessages, AHeldMessageDropsPlainMessagesAndClearsUntilItRunsOut)
{
    R_ShowStatusMessage(QStringLiteral("held"), 1);
    gNow += 1999;
    R_ShowStatusMessage(QStringLiteral("plain"));
    EXPECT_EQ(Shown(), QStringLiteral("held"));
    R_ClearStatusMessage();
    EXPECT_EQ(Shown(), QStringLiteral("held"));

    gNow += 1;
    R_ShowStatusMessage(QStringLiteral("plain"));
    EXPECT_EQ(Shown(), QStringLiteral("plain"));
    // Dropped, not queued: the plain message is not followed by what was refused.
    R_ClearStatusMessage();
    EXPECT_EQ(Shown(), QString());
    // Nothing ever goes to the status bar's own message area.
    EXPECT_TRUE(fWindow->statusBar()->currentMessage().isEmpty());
}

TEST_F(StatusMessages, HoldSurvivesTheClockWrapping)
{
    gNow = 0xFFFFFF00ull;
    R_ShowStatusMessage(QStringLiteral("held"), 1);
    gNow = 0x100000100ull; // 512 ms later, past the 32-bit wrap
    R_ShowStatusMessage(QStringLiteral("plain"));
    EXPECT_EQ(Shown(), QStringLiteral("held"));
}

struct WarningCase
{
    const char* name;
    int length;        // of the warning
    int respectHold;   // of the warning
    int laterMs;       // when the plain message comes after the warning
    bool warningShown; // after a held message 100 ms before
    bool plainShown;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusMessagesWarning : public StatusMessages, public ::testing::WithParamInterface<WarningCase>
{
};

TEST_P(StatusMessagesWarning, HighlightsAndHolds)
{
    const WarningCase& c = GetParam();
    R_ShowStatusMessage(QStringLiteral("held"), 1);
    gNow += 100;
    R_ShowStatusWarning(QStringLiteral("warning"), c.length, c.respectHold);
    EXPECT_EQ(Shown(), c.warningShown ? QStringLiteral("warning") : QStringLiteral("held"));
    EXPECT_EQ(Highlighted(), c.warningShown);
    gNow += Ruint64(c.laterMs);
    R_ShowStatusMessage(QStringLiteral("plain"));
    const bool plain = Shown() == QStringLiteral("plain");
    EXPECT_EQ(plain, c.plainShown);
    if (plain) {
        EXPECT_FALSE(Highlighted());
    }
}

INSTANTIATE_TEST_SUITE_P(, StatusMessagesWarning,
                         ::testing::Values(WarningCase{"RespectingDuringHoldIsDropped", -1, 1, 2000, false, true},
                                           WarningCase{"DefaultLengthHolds2000", -1, 0, 1999, true, false},
                                           WarningCase{"DefaultLengthRunsOut", -1, 0, 2000, true, true},
                                           WarningCase{"OwnLengthHolds", 5000, 0, 4999, true, false},
                                           WarningCase{"LengthZeroHoldsNothing", 0, 0, 0, true, true}),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StatusMessages, ReplaceShowsDuringAHoldAndKeepsTheHighlight)
{
    R_ShowStatusWarning(QStringLiteral("warning"));
    R_ReplaceStatusMessage(QStringLiteral("replaced"));
    EXPECT_EQ(Shown(), QStringLiteral("replaced"));
    EXPECT_TRUE(Highlighted());
    // A replace with the hold flag starts a hold of its own.
    gNow += 5000;
    R_ReplaceStatusMessage(QStringLiteral("again"), 1);
    gNow += 1000;
    R_ShowStatusMessage(QStringLiteral("plain"));
    EXPECT_EQ(Shown(), QStringLiteral("again"));
}

TEST_F(StatusMessages, Overrides)
{
    R_ShowStatusMessage(QStringLiteral("message"));
    R_ShowStatusOverride(QStringLiteral("over"));
    EXPECT_EQ(Shown(), QStringLiteral("over"));
    // A message during an override takes the field; the same override again changes nothing.
    R_ShowStatusMessage(QStringLiteral("next"));
    R_ShowStatusOverride(QStringLiteral("over"));
    EXPECT_EQ(Shown(), QStringLiteral("next"));
    // An empty override shows the message again, highlighted when it is a warning.
    R_ShowStatusWarning(QStringLiteral("warning"));
    R_ShowStatusOverride(QStringLiteral("other"));
    EXPECT_EQ(Shown(), QStringLiteral("other"));
    EXPECT_FALSE(Highlighted());
    R_ShowStatusOverride(QString());
    EXPECT_EQ(Shown(), QStringLiteral("warning"));
    EXPECT_TRUE(Highlighted());
    R_ShowStatusOverride(QString());
    EXPECT_EQ(Shown(), QStringLiteral("warning"));
}

TEST_F(StatusMessages, ProjectTexts)
{
    const struct
    {
        int count;
        int folders;
        int removed;
        const char* text;
    } cases[] = {
        {0, 0, 0, "No new files were added to the project."}, {-1, 1, 0, "No new files were added to the project."},
        {0, 0, 1, "No files were deleted from the project."}, {1, 0, 0, "Added 1 files to the project."},
        {3, 1, 0, "Added 3 folders to the project."},         {2, 0, 1, "Removed 2 files from the project."},
        {4, 1, 1, "Removed 4 folders from the project."},
    };
    for (const auto& c : cases) {
        fWindow->Status()->ProjectShowStatusMessage(c.count, c.folders, c.removed);
        EXPECT_EQ(Shown(), QString::fromLatin1(c.text)) << c.count << " " << c.folders << " " << c.removed;
    }
}

// ---- Other threads ----

TEST_F(StatusMessages, WorkerMessagesArriveInOrderWithoutWaiting)
{
    {
        Worker worker([] {
            R_ShowStatusMessage(QStringLiteral("one"));
            R_ReplaceStatusMessage(QStringLiteral("two"));
            R_ShowStatusWarning(QStringLiteral("three"), 0);
        });
        // The worker ends while this thread turns no events: nothing it sent waited for the main thread.
        ASSERT_TRUE(worker.WaitBlocking(10000));
    }
    EXPECT_EQ(Shown(), QString());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Shown(), QStringLiteral("three"));
    EXPECT_TRUE(Highlighted());
    EXPECT_TRUE(fWindow->statusBar()->currentMessage().isEmpty());
}

TEST_F(StatusMessages, WorkerErrorBoxBlocksTheWorkerUntilItCloses)
{
    std::atomic<bool> returned{false};
    BoxCloser closer;
    closer.onSeen = [&returned](SeenBox& box) { box.workerReturned = returned.load(); };
    Worker worker([&returned] {
        R_ShowError(QStringLiteral("broken"));
        returned = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!returned && timer.elapsed() < 10000)
        TurnEvents(10);
    ASSERT_TRUE(returned);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.endsWith(QStringLiteral("broken")));
    EXPECT_FALSE(closer.seen[0].workerReturned);
}

TEST_F(StatusMessages, WorkerRefreshRequestsRunOnTheMainThread)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    fWindow->Status()->SetStatusBarLabel(S::kStatusSize, QString(), QString());
    fWindow->Status()->SetStatusBarLabel(S::kStatusCharSet, QString(), QString());
    {
        Worker worker([this] {
            emit fWindow->Status()->onUpdateStatusBar(0);
            emit fWindow->Status()->onUpdateStatusBarCharSet();
        });
        ASSERT_TRUE(worker.WaitBlocking(10000));
    }
    EXPECT_TRUE(Text(S::kStatusSize).isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Text(S::kStatusSize), QStringLiteral("Size: 256"));
    EXPECT_FALSE(Text(S::kStatusCharSet).isEmpty());
}

} // namespace
