#include "FormEdit.h"
#include "FormZyqEdWindow.h"
#include "MenuWindowFixture.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RToolButton.h"

#include <QScreen>
#include <QTest>

// The frame shown on the offscreen screen (1600 by 1000) at an explicit place: there is no window manager.
class FrameGeometry : public MenuWindowFixture
{
protected:
    void ShowFrame(const QRect& rect = QRect(100, 100, 900, 600))
    {
        fFrame->setGeometry(rect);
        fFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrame));
        QCoreApplication::processEvents();
    }
    static Rint64 TopLine(TFormEdit* document)
    {
        Rint64 line = 0;
        int subline = 0;
        document->GetMainEditor()->GetScrollYTarget(line, subline);
        return line;
    }
};

TEST_F(FrameGeometry, BurstOfResizesRepaintsOnceAfterTheLast)
{
    ShowFrame();
    fWindow->UpdateTimer.stop();
    int repaints = 0;
    QObject::connect(&fWindow->UpdateTimer, &QTimer::timeout, [&repaints] { ++repaints; });
    for (int width : {700, 720, 740, 760, 780}) {
        fFrame->resize(width, 500);
        QCoreApplication::sendPostedEvents();
        // Each resize starts the wait anew; nothing repaints in between.
        EXPECT_TRUE(fWindow->UpdateTimer.isActive()) << width;
        EXPECT_EQ(repaints, 0);
    }
    EXPECT_TRUE(fWindow->UpdateTimer.isSingleShot());
    EXPECT_EQ(fWindow->UpdateTimer.interval(), TFormZyqEd::kResizeRepaintMs);
    // The test drives the timer: one time-out, then nothing is pending.
    fWindow->UpdateTimer.stop();
    emit fWindow->UpdateTimer.timeout({});
    EXPECT_EQ(repaints, 1);
    EXPECT_FALSE(fWindow->UpdateTimer.isActive());
}

TEST_F(FrameGeometry, NormalGeometryKeepsTheLastNormalPlace)
{
    ShowFrame(QRect(100, 100, 900, 600));
    EXPECT_EQ(fWindow->fNormalGeometry, QRect(100, 100, 900, 600));
    // A move alone reaches the frame only, not the main window inside it.
    fFrame->move(150, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow->fNormalGeometry, QRect(150, 120, 900, 600));

    // Maximizing and full screen move and resize the frame: neither place is kept.
    fFrame->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fFrame->isMaximized());
    EXPECT_NE(fFrame->geometry(), QRect(150, 120, 900, 600));
    EXPECT_EQ(fWindow->fNormalGeometry, QRect(150, 120, 900, 600));
    fFrame->showFullScreen();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fFrame->isFullScreen());
    EXPECT_EQ(fWindow->fNormalGeometry, QRect(150, 120, 900, 600));
    // Back to normal, the frame's moves count again.
    fFrame->showNormal();
    QCoreApplication::processEvents();
    fFrame->move(200, 130);
    QCoreApplication::processEvents();
    EXPECT_EQ(fWindow->fNormalGeometry, QRect(200, 130, 900, 600));
}

TEST_F(FrameGeometry, LeavingFullScreenBringsTheFrameBackOnScreen)
{
    // Sticking out to the right and above.
    ShowFrame(QRect(1300, -80, 900, 600));
    fWindow->ActionViewFullScreen->trigger();
    EXPECT_TRUE(fFrame->isFullScreen());
    EXPECT_EQ(fWindow->fFullScreen, 1);
    EXPECT_EQ(fWindow->ActionViewFullScreen->text(), QStringLiteral("Leave Full Scree&n"));

    fWindow->ActionViewFullScreen->trigger();
    EXPECT_FALSE(fFrame->isFullScreen());
    const QRect screen = fFrame->screen()->geometry();
    EXPECT_LE(fFrame->geometry().right(), screen.right());
    EXPECT_GE(fFrame->geometry().top(), screen.top());
    EXPECT_GE(fFrame->geometry().left(), screen.left());
    EXPECT_EQ(fWindow->ActionViewFullScreen->text(), QStringLiteral("Enter Full Scree&n"));
}

