#include "RTabToolTip.h"
#include "TabBarFixture.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace {

class TabBarMouse : public TabBarFixture
{
protected:
    void Click(Qt::MouseButton button, QPoint pos) { QTest::mouseClick(fBar, button, {}, pos); }
};

TEST_F(TabBarMouse, PressSelectsAtOnce)
{
    AddTabs(3);
    Show(500);
    QTest::mousePress(fBar, Qt::LeftButton, {}, fBar->tabRect(2).center());
    EXPECT_EQ(fBar->currentIndex(), 2);
    QTest::mouseRelease(fBar, Qt::LeftButton, {}, fBar->tabRect(2).center());
    QTest::mousePress(fBar, Qt::RightButton, {}, fBar->tabRect(1).center());
    EXPECT_EQ(fBar->currentIndex(), 1);
    QTest::mouseRelease(fBar, Qt::RightButton, {}, fBar->tabRect(1).center());
}

class TabBarMouseMiddle : public TabBarMouse, public ::testing::WithParamInterface<int>
{
};

TEST_P(TabBarMouseMiddle, MiddleClickClosesTheTab)
{
    fBar->fShowCloseButton = GetParam();
    AddTabs(3);
    Show(500);
    QSignalSpy closed(fBar, &RTabBar::closeTab);
    Click(Qt::MiddleButton, fBar->tabRect(1).center());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(fBar->currentIndex(), 0);
    // Released elsewhere than pressed: nothing.
    QTest::mousePress(fBar, Qt::MiddleButton, {}, fBar->tabRect(1).center());
    QTest::mouseRelease(fBar, Qt::MiddleButton, {}, fBar->tabRect(2).center());
    EXPECT_EQ(closed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(, TabBarMouseMiddle, ::testing::Values(0, 1));

TEST_F(TabBarMouse, CloseButtonClosesOnlyTheCurrentTab)
{
    fBar->fShowCloseButton = 1;
    AddTabs(3);
    Show(500);
    QSignalSpy closed(fBar, &RTabBar::closeTab);
    // A first click on another tab's close button only selects that tab.
    Click(Qt::LeftButton, CloseRect(2).center());
    EXPECT_EQ(fBar->currentIndex(), 2);
    EXPECT_EQ(closed.count(), 0);
    Click(Qt::LeftButton, CloseRect(2).center());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), 2);
    // Elsewhere on the current tab: no close.
    Click(Qt::LeftButton, fBar->tabRect(2).topLeft() + QPoint(3, 3));
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(TabBarMouse, CloseButtonIgnoredWithoutCloseButtons)
{
    AddTabs(2);
    Show(500);
    QSignalSpy closed(fBar, &RTabBar::closeTab);
    fBar->fShowCloseButton = 1;
    const QPoint spot = CloseRect(0).center();
    fBar->fShowCloseButton = 0;
    Click(Qt::LeftButton, spot);
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(TabBarMouse, ClickOnCurrentTabOfInactiveBarSignals)
{
    AddTabs(2);
    Show(500);
    QSignalSpy changed(fBar, &RTabBar::currentChanged);
    Click(Qt::LeftButton, fBar->tabRect(0).center());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
    fBar->SetActive(1);
    Click(Qt::LeftButton, fBar->tabRect(0).center());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TabBarMouse, HoverFollowsTheMouse)
{
    AddTabs(3);
    Show(500);
    QSignalSpy hovered(fBar, &RTabBar::tabHovered);
    Hover(fBar->tabRect(1).center());
    EXPECT_EQ(fBar->GetHoveredIndex(), 1);
    Hover(fBar->tabRect(1).center() + QPoint(2, 0));
    Hover(fBar->tabRect(2).center());
    EXPECT_EQ(fBar->GetHoveredIndex(), 2);
    Hover(QPoint(480, 5));
    EXPECT_EQ(fBar->GetHoveredIndex(), -1);
    Hover(fBar->tabRect(0).center());
    Leave();
    EXPECT_EQ(fBar->GetHoveredIndex(), -1);
    EXPECT_EQ(fBar->fHoverPos, QPoint(-1, -1));
    std::vector<int> seen;
    for (const QList<QVariant>& args : hovered)
        seen.push_back(args.at(0).toInt());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -1, 0, -1}));
}

