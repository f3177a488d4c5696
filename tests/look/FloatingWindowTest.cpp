#include "EventsCaughtUp.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RFrameCentralWidget.h"
#include "RTitleBarTabs.h"
#include "TabGroupFixture.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// A floating window built as the main window builds one: a stack in the content widget, linked both ways with
// the title-bar tabs, and one group.
class FloatingWindowTest : public TabGroupFixture
{
protected:
    void SetUp() override
    {
        TabGroupFixture::SetUp();
        fFloating = std::make_unique<RFloatingDockWindow>();
        RFloatingDockWidget* content = fFloating->ContentWidget();
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 2, 0, 0);
        fStack = new RTabWidgetStack(content);
        layout->addWidget(fStack);
        fStack->fFloating = true;
        fStack->fTitleBarTabs = fFloating->TitleBarTabs();
        fFloating->TitleBarTabs()->fTabWidgetStack = fStack;
        fHost->AddTabWidget(fStack, 0, true, true);
        fSavedWidth = RFloatingDockWidget::fRecentWidth;
        fSavedHeight = RFloatingDockWidget::fRecentHeight;
    }

    void TearDown() override
    {
        fFloating.reset();
        RFloatingDockWidget::fRecentWidth = fSavedWidth;
        RFloatingDockWidget::fRecentHeight = fSavedHeight;
        TabGroupFixture::TearDown();
    }

    std::unique_ptr<RFloatingDockWindow> fFloating;
    RTabWidgetStack* fStack = nullptr;
    int fSavedWidth = 0;
    int fSavedHeight = 0;
};

TEST_F(FloatingWindowTest, TitleNamesTheCurrentTab)
{
    RFloatingDockWidget* content = fFloating->ContentWidget();
    EXPECT_EQ(content->GetTabWidgetStack(), fStack);
    EXPECT_EQ(fStack->GetFloatingDockWidget(), content);
    content->UpdateTitle();
    EXPECT_EQ(fFloating->windowTitle(), QStringLiteral("Zyq Editor"));
    EXPECT_EQ(content->windowTitle(), QStringLiteral("Zyq Editor - Floating Tab Group"));
    AddPage(fStack->GetTabWidget(0), QStringLiteral("data.bin"));
    fStack->UpdateTitle();
    EXPECT_EQ(fFloating->windowTitle(), QStringLiteral("Zyq Editor - data.bin"));
    EXPECT_EQ(content->windowTitle(), QStringLiteral("Zyq Editor - Floating Tab Group - data.bin"));
}

TEST_F(FloatingWindowTest, CloseHidesAndActivatesTheMainWindow)
{
    QPointer<QWidget> page = AddPage(fStack->GetTabWidget(0), QStringLiteral("data.bin"));
    fFloating->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fFloating.get()));
    QSignalSpy hidden(fFloating->ContentWidget(), &RFloatingDockWidget::hidden);
    EXPECT_FALSE(fFloating->close());
    EXPECT_FALSE(fFloating->isVisible());
    EXPECT_EQ(fHost->fActivations, 1);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(page.isNull());
    EXPECT_EQ(fStack->GetNumTabWidgets(), 1);
}

TEST_F(FloatingWindowTest, ResizingRemembersTheOuterSize)
{
    fFloating->setGeometry(50, 50, 500, 400);
    fFloating->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fFloating.get()));
    fFloating->resize(800, 600);
    ASSERT_TRUE(WaitFor([] { return RFloatingDockWidget::fRecentWidth == 800; }));
    EXPECT_EQ(RFloatingDockWidget::fRecentHeight, 600);
}

TEST_F(FloatingWindowTest, AltMnemonicFocusesTheMainMenuBar)
{
    QWidget main;
    auto* bar = new QMenuBar(&main);
    bar->addMenu(QStringLiteral("&File"));
    bar->addMenu(QStringLiteral("&Edit"));
    fHost->fMainWindow = &main;
    fHost->fMenuBar = bar;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    fFloating->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fFloating.get()));

    QKeyEvent altQ(QEvent::ShortcutOverride, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
    QApplication::sendEvent(fFloating.get(), &altQ);
    EXPECT_EQ(fHost->fActivations, 0);
    QKeyEvent altF(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    EXPECT_TRUE(QApplication::sendEvent(fFloating.get(), &altF));
    EXPECT_EQ(fHost->fActivations, 1);
    main.activateWindow();
    EXPECT_TRUE(WaitFor([&] { return bar->hasFocus() || QApplication::focusWidget() == bar; }));
}

TEST_F(FloatingWindowTest, PaintsBackgroundWithDivisionLine)
{
    SetSlot(0, QColor(10, 20, 30));
    SetSlot(64, QColor(200, 100, 50));
    RFloatingDockWidget* content = fFloating->ContentWidget();
    fStack->hide();
    content->resize(200, 100);
    const QImage image = content->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(100, 0)), QColor(200, 100, 50));
    EXPECT_EQ(QColor(image.pixel(100, 1)), QColor(200, 100, 50));
    EXPECT_EQ(QColor(image.pixel(100, 2)), QColor(10, 20, 30));
    EXPECT_EQ(QColor(image.pixel(199, 99)), QColor(10, 20, 30));
}

