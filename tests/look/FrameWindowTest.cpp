#include "RFrameCentralWidget.h"
#include "RFrameWindow.h"
#include "TabGroupFixture.h"

#include <QHBoxLayout>

namespace {

// A shown frame window whose system moves and resizes are recorded instead of reaching the window system.
class FrameWindowTest : public TabGroupFixture
{
protected:
    void SetUp() override
    {
        TabGroupFixture::SetUp();
        RFrameWindow::fSystemDragHook = [this](RFrameWindow*, Qt::Edges edges) {
            fDrags.append(edges);
            return fSystemAnswers;
        };
        fFrameWindow = std::make_unique<RFrameWindow>(nullptr, QColor(37, 35, 35));
        fFrame = new RFrameCentralWidget(fFrameWindow.get());
        fFrame->setTitleBarHeight(36);
        fFrame->setCaptionButtonWidth(32);
        fFrameWindow->setCentralWidget(fFrame);
        fFrame->setCentralWidget(new QWidget);
        fFrameWindow->setGeometry(100, 100, 400, 300);
    }

    void TearDown() override
    {
        fFrameWindow.reset();
        RFrameWindow::fSystemDragHook = nullptr;
        TabGroupFixture::TearDown();
    }

    void ShowFrame()
    {
        fFrameWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fFrameWindow.get()));
    }

    QList<Qt::Edges> fDrags;
    bool fSystemAnswers = true;
    std::unique_ptr<RFrameWindow> fFrameWindow;
    RFrameCentralWidget* fFrame = nullptr;
};

TEST_F(FrameWindowTest, TitlePressMovesTheWindow)
{
    ShowFrame();
    QSignalSpy clicked(fFrameWindow.get(), &RFrameWindow::titleBarClicked);
    QTest::mousePress(fFrame, Qt::LeftButton, {}, QPoint(150, 18));
    ASSERT_EQ(fDrags.size(), 1);
    EXPECT_EQ(fDrags[0], Qt::Edges());
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseRelease(fFrame, Qt::LeftButton, {}, QPoint(150, 18));
    // A press in the content area is no frame press.
    QTest::mousePress(fFrame, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(fDrags.size(), 1);
}

TEST_F(FrameWindowTest, WithoutWindowManagerTheFrameMovesByDeltas)
{
    fSystemAnswers = false;
    ShowFrame();
    const QPoint start = fFrameWindow->geometry().topLeft();
    QTest::mousePress(fFrame, Qt::LeftButton, {}, QPoint(150, 18));
    QMouseEvent move(QEvent::MouseMove, QPointF(180, 28), fFrame->mapToGlobal(QPointF(180, 28)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fFrame, &move);
    EXPECT_EQ(fFrameWindow->geometry().topLeft(), start + QPoint(30, 10));
    QTest::mouseRelease(fFrame, Qt::LeftButton, {}, QPoint(180, 28));
}

struct EdgeCase
{
    const char* name;
    QPoint point;
    Qt::Edges edges;
};

class FrameWindowEdgeTest : public FrameWindowTest, public ::testing::WithParamInterface<EdgeCase>
{
};

TEST_P(FrameWindowEdgeTest, BorderPressResizes)
{
    ShowFrame();
    QTest::mousePress(fFrame, Qt::LeftButton, {}, GetParam().point);
    ASSERT_EQ(fDrags.size(), 1);
    EXPECT_EQ(fDrags[0], GetParam().edges);
}

INSTANTIATE_TEST_SUITE_P(FrameWindowEdges, FrameWindowEdgeTest,
                         ::testing::Values(EdgeCase{"Left", {1, 150}, Qt::LeftEdge},
                                           EdgeCase{"Right", {398, 150}, Qt::RightEdge},
                                           EdgeCase{"Top", {150, 0}, Qt::TopEdge},
                                           EdgeCase{"Bottom", {150, 299}, Qt::BottomEdge},
                                           EdgeCase{"TopLeft", {1, 1}, Qt::TopEdge | Qt::LeftEdge},
                                           EdgeCase{"BottomRight", {399, 297}, Qt::BottomEdge | Qt::RightEdge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameWindowTest, DoubleClickTogglesMaximized)
{
    ShowFrame();
    QTest::mouseDClick(fFrame, Qt::LeftButton, {}, QPoint(150, 18));
    ASSERT_TRUE(WaitFor([&] { return fFrameWindow->isMaximized(); }));
    // Maximized, the border takes no presses.
    EXPECT_EQ(fFrame->EdgesAt(QPoint(0, 0)), Qt::Edges());
    QTest::mouseDClick(fFrame, Qt::LeftButton, {}, QPoint(150, 18));
    EXPECT_TRUE(WaitFor([&] { return !fFrameWindow->isMaximized(); }));
}

TEST_F(FrameWindowTest, TitleBarTabTakesItsPressAndTheRestFallsThrough)
{
    auto* left = new QWidget;
    auto* layout = new QHBoxLayout(left);
    layout->setContentsMargins(24, 6, 0, 0);
    auto* bar = new RTabBar;
    bar->fInTitleBar = 1;
    bar->addTab(QStringLiteral("one.bin"));
    bar->addTab(QStringLiteral("two.bin"));
    layout->addWidget(bar);
    fFrame->setLeftTitleBarWidget(left, false);
    ShowFrame();
    bar->UpdateTitleMask();
    QSignalSpy clicked(fFrameWindow.get(), &RFrameWindow::titleBarClicked);
    const QPoint onSecond = bar->mapTo(fFrameWindow.get(), bar->tabRect(1).center());
    QTest::mouseClick(fFrameWindow->childAt(onSecond), Qt::LeftButton, {},
                      fFrameWindow->childAt(onSecond)->mapFrom(fFrameWindow.get(), onSecond));
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(fDrags.isEmpty());

    // The press took the mask away; the release brings it back a moment later. Right of the last tab it lets the
    // press through to the title bar.
    EXPECT_TRUE(bar->mask().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !bar->mask().isEmpty(); }));
    const QPoint free = bar->mapTo(fFrameWindow.get(), QPoint(bar->tabRect(1).right() + 30, 5));
    QWidget* target = fFrameWindow->childAt(free);
    ASSERT_NE(target, bar);
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(fFrameWindow.get(), free));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(fDrags.size(), 1);
}

} // namespace