TEST_F(TabBarMouse, HoverOverScrollButtonIsNoTab)
{
    AddTabs(40);
    Show(400);
    ASSERT_TRUE(fBar->ScrollLeftButton()->isVisible());
    Hover(fBar->tabRect(0).center());
    ASSERT_EQ(fBar->GetHoveredIndex(), 0);
    Hover(fBar->ScrollLeftButton()->geometry().center());
    EXPECT_EQ(fBar->GetHoveredIndex(), -1);
}

TEST_F(TabBarMouse, HoverOverCurrentCloseButtonSetsOverClose)
{
    fBar->fShowCloseButton = 1;
    AddTabs(2);
    Show(500);
    Hover(CloseRect(0).center());
    EXPECT_EQ(fBar->fOverClose, 1);
    Hover(fBar->tabRect(0).topLeft() + QPoint(2, 2));
    EXPECT_EQ(fBar->fOverClose, 0);
    Hover(CloseRect(0).center());
    Leave();
    EXPECT_EQ(fBar->fOverClose, 0);
}

class TabBarMouseToolTip : public TabBarMouse
{
protected:
    void TearDown() override
    {
        R_SetTabToolTipMaker(nullptr);
        QToolTip::hideText();
        TabBarMouse::TearDown();
    }

    bool SendToolTip(QPoint pos)
    {
        QHelpEvent event(QEvent::ToolTip, pos, fBar->mapToGlobal(pos));
        return QApplication::sendEvent(fBar, &event);
    }
};

TEST_F(TabBarMouseToolTip, ShowsTheHookTextAndHidesOverTabsWithout)
{
    AddTabs(2);
    const QString path = QStringLiteral("/data/<b>x&y</b>/a<i>.bin");
    fBar->setTabToolTip(0, path);
    Show(500);
    EXPECT_TRUE(SendToolTip(fBar->tabRect(0).center()));
    EXPECT_EQ(QToolTip::text(), R_DefaultTabToolTip(path));
    EXPECT_TRUE(QToolTip::isVisible());
    SendToolTip(fBar->tabRect(1).center());
    EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));

    R_SetTabToolTipMaker([](const QString& p) { return QStringLiteral("made:") + p.toHtmlEscaped(); });
    SendToolTip(fBar->tabRect(0).center());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("made:") + path.toHtmlEscaped());
}

struct TipCase
{
    const char* path;
    const char* html;
};

class TabBarMouseToolTipText : public ::testing::TestWithParam<TipCase>
{
};

TEST_P(TabBarMouseToolTipText, DefaultEscapesThePath)
{
    EXPECT_EQ(R_DefaultTabToolTip(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(
    , TabBarMouseToolTipText,
    ::testing::Values(TipCase{"/home/u/file.bin", "<p style=\"white-space:pre\">/home/u/<b>file.bin</b></p>"},
                      TipCase{"/a&b/<script>.txt",
                              "<p style=\"white-space:pre\">/a&amp;b/<b>&lt;script&gt;.txt</b></p>"},
                      TipCase{"plain\"name'", "<p style=\"white-space:pre\"><b>plain&quot;name'</b></p>"}));

TEST_F(TabBarMouse, ListMenuShowsBaseNamesInTabOrder)
{
    fBar->fShowDropDownButton = 1;
    fBar->addTab(QStringLiteral("zeta"));
    fBar->addTab(QStringLiteral("alpha"));
    fBar->addTab(QStringLiteral("Caption"));
    fBar->setTabToolTip(0, QStringLiteral("/x/zeta.bin"));
    fBar->setTabToolTip(1, QStringLiteral("/y/alpha.txt"));
    Show(500);
    QMenu* menu = fBar->ListMenu();
    menu->popup(fBar->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(fBar->ListButton()->pressed, 1);
    QStringList texts;
    QList<int> data;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        data << action->data().toInt();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("zeta.bin"), QStringLiteral("alpha.txt"), QStringLiteral("Caption")}));
    EXPECT_EQ(data, (QList<int>{0, 1, 2}));
    menu->actions().at(2)->trigger();
    EXPECT_EQ(fBar->currentIndex(), 2);
    menu->hide();
    EXPECT_EQ(fBar->ListButton()->pressed, 0);
}

} // namespace

namespace {

TEST_F(TabBarMouse, MnemonicSelectsItsTab)
{
    fBar->addTab(QStringLiteral("&Alpha"));
    fBar->addTab(QStringLiteral("&Beta"));
    Show(500);
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    QTest::keyClick(fWindow.get(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(fBar->currentIndex(), 1);
    fBar->setTabEnabled(0, false);
    QTest::keyClick(fWindow.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(fBar->currentIndex(), 1);
}

} // namespace