TEST_F(FloatingWindowTest, TitleBarTabsSitInTheTitleBar)
{
    fFloating->setGeometry(50, 50, 600, 400);
    fFloating->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fFloating.get()));
    RFrameCentralWidget* frame = fFloating->CentralFrame();
    EXPECT_EQ(frame->titleBarHeight(), 36);
    EXPECT_EQ(frame->captionButtonWidth(), 32);
    EXPECT_EQ(frame->CloseButton()->geometry(), QRect(600 - 32, 0, 32, 36));
    const QPoint topLeft = fFloating->TitleBarTabs()->mapTo(fFloating.get(), QPoint(0, 0));
    EXPECT_EQ(topLeft, QPoint(24, 6));
    EXPECT_GE(fFloating->ContentWidget()->mapTo(fFloating.get(), QPoint(0, 0)).y(), 36);
}

} // namespace

namespace {

TEST_F(FloatingWindowTest, TwoSideBySideGroupsWithTabsInTheTitleBar)
{
    SetSlot(64, QColor(200, 100, 50));
    fFloating->setGeometry(40, 40, 700, 400);
    fStack->SetTabsHorizontal(0);
    RTabWidget* groups[2] = {fStack->GetTabWidget(0), fHost->AddTabWidget(fStack, 1, true, false)};
    for (int i = 0; i < 2; ++i) {
        auto* linked = new RTabBar;
        linked->fInTitleBar = 1;
        linked->fLinkedBar = groups[i]->tabBar();
        groups[i]->tabBar()->fLinkedBar = linked;
        fFloating->TitleBarTabs()->InsertTabs(i, linked);
        for (const QString& name : {QStringLiteral("data.bin"), QStringLiteral("notes.txt")}) {
            AddPage(groups[i], QString::number(i) + name);
            linked->addTab(QString::number(i) + name);
        }
    }
    fStack->UpdateTabWidgetsDragStatus();
    fStack->UpdateTabsLocation(1, 0);
    fFloating->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fFloating.get()));
    fStack->ResizeSplitter();
    // The splitters lay out on requests they post.
    ASSERT_TRUE(EventsCaughtUp());

    const QImage shot = fFloating->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder =
        qEnvironmentVariable("ZYQ_ARTIFACT_DIR", QDir::current().filePath(QStringLiteral("artifacts")));
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(QStringLiteral("FloatingWindow.png")));

    RTabBar* second = groups[1]->tabBar()->fLinkedBar;
    // Each group's tabs sit in the title bar straight above the group.
    EXPECT_FALSE(groups[0]->tabBar()->isVisible());
    EXPECT_FALSE(groups[1]->tabBar()->isVisible());
    EXPECT_TRUE(second->isVisible());
    // The two splitters' handles may differ in width.
    EXPECT_NEAR(second->mapTo(fFloating.get(), QPoint(0, 0)).x(), groups[1]->mapTo(fFloating.get(), QPoint(0, 0)).x(),
                qAbs(fFloating->TitleBarTabs()->handleWidth() - fStack->Splitter()->handleWidth()));
    EXPECT_LT(second->mapTo(fFloating.get(), QPoint(0, 0)).y() + second->height(), 36 + 1);

    // The division line above the stack; right of the second group's title-bar tabs the title bar shows through.
    const QPoint line = fFloating->ContentWidget()->mapTo(fFloating.get(), QPoint(300, 1));
    EXPECT_EQ(QColor(shot.pixel(line)), QColor(200, 100, 50));
    const QPoint free = second->mapTo(fFloating.get(), QPoint(second->tabRect(1).right() + 15, 3));
    EXPECT_EQ(QColor(shot.pixel(free)), QColor(shot.pixel(QPoint(5, 3))));
    // A title-bar tab paints over the title bar.
    const QPoint tab = second->mapTo(fFloating.get(), second->tabRect(0).center());
    EXPECT_NE(QColor(shot.pixel(tab)), QColor(shot.pixel(QPoint(5, 3))));
}

} // namespace
