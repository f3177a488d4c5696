#include "EventsCaughtUp.h"
#include "TabGroupFixture.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QRubberBand>
#include <QStackedWidget>

namespace {

class TabWidgetTest : public TabGroupFixture
{
};

// dragTab passes its data by reference, which QSignalSpy cannot record.
class DragTabSpy : public QList<QVariantList>
{
public:
    explicit DragTabSpy(RTabWidget* group)
    {
        QObject::connect(group, &RTabWidget::dragTab, group, [this](int place, int index, QByteArray& data) {
            append({place, index, data});
        });
    }
};

struct InsertCase
{
    const char* name;
    QSize size;
    QPoint point;
    bool below;
    bool right;
    int source;
    int expected;
};

class TabWidgetInsertTest : public TabGroupFixture, public ::testing::WithParamInterface<InsertCase>
{
};

TEST_P(TabWidgetInsertTest, PointGivesInsertPosition)
{
    const InsertCase& c = GetParam();
    RTabWidget* group = MakeGroup(2, c.size);
    ASSERT_LT(group->tabBar()->height(), 70);
    group->fAllowDropBelow = c.below;
    group->fAllowDropRight = c.right;
    group->DragEnterEvent(c.point, c.source, QPixmap());
    EXPECT_EQ(group->fInsertTabPosition, c.expected);
    group->DragLeaveEvent();
    EXPECT_EQ(group->fInsertTabPosition, -1);
}

INSTANTIATE_TEST_SUITE_P(
    TabWidgetBands, TabWidgetInsertTest,
    ::testing::Values(InsertCase{"LowGroupHasNoBottomBand", {300, 80}, {295, 79}, true, true, 0, 3},
                      InsertCase{"RightNotAllowed", {300, 80}, {295, 79}, true, false, 0, 0},
                      InsertCase{"OwnGroupPageArea", {300, 80}, {295, 79}, true, false, 1, -1},
                      InsertCase{"AboveBottomBand", {300, 300}, {10, 200}, true, true, 0, 0},
                      InsertCase{"FirstRowOfBottomBand", {300, 300}, {10, 201}, true, true, 0, 2},
                      InsertCase{"BothBandsBelowWins", {300, 300}, {295, 295}, true, true, 0, 2},
                      InsertCase{"RightBandFromOwnGroup", {300, 300}, {295, 150}, false, true, 1, 3},
                      InsertCase{"SmallGroupHasNoBands", {90, 90}, {85, 85}, true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabWidgetTest, PageAreaDropOfOwnTabIsNotTaken)
{
    RTabWidget* group = MakeGroup(2, {300, 300});
    DragTabSpy spy(group);
    group->DragEnterEvent({50, 150}, 1, QPixmap());
    EXPECT_FALSE(group->DropEvent({50, 150}));
    // A drop is reported from a zero timer, which has fired by then.
    ASSERT_TRUE(EventsCaughtUp());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TabWidgetTest, BarDropWithoutInsertIndexIsTakenSilently)
{
    RTabWidget* group = MakeGroup(2, {300, 300});
    DragTabSpy spy(group);
    ASSERT_EQ(group->tabBar()->fInsertIndex, -1);
    EXPECT_TRUE(group->DropEvent({5, 5}));
    // A drop is reported from a zero timer, which has fired by then.
    ASSERT_TRUE(EventsCaughtUp());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TabWidgetTest, DropsArriveDeferredAsOneSignal)
{
    RTabWidget* group = MakeGroup(2, {300, 300});
    DragTabSpy spy(group);
    QPixmap image(40, 20);
    image.fill(Qt::red);
    // The free part of the bar, right of the last tab.
    const QPoint free(group->tabBar()->tabRect(1).right() + 10, 5);
    group->DragEnterEvent(free, 0, image);
    EXPECT_EQ(group->tabBar()->fInsertIndex, 2);
    EXPECT_TRUE(group->DropEvent(free));
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(WaitFor([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toInt(), 2);
    EXPECT_TRUE(spy[0][2].toByteArray().isEmpty());
    EXPECT_FALSE(group->InsertMarker() && group->InsertMarker()->isVisible());

    group->fAllowDropRight = true;
    group->DragEnterEvent({295, 150}, 0, image);
    EXPECT_TRUE(group->DropEvent({295, 150}));
    ASSERT_TRUE(WaitFor([&] { return spy.count() == 2; }));
    EXPECT_EQ(spy[1][0].toInt(), 3);
    EXPECT_EQ(spy[1][1].toInt(), -1);
}

TEST_F(TabWidgetTest, WorkspaceDragIsAcceptedAndItsBytesPassedOn)
{
    RTabWidget* group = MakeGroup(1, {300, 300});
    DragTabSpy spy(group);
    QMimeData other;
    other.setText(QStringLiteral("x"));
    QDragEnterEvent refused(QPoint(50, 150), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(group, &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData items;
    const QByteArray bytes("\x01\x02opaque", 8);
    items.setData(QLatin1String(RTabWidget::kWorkspaceMime), bytes);
    QDragEnterEvent enter(QPoint(50, 150), Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(group, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(group->fInsertTabPosition, 0);
    QDropEvent drop(QPointF(50, 150), Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(group, &drop);
    ASSERT_TRUE(WaitFor([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy[0][0].toInt(), 0);
    EXPECT_EQ(spy[0][1].toInt(), -1);
    EXPECT_EQ(spy[0][2].toByteArray(), bytes);
}

TEST_F(TabWidgetTest, MarkerCoversThePlaceOfTheDrop)
{
    RTabWidget* group = MakeGroup(1, {300, 300});
    const int top = group->tabBar()->height();
    struct Case
    {
        int position;
        QRect rect;
    } cases[] = {{0, QRect(0, top, 300, 300 - top)},
                 {2, QRect(0, top + (300 - top) / 2, 300, 300 - top - (300 - top) / 2)},
                 {3, QRect(150, top, 150, 300 - top)}};
    for (const Case& c : cases) {
        group->setInsertTabPosition(c.position);
        ASSERT_NE(group->InsertMarker(), nullptr);
        EXPECT_TRUE(group->InsertMarker()->isVisible()) << c.position;
        EXPECT_EQ(group->InsertMarker()->geometry(), c.rect) << c.position;
    }
    group->setInsertTabPosition(-1);
    EXPECT_FALSE(group->InsertMarker()->isVisible());
}

struct KeyCase
{
    const char* name;
    int tabs;
    int current;
    int key;
    Qt::KeyboardModifiers modifiers;
    int disabled;
    int expected;
};

class TabWidgetKeyTest : public TabGroupFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TabWidgetKeyTest, ControlTabCyclesThroughTabs)
{
    const KeyCase& c = GetParam();
    RTabWidget* group = MakeGroup(c.tabs, {300, 200});
    group->setCurrentIndex(c.current);
    if (c.disabled >= 0)
        group->setTabEnabled(c.disabled, false);
    QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
    key.setAccepted(true);
    QApplication::sendEvent(group, &key);
    EXPECT_EQ(group->currentIndex(), c.expected);
    EXPECT_EQ(key.isAccepted(), c.tabs > 1);
}

INSTANTIATE_TEST_SUITE_P(
    TabWidgetKeys, TabWidgetKeyTest,
    ::testing::Values(KeyCase{"BacktabWrapsToLast", 3, 0, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1,
                              2},
                      KeyCase{"ShiftTabWrapsToLast", 3, 0, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1, 2},
                      KeyCase{"TabWrapsToFirst", 3, 2, Qt::Key_Tab, Qt::ControlModifier, -1, 0},
                      KeyCase{"DisabledTabIsNotSkipped", 3, 0, Qt::Key_Tab, Qt::ControlModifier, 1, 1},
                      KeyCase{"SingleTabIgnored", 1, 0, Qt::Key_Tab, Qt::ControlModifier, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Removes a tab of another group from inside its own removal, as a page deletion closing another group does,
// then tries to switch tabs of a third group.
class NestingTabWidget : public RTabWidget
{
public:
    RTabWidget* fOther = nullptr;
    RTabWidget* fThird = nullptr;
    bool fLockedAfterNested = false;

protected:
    void tabRemoved(int) override
    {
        if (!fOther)
            return;
        RTabWidget* other = fOther;
        fOther = nullptr;
        other->removeTab(0);
        fLockedAfterNested = IsLocked();
        fThird->setCurrentIndex(1);
    }
};

TEST_F(TabWidgetTest, RemovalLocksTabSwitchingEvenWhenNested)
{
    RTabWidget* other = MakeGroup(2, {200, 200});
    RTabWidget* third = MakeGroup(2, {200, 200});
    auto* group = new NestingTabWidget;
    group->setParent(fWindow.get());
    AddPage(group, QStringLiteral("A"));
    AddPage(group, QStringLiteral("B"));
    group->fOther = other;
    group->fThird = third;
    group->removeTab(0);
    EXPECT_TRUE(group->fLockedAfterNested);
    EXPECT_EQ(third->currentIndex(), 0);
    EXPECT_EQ(other->count(), 1);
    EXPECT_FALSE(RTabWidget::IsLocked());
    third->setCurrentIndex(1);
    EXPECT_EQ(third->currentIndex(), 1);
}

TEST_F(TabWidgetTest, RemovingTheLastTabKeepsThePageAndSignalsNothing)
{
    RTabWidget* group = MakeGroup(1, {200, 200});
    QPointer<QWidget> page = group->widget(0);
    QSignalSpy spy(group, &RTabWidget::currentChanged);
    group->removeTab(0);
    EXPECT_EQ(group->count(), 0);
    EXPECT_EQ(spy.count(), 0);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(group->stack()->indexOf(page), -1);
    delete page.data();
}

TEST_F(TabWidgetTest, EmptyGroupPaintsEditorBackgroundAndOffersMenu)
{
    SetSlot(13, QColor(12, 34, 56));
    for (int tabs : {0, 1}) {
        RTabWidget* group = MakeGroup(tabs, {200, 200});
        group->raise();
        if (tabs)
            group->widget(0)->setAttribute(Qt::WA_NoSystemBackground);
        QSignalSpy spy(group, &RTabWidget::backgroundContextMenu);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 150), QPoint(321, 654));
        QApplication::sendEvent(group, &menu);
        const QImage image = group->grab().toImage();
        if (tabs == 0) {
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy[0][0].toPoint(), QPoint(321, 654));
            EXPECT_EQ(QColor(image.pixel(100, 150)), QColor(12, 34, 56));
        } else {
            EXPECT_EQ(spy.count(), 0);
            EXPECT_NE(QColor(image.pixel(100, 150)), QColor(12, 34, 56));
        }
        delete group;
    }
}

TEST_F(TabWidgetTest, MovedTabCarriesItsPage)
{
    RTabWidget* group = MakeGroup(3, {300, 200});
    QWidget* first = group->widget(0);
    QSignalSpy spy(group, &RTabWidget::tabMoved);
    group->_q_tabMoved(0, 2);
    EXPECT_EQ(group->widget(2), first);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][1].toInt(), 2);
    EXPECT_EQ(group->insertTab(0, nullptr, QStringLiteral("x")), -1);
}

} // namespace
