// Dock panels shown and hidden alone or with the docks tabbed with them, and Escape hiding the Output group or the
// floating tab-group windows, from the main window and through the application's event filter.

#include "FormZyqEdWindow.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RProgress.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>
#include <QKeyEvent>

namespace {

class DockPanels : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fWindow->InitializeApplication();
        fFrame->show();
        fWindow->ResetDocks(0);
        Settle();
    }
    void TearDown() override
    {
        while (gProgressMain && gProgressMain->depth.load() > 0)
            gProgressMain->PopProgress(false);
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // Tab bars of tabbed docks come with the layout, which follows the events.
    static void Settle() { QCoreApplication::processEvents(); }

    QList<QDockWidget*> OutputGroup() const
    {
        return {fWindow->DockOutput,        fWindow->DockOutputFind,      fWindow->DockOutputFindInFiles,
                fWindow->DockOutputCompare, fWindow->DockOutputHistogram, fWindow->DockOutputChecksum,
                fWindow->DockOutputProcess, fWindow->DockOutputDisasm};
    }
    int VisibleCount(const QList<QDockWidget*>& docks) const
    {
        int count = 0;
        for (QDockWidget* dock : docks)
            count += dock->isVisible() ? 1 : 0;
        return count;
    }
    void ShowOutputGroup()
    {
        fWindow->ToggleDockVisible(fWindow->DockOutput, true, true);
        Settle();
    }
    RFloatingDockWindow* ShowFloatingWindow()
    {
        RFloatingDockWindow* window = fWindow->GetFloatingDockWidget(0)->Window();
        window->show();
        Settle();
        return window;
    }
    bool Filter(QObject* watched, QEvent* event) { return fWindow->eventFilter(watched, event); }

    bool fOwnProgress = false;
};

} // namespace

TEST_F(DockPanels, WholeGroupFollowsItsDockAndRemembersTheTabInFront)
{
    const QList<QDockWidget*> output = OutputGroup();
    ASSERT_EQ(VisibleCount(output), 0);
    ShowOutputGroup();
    EXPECT_EQ(VisibleCount(output), output.size());

    QDockWidget* current = nullptr;
    fWindow->DockOutputCompare->raise();
    Settle();
    const QList<QDockWidget*> tabbed = fWindow->TabifiedDockWidgets(fWindow->DockOutputFind, &current);
    EXPECT_EQ(tabbed.size(), output.size() - 1);
    EXPECT_FALSE(tabbed.contains(fWindow->DockOutputFind));
    EXPECT_EQ(current, fWindow->DockOutputCompare);

    // Hidden from a member of the group: the lead panel among the others records the tab that was in front.
    fWindow->ToggleDockVisible(fWindow->DockOutputFind, false, true);
    Settle();
    EXPECT_EQ(VisibleCount(output), 0);
    EXPECT_EQ(fWindow->fOutputGroupTab, QStringLiteral("Compare"));
    EXPECT_TRUE(fWindow->DockWorkspace->isVisible()) << "another group is left alone";

    // Alone: only that dock comes back.
    fWindow->ToggleDockVisible(fWindow->DockOutputFind, false, false);
    Settle();
    EXPECT_EQ(VisibleCount(output), 1);
    EXPECT_TRUE(fWindow->DockOutputFind->isVisible());
}

TEST_F(DockPanels, APanelBehindAnotherTabComesToTheFrontAndAFrontOneHides)
{
    ShowOutputGroup();
    fWindow->DockOutputCompare->raise();
    Settle();
    QDockWidget* current = nullptr;
    fWindow->TabifiedDockWidgets(fWindow->DockOutputFind, &current);
    ASSERT_EQ(current, fWindow->DockOutputCompare);

    // Behind Compare, Find is not what the user sees: its View entry brings it to the front.
    fWindow->ToggleDockVisible(fWindow->DockOutputFind, true, false);
    Settle();
    fWindow->TabifiedDockWidgets(fWindow->DockOutputFind, &current);
    EXPECT_EQ(current, fWindow->DockOutputFind);
    EXPECT_TRUE(fWindow->DockOutputFind->isVisible());

    // In front, the same entry hides it.
    fWindow->ToggleDockVisible(fWindow->DockOutputFind, true, false);
    Settle();
    EXPECT_FALSE(fWindow->DockOutputFind->isVisible());
    EXPECT_TRUE(fWindow->DockOutputCompare->isVisible());
}

TEST_F(DockPanels, EscapeHidesTheOutputGroupFirstThenTheFloatingWindows)
{
    RFloatingDockWindow* floating = ShowFloatingWindow();
    ShowOutputGroup();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);

    QCoreApplication::sendEvent(fWindow, &escape);
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), 0);
    EXPECT_TRUE(floating->isVisible());

    QCoreApplication::sendEvent(fWindow, &escape);
    Settle();
    EXPECT_FALSE(floating->isVisible());
    EXPECT_FALSE(fWindow->HideFloatingDockWidgets()) << "nothing was left to hide";
}

TEST_F(DockPanels, NothingHidesWhileAnOperationRuns)
{
    RFloatingDockWindow* floating = ShowFloatingWindow();
    ShowOutputGroup();
    gProgressMain->PushProgress(100, true, false, false);
    fWindow->DoHideSubWindow(nullptr);
    fWindow->DoHideSubWindow(fWindow->DockOutput->widget());
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), OutputGroup().size());
    EXPECT_TRUE(floating->isVisible());
}

TEST_F(DockPanels, APanelHidesItselfWithItsGroup)
{
    ShowOutputGroup();
    fWindow->DoHideSubWindow(fWindow->DockOutputCompare->widget());
    Settle();
    EXPECT_EQ(VisibleCount(OutputGroup()), 0);
    // A widget that is no dock's content changes nothing.
    ShowOutputGroup();
    QWidget stranger;
    fWindow->DoHideSubWindow(&stranger);
    EXPECT_EQ(VisibleCount(OutputGroup()), OutputGroup().size());
}

TEST_F(DockPanels, EscapeInAFloatingWindowIsTakenByTheFilterOnlyWhenIdle)
{
    RFloatingDockWindow* floating = ShowFloatingWindow();
    RFloatingDockWidget* content = fWindow->GetFloatingDockWidget(0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent shiftEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);

    EXPECT_FALSE(Filter(content, &shiftEscape));
    EXPECT_FALSE(Filter(fWindow, &escape)) << "the main window's own Escape goes to its key handler";
    EXPECT_TRUE(floating->isVisible());

    gProgressMain->PushProgress(100, true, false, false);
    gProgressMain->CancelEnabled(false);
    Filter(content, &escape);
    EXPECT_TRUE(floating->isVisible()) << "an operation owns the window";
    gProgressMain->PopProgress(false);

    EXPECT_TRUE(Filter(content, &escape));
    Settle();
    EXPECT_FALSE(floating->isVisible());
}