TEST_F(FrameGeometry, FullScreenTakesTheTabsOutOfTheTitleBarAndBack)
{
    ShowFrame();
    ASSERT_TRUE(OpenHex());
    gConfig->tabTitleBar = 1;
    fWindow->MainTabGroups()->On_UpdateTabsLocation();
    RTabBar* bar = fWindow->MainTabGroups()->GetMainTabWidget()->tabBar();
    ASSERT_TRUE(fWindow->MainTabGroups()->AreTabsInTitleBar());
    EXPECT_TRUE(bar->isHidden());

    fWindow->ActionViewFullScreen->trigger();
    EXPECT_FALSE(fWindow->MainTabGroups()->AreTabsInTitleBar());
    EXPECT_FALSE(bar->isHidden());

    fWindow->ActionViewFullScreen->trigger();
    EXPECT_TRUE(fWindow->MainTabGroups()->AreTabsInTitleBar());
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(FrameGeometry, SynchronizeTwiceIsOffWithItsCheckCleared)
{
    ASSERT_TRUE(OpenHex());
    fWindow->UpdateMenus(0);
    for (int expected : {1, 0}) {
        fWindow->ActionWindowsSynchronize->trigger();
        EXPECT_EQ(fWindow->fSynchronize, expected);
        EXPECT_EQ(fWindow->ActionWindowsSynchronize->isChecked(), expected == 1);
        fWindow->ActionWindowsSynchronizeTemplate->trigger();
        EXPECT_EQ(fWindow->fSynchronizeTemplate, expected);
        EXPECT_EQ(fWindow->ActionWindowsSynchronizeTemplate->isChecked(), expected == 1);
    }
}

TEST_F(FrameGeometry, ScrollingFollowsInVisibleDocumentsOfTheSameKindOnly)
{
    ShowFrame(QRect(50, 50, 1400, 900));
    TFormEdit* source = OpenHex(QStringLiteral("a.bin"));
    TFormEdit* follower = OpenAs(QStringLiteral("b.bin"), Counting(8192), QStringLiteral("&Hex"));
    TFormEdit* hidden = OpenAs(QStringLiteral("c.bin"), Counting(8192), QStringLiteral("&Hex"));
    TFormEdit* script = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, fDir.Write(QStringLiteral("d.zsc"), QByteArray(4000, '\n')),
                                                    nullptr, false, 1, false, false, nullptr, -1, -1, -1, -1, 1, -1,
                                                    &script),
              0);
    ASSERT_TRUE(source && follower && hidden && script);
    ASSERT_TRUE(script->IsScript());
    // Three groups side by side: source in front of hidden; follower; the script.
    RTabWidget* second =
        fWindow->MainTabGroups()->SplitTabWidget(fWindow->MainTabGroups()->GetMainTabWidget(), follower);
    ASSERT_TRUE(second);
    ASSERT_TRUE(fWindow->MainTabGroups()->SplitTabWidget(second, script));
    fWindow->SelectFile(static_cast<REditPage*>(source), 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(source->isVisible() && follower->isVisible() && script->isVisible());
    ASSERT_FALSE(hidden->isVisible());

    // Off: nothing follows.
    fWindow->SynchronizedScroll(source->GetMainEditor(), 0, 5, 0);
    EXPECT_EQ(TopLine(follower), 0);

    fWindow->ActionWindowsSynchronize->trigger();
    fWindow->SynchronizedScroll(source->GetMainEditor(), 0, 5, 0);
    EXPECT_EQ(TopLine(follower), 5);
    EXPECT_EQ(TopLine(hidden), 0);
    EXPECT_EQ(TopLine(script), 0);
    // A script's scroll moves the scripts only.
    fWindow->SynchronizedScroll(nullptr, 0, 3, 1);
    EXPECT_EQ(TopLine(script), 3);
    EXPECT_EQ(TopLine(follower), 5);
}

TEST_F(FrameGeometry, SplitWindowNeedsADocumentAndToggles)
{
    // Without a document: nothing, and no crash.
    fWindow->on_ActionWindowsSplitWindow_triggered();
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    fFrame->show();
    QCoreApplication::processEvents();
    const bool before = document->IsSplitVisible();
    fWindow->ActionWindowsSplitWindow->trigger();
    EXPECT_NE(document->IsSplitVisible(), before);
    fWindow->ActionWindowsSplitWindow->trigger();
    EXPECT_EQ(document->IsSplitVisible(), before);
}

TEST_F(FrameGeometry, MinimumSizeHintIsAtLeastAHundredByTwenty)
{
    const QSize hint = fWindow->minimumSizeHint();
    EXPECT_GE(hint.width(), 100);
    EXPECT_GE(hint.height(), 20);
    // Without a central widget the floor alone.
    QWidget* central = fWindow->takeCentralWidget();
    EXPECT_EQ(fWindow->minimumSizeHint(), QSize(100, 20));
    fWindow->setCentralWidget(central);
}

TEST_F(FrameGeometry, TitleButtonDoubleClickAsksAsExitDoesAndRightClickDoesNothing)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    const unsigned char byte = 'x';
    ASSERT_GT(document->GetFile()->InsertBytes(0, 1, &byte, 0, 1), 0);
    fAnswer = QMessageBox::RejectRole;
    emit fFrame->TitleBarButton()->customContextMenuRequested(QPoint(3, 3));
    EXPECT_TRUE(fQuestions.empty());
    emit fFrame->TitleBarButton()->doubleClicked();
    // The save question came and its Cancel kept the program and the document.
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_FALSE(gShutdown);
    EXPECT_TRUE(gEditList.contains(document));
}
