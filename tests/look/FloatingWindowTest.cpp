#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RFrameCentralWidget.h"
#include "RTitleBarTabs.h"
#include "TabGroupFixture.h"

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
