// The Watch panel and the Quick Watch command in the main window: the panel in its dock, the command's key, the
// dialog handing its watches to the panel, and the editors' hints answered by the panel.

#include "FormQuickWatch.h"
#include "FormWatches.h"
#include "RCompile.h"
#include "RProgress.h"
#include "RTemplateView.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>

namespace {

class DebugWatchesWiring : public StatusWindowFixture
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
        fWindow->MainDocks()->ResetDocks(0);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    bool fOwnProgress = false;
};

} // namespace

TEST_F(DebugWatchesWiring, ThePanelLivesInItsDockAndTheViewCommandTogglesIt)
{
    ASSERT_TRUE(FormWatches);
    EXPECT_EQ(fWindow->DockWatches->widget(), FormWatches);
    EXPECT_EQ(FormWatches->windowTitle(), QStringLiteral("Watch"));
    fWindow->DockWatches->raise();
    QCoreApplication::processEvents();
    fWindow->ActionViewWatches->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fWindow->DockWatches->isVisible());
    fWindow->ActionViewWatches->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fWindow->DockWatches->isVisible());
}

TEST_F(DebugWatchesWiring, QuickWatchWithoutARunOpensNothingButItsWatchesReachThePanel)
{
    ASSERT_TRUE(FormWatches);
    EXPECT_EQ(fWindow->ActionDebugQuickWatch->shortcut(), QKeySequence(QStringLiteral("Shift+F9")));
    fWindow->on_ActionDebugQuickWatch_triggered();
    ASSERT_TRUE(FormQuickWatch) << "made on first use";
    EXPECT_FALSE(FormQuickWatch->isVisible()) << "no run to watch";
    EXPECT_EQ(FormQuickWatch->windowTitle(), QStringLiteral("Quick Watch"));

    emit FormQuickWatch->OnWatchAdded(QStringLiteral("1 + 2"));
    ASSERT_TRUE(FormWatches->GetWatchCompile());
    EXPECT_EQ(FormWatches->GetWatchCompile()->GetNumWatches(), 1);
    EXPECT_EQ(FormWatches->GetGrid()->GetData(0, 0).toString(), QStringLiteral("1 + 2"));
    EXPECT_EQ(FormWatches->GetGrid()->GetData(1, 0).toString(), QStringLiteral("(debug not active)"));
    EXPECT_TRUE(fWindow->GetDebugHint(nullptr, 0, 0, 0).isEmpty()) << "no stopped run, no hint";
}
