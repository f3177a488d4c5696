#include "RStyleOptionToolButton.h"
#include "RToolBar.h"
#include "TabBarFixture.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// Records what the tool-button control is handed, and shifts pressed contents by a known amount.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ToolButton) {
            version = option->version;
            state = option->state;
            active = option->activeSubControls;
            if (const RStyleOptionToolButton* own = RStyleOptionToolButton::FromOption(option))
                extension = {own->fNoAutoRaise, own->fArrowBar, own->fMenuArrowUp};
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ButtonShiftHorizontal)
            return 3;
        if (metric == PM_ButtonShiftVertical)
            return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    mutable int version = 0;
    mutable QStyle::State state;
    mutable QStyle::SubControls active;
    mutable std::vector<int> extension;
};

class CountingButton : public RToolButton
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        RToolButton::paintEvent(event);
    }
};

// A double click as the window system delivers it: press, release, double click, release.
void DoubleClick(QWidget* widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Bounding box of the pixels of exactly this colour.
QRect ColourBox(const QImage& image, const QColor& colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class ToolBarButtonsPaint : public TabBarFixture
{
};

struct HandleCase
{
    Qt::Orientation orientation;
    int thickness;
    int from;
    int to;
};

class ToolBarButtonsHandle : public TabBarFixture, public ::testing::WithParamInterface<HandleCase>
{
};

TEST_P(ToolBarButtonsHandle, HandleInThemeColours)
{
    const HandleCase c = GetParam();
    RToolBar bar;
    bar.setOrientation(c.orientation);
    if (c.orientation == Qt::Horizontal)
        bar.resize(120, c.thickness);
    else
        bar.resize(c.thickness, 120);
    const QImage image = bar.grab().toImage();
    auto at = [&](int along, int across) {
        return c.orientation == Qt::Horizontal ? QColor(image.pixel(3 + along, across))
                                               : QColor(image.pixel(across, 3 + along));
    };
    const QColor handle = SlotColour(301);
    const QColor back = SlotColour(5);
    for (int i = c.from; i <= c.to; ++i) {
        EXPECT_EQ(at(0, i), handle) << i;
        EXPECT_EQ(at(1, i), back) << i;
    }
    EXPECT_EQ(at(0, c.from - 1), back);
    EXPECT_EQ(at(0, c.to + 1), back);
    EXPECT_EQ(at(-1, c.from), back);
}

INSTANTIATE_TEST_SUITE_P(, ToolBarButtonsHandle,
                         ::testing::Values(HandleCase{Qt::Horizontal, 30, 10, 19},
                                           HandleCase{Qt::Horizontal, 34, 12, 22},
                                           HandleCase{Qt::Vertical, 30, 10, 19}));

TEST_F(ToolBarButtonsPaint, NativeBitLeavesTheToolkitLook)
{
    theme().fNative = 2;
    RToolBar bar;
    bar.resize(120, 30);
    const QImage image = bar.grab().toImage();
    EXPECT_NE(QColor(image.pixel(3, 15)), SlotColour(301));
    EXPECT_NE(QColor(image.pixel(60, 15)), SlotColour(5));
}

struct PressedCase
{
    bool menuPart;
    QStyle::SubControl active;
};

class ToolBarButtonsPressed : public TabBarFixture, public ::testing::WithParamInterface<PressedCase>
{
};

TEST_P(ToolBarButtonsPressed, StyleGetsTheExtendedSunkenOption)
{
    RecordingStyle style;
    QMenu menu;
    RToolButton button;
    button.setStyle(&style);
    if (GetParam().menuPart) {
        button.setMenu(&menu);
        button.setPopupMode(QToolButton::MenuButtonPopup);
    }
    button.noAutoRaise = 1;
    button.arrowBar = 0;
    button.menuArrowUp = 1;
    button.resize(40, 24);
    button.SetPressed(1);
    button.grab();
    EXPECT_EQ(style.version, 15);
    EXPECT_EQ(style.extension, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(style.state & QStyle::State_Sunken);
    EXPECT_FALSE(style.state & QStyle::State_AutoRaise);
    EXPECT_TRUE(style.active & GetParam().active);
    const QStyle::SubControl other =
        GetParam().active == QStyle::SC_ToolButton ? QStyle::SC_ToolButtonMenu : QStyle::SC_ToolButton;
    EXPECT_FALSE(style.active & other);
}

INSTANTIATE_TEST_SUITE_P(, ToolBarButtonsPressed,
                         ::testing::Values(PressedCase{true, QStyle::SC_ToolButtonMenu},
                                           PressedCase{false, QStyle::SC_ToolButton}));

TEST_F(ToolBarButtonsPaint, PressedCrossMovesByTheButtonShift)
{
    RecordingStyle style;
    const QColor red(255, 0, 0);
    auto crossBox = [&](int pressed) {
        RToolButton button;
        button.setStyle(&style);
        button.showX = 1;
        button.SetCustColor(red);
        button.resize(30, 30);
        button.SetPressed(pressed);
        return ColourBox(button.grab().toImage(), red);
    };
    const QRect up = crossBox(0);
    const QRect down = crossBox(1);
    ASSERT_FALSE(up.isEmpty());
    EXPECT_EQ(down, up.translated(3, 2));
}

TEST_F(ToolBarButtonsPaint, OptionMenuTriangleInCustomColour)
{
    const QColor green(0, 200, 0);
    RToolButton button;
    button.showOptionMenu = 1;
    button.SetCustColor(green);
    button.resize(31, 31);
    const QRect box = ColourBox(button.grab().toImage(), green);
    // Corners (cx - 4, cy - 1), (cx + 4, cy - 1), (cx, cy + 3) around the centre (15, 15).
    EXPECT_EQ(box.top(), 14);
    EXPECT_LE(box.bottom(), 18);
    EXPECT_GE(box.left(), 11);
    EXPECT_LE(box.right(), 19);
}

TEST_F(ToolBarButtonsPaint, SameCustomColourDoesNotRepaint)
{
    CountingButton button;
    button.resize(30, 30);
    button.SetCustColor(QColor(1, 2, 3));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QApplication::processEvents();
    button.paints = 0;
    button.SetCustColor(QColor(1, 2, 3));
    QApplication::processEvents();
    EXPECT_EQ(button.paints, 0);
    button.SetCustColor(QColor(4, 5, 6));
    EXPECT_TRUE(WaitFor([&] { return button.paints > 0; }));
}

class ToolBarButtonsMouse : public TabBarFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ToolBarButtonsMouse, RightPressNeverPresses)
{
    RToolButton button;
    button.customPress = GetParam();
    button.resize(30, 30);
    QSignalSpy pressed(&button, &QAbstractButton::pressed);
    QSignalSpy menuAsked(&button, &QWidget::customContextMenuRequested);
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(15, 15));
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(menuAsked.count(), 1);
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(15, 15));
}

INSTANTIATE_TEST_SUITE_P(, ToolBarButtonsMouse, ::testing::Values(0, 1));

TEST_F(ToolBarButtonsPaint, CustomPressInstantPopupOnlySignals)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    RToolButton button;
    button.customPress = 1;
    button.setMenu(&menu);
    button.setPopupMode(QToolButton::InstantPopup);
    button.resize(30, 30);
    QSignalSpy pressed(&button, &QAbstractButton::pressed);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(button.isDown());
    EXPECT_FALSE(menu.isVisible());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ToolBarButtonsPaint, CustomPressMenuButtonEmitsPopupOnTheArrow)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    RToolButton button;
    button.customPress = 1;
    button.setMenu(&menu);
    button.setPopupMode(QToolButton::MenuButtonPopup);
    button.resize(50, 30);
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    const QRect arrow =
        button.style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, &button);
    ASSERT_TRUE(arrow.isValid());
    QSignalSpy popup(&button, &RToolButton::popup);
    QTest::mousePress(&button, Qt::LeftButton, {}, arrow.center());
    EXPECT_EQ(popup.count(), 1);
    EXPECT_FALSE(menu.isVisible());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, arrow.center());
}

class ToolBarButtonsDoubleClick : public TabBarFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ToolBarButtonsDoubleClick, DoubleClickPressesOnlyWithTheSwitch)
{
    RToolButton button;
    button.doubleClickPresses = GetParam();
    button.resize(30, 30);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy doubled(&button, &RToolButton::doubleClicked);
    DoubleClick(&button, QPoint(15, 15));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), GetParam() ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(, ToolBarButtonsDoubleClick, ::testing::Values(0, 1));

TEST_F(ToolBarButtonsPaint, DoubleClickOnScrollButtonScrollsTwice)
{
    AddTabs(40);
    Show(400);
    RToolButton* right = fBar->ScrollRightButton();
    ASSERT_TRUE(right->isVisible());
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(8, 8));
    const int once = fBar->ScrollOffset();
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(8, 8));
    const int twice = fBar->ScrollOffset();
    ASSERT_GT(twice, once);

    // The same from the start, by one double click.
    fBar->ScrollTabs(-fBar->ScrollOffset());
    ASSERT_EQ(fBar->ScrollOffset(), 0);
    DoubleClick(right, QPoint(8, 8));
    EXPECT_EQ(fBar->ScrollOffset(), twice);
}

} // namespace
