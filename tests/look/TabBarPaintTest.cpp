#include "RStandardTabs.h"
#include "TabBarFixture.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

namespace {

// Three tabs: 0 current, 1 read-only, 2 under the mouse; close buttons on.
class TabBarPaint : public TabBarFixture
{
protected:
    void SetUp() override
    {
        TabBarFixture::SetUp();
        fBar->fShowCloseButton = 1;
        AddTabs(3);
        fBar->SetTabShowReadOnly(1, 1);
        Show(500);
        Hover(fBar->tabRect(2).topLeft() + QPoint(3, 3));
    }

    // A spot of the tab's fill: clear of the caption, the close button, the marks and the base rows.
    QPoint FillSpot(int index) const { return fBar->tabRect(index).topLeft() + QPoint(3, 6); }

    static int CountColour(const QImage& image, const QRect& area, const QColor& colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
        }
        return count;
    }

    // The mark's place per (x, y) = the close button's top-left corner moved up and left by one.
    QPoint MarkOrigin(int index) const { return CloseRect(index).topLeft() - QPoint(1, 1); }

    // Every opaque pixel of the image shows at its place.
    static void ExpectImageAt(const QImage& shot, const QString& resource, QPoint at)
    {
        const QImage mark = QImage(resource).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(mark.size(), QSize(12, 12)) << resource.toStdString();
        int opaque = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const QColor c = QColor::fromRgba(mark.pixel(x, y));
                if (c.alpha() != 255)
                    continue;
                ++opaque;
                EXPECT_EQ(QColor(shot.pixel(at + QPoint(x, y))), QColor(c.rgb())) << x << "," << y;
            }
        }
        EXPECT_GT(opaque, 10);
    }
};

TEST_F(TabBarPaint, FillsByState)
{
    const QImage shot = Grab();
    const QString folder =
        qEnvironmentVariable("ZYQ_ARTIFACT_DIR", QDir::current().filePath(QStringLiteral("artifacts")));
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(QStringLiteral("TabBarPaint.png")));

    EXPECT_EQ(Pixel(shot, FillSpot(0)), SlotColour(59));
    EXPECT_EQ(Pixel(shot, FillSpot(1)), SlotColour(63));
    EXPECT_EQ(Pixel(shot, FillSpot(2)), SlotColour(61));
    // Bar background and the free columns at the end.
    EXPECT_EQ(Pixel(shot, 495, 5), SlotColour(63));
}

TEST_F(TabBarPaint, UnsetBackSlotLeavesOtherTabsUnfilled)
{
    // In title-bar mode the bar's background differs from the tabs' own fill.
    fBar->fInTitleBar = 1;
    QImage shot = Grab();
    EXPECT_EQ(Pixel(shot, FillSpot(1)), SlotColour(63));
    UnsetSlot(63);
    shot = Grab();
    EXPECT_EQ(Pixel(shot, FillSpot(1)), SlotColour(304));
    EXPECT_EQ(Pixel(shot, FillSpot(0)), SlotColour(59));
}

TEST_F(TabBarPaint, DivisionLineUnderUnselectedTabs)
{
    const QImage shot = Grab();
    const QRect other = fBar->tabRect(1);
    const QRect current = fBar->tabRect(0);
    for (int y : {other.bottom(), other.bottom() - 1})
        EXPECT_EQ(Pixel(shot, other.left() + 3, y), SlotColour(64)) << y;
    EXPECT_EQ(Pixel(shot, other.left() + 3, other.bottom() - 2), SlotColour(63));
    EXPECT_EQ(Pixel(shot, current.left() + 3, current.bottom()), SlotColour(59));
}

TEST_F(TabBarPaint, TitleBarModeColoursAndNoDivisionLine)
{
    fBar->fInTitleBar = 1;
    const QImage shot = Grab();
    const QRect other = fBar->tabRect(1);
    EXPECT_EQ(Pixel(shot, other.left() + 3, other.bottom()), SlotColour(63));
    EXPECT_EQ(Pixel(shot, 497, 3), SlotColour(304));
    EXPECT_EQ(fBar->palette().color(QPalette::WindowText), SlotColour(306));
    EXPECT_EQ(fBar->ListButton()->palette().color(QPalette::Window), SlotColour(304));
}

class TabBarPaintRounded : public TabBarPaint, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TabBarPaintRounded, AccentLineOnTheSelectedTab)
{
    theme().fRounded = 1;
    const bool accent = GetParam();
    if (!accent)
        UnsetSlot(318);
    const QImage shot = Grab();
    const QRect current = fBar->tabRect(0);
    const int x = current.center().x();
    const QColor top = accent ? SlotColour(318) : SlotColour(59);
    EXPECT_EQ(Pixel(shot, x, current.top()), top);
    EXPECT_EQ(Pixel(shot, x, current.top() + 1), top);
    EXPECT_EQ(Pixel(shot, x, current.top() + 2), SlotColour(59));
    const QRect other = fBar->tabRect(1);
    EXPECT_EQ(Pixel(shot, other.left() + 8, other.top()), SlotColour(63));
    EXPECT_EQ(Pixel(shot, other.left() + 8, other.bottom()), SlotColour(64));
}

INSTANTIATE_TEST_SUITE_P(, TabBarPaintRounded, ::testing::Values(true, false));

TEST_F(TabBarPaint, CloseButtonsByStateAndHover)
{
    QImage shot = Grab();
    // The current tab always, a hovered one in the other colour, the third not at all.
    EXPECT_GT(CountColour(shot, CloseRect(0).translated(1, 0), SlotColour(313)), 5);
    EXPECT_GT(CountColour(shot, CloseRect(2).translated(1, 0), SlotColour(314)), 5);
    EXPECT_EQ(CountColour(shot, CloseRect(1).adjusted(-1, -1, 2, 1), SlotColour(314)), 0);
    EXPECT_EQ(CountColour(shot, CloseRect(1).adjusted(-1, -1, 2, 1), SlotColour(313)), 0);
    // No hover background on another tab's button, even with the mouse on it.
    Hover(CloseRect(2).center());
    shot = Grab();
    EXPECT_EQ(Pixel(shot, CloseRect(2).left() + 2, CloseRect(2).top() + 1), SlotColour(61));

    Hover(CloseRect(0).center());
    ASSERT_EQ(fBar->fOverClose, 1);
    shot = Grab();
    const QRect r = CloseRect(0);
    EXPECT_GT(CountColour(shot, r.translated(1, 0), SlotColour(315)), 5);
    EXPECT_EQ(CountColour(shot, r.translated(1, 0), SlotColour(313)), 0);
    // Slot 316 at the opacity of slot 317 (128) over the current tab's fill.
    const QColor back = SlotColour(316);
    const QColor under = SlotColour(59);
    const QColor seen = Pixel(shot, r.left() + 2, r.top() + 1);
    EXPECT_NEAR(seen.red(), (back.red() * 128 + under.red() * 127) / 255, 2);
    EXPECT_NEAR(seen.green(), (back.green() * 128 + under.green() * 127) / 255, 2);
    EXPECT_NEAR(seen.blue(), (back.blue() * 128 + under.blue() * 127) / 255, 2);
}

TEST_F(TabBarPaint, MarksBesideTheCloseButton)
{
    const QImage shot = Grab();
    ExpectImageAt(shot, QStringLiteral(":/Icons/resources/readonly_12.png"), MarkOrigin(1) - QPoint(13, 0));
    fBar->SetTabShowKeepTime(1, 1);
    const QImage both = Grab();
    ExpectImageAt(both, QStringLiteral(":/Icons/resources/keep_time_12.png"), MarkOrigin(1) - QPoint(14, 0));
    ExpectImageAt(both, QStringLiteral(":/Icons/resources/readonly_12.png"), MarkOrigin(1) - QPoint(26, 0));
}

TEST_F(TabBarPaint, NativeFileTabsKeepOurCaptionsButtonsAndMarks)
{
    theme().fNative = 16;
    const QImage shot = Grab();
    EXPECT_NE(Pixel(shot, FillSpot(1)), SlotColour(63));
    EXPECT_NE(Pixel(shot, FillSpot(0)), SlotColour(59));
    EXPECT_GT(CountColour(shot, CloseRect(0).translated(1, 0), SlotColour(313)), 5);
    ExpectImageAt(shot, QStringLiteral(":/Icons/resources/readonly_12.png"), MarkOrigin(1) - QPoint(13, 0));
    EXPECT_GT(CountColour(shot, fBar->tabRect(1), SlotColour(62)), 5);
    EXPECT_EQ(Pixel(shot, 497, 3), SlotColour(63));
}

TEST_F(TabBarPaint, CaptionColoursByState)
{
    const QImage shot = Grab();
    EXPECT_GT(CountColour(shot, fBar->tabRect(0), SlotColour(58)), 5);
    EXPECT_GT(CountColour(shot, fBar->tabRect(1), SlotColour(62)), 5);
    EXPECT_GT(CountColour(shot, fBar->tabRect(2), SlotColour(60)), 5);
}

class TabBarPaintScrolled : public TabBarFixture
{
};

TEST_F(TabBarPaintScrolled, TearLinesAndFreeColumns)
{
    fBar->fShowDropDownButton = 1;
    AddTabs(40);
    Show(500);
    fBar->setCurrentIndex(20);
    fBar->SkipAnimatedScroll();
    ASSERT_TRUE(fBar->ScrollLeftButton()->isVisible());
    ASSERT_TRUE(fBar->ScrollRightButton()->isEnabled());
    const QImage shot = Grab();
    const int y = fBar->height() / 2;
    EXPECT_EQ(Pixel(shot, 0, y), SlotColour(312));
    EXPECT_EQ(Pixel(shot, 500 - fBar->ExtraWidth() - 1, y), SlotColour(312));
    EXPECT_NE(Pixel(shot, 1, 6), SlotColour(312));
    for (int x = 496; x < 500; ++x)
        EXPECT_EQ(Pixel(shot, x, y), SlotColour(63)) << x;
}

struct ArrowCase
{
    bool enabled;
    QColor window;
    int alpha;
};

class TabBarPaintArrow : public ::testing::TestWithParam<ArrowCase>
{
};

TEST_P(TabBarPaintArrow, DisabledArrowOpacity)
{
    QToolButton button;
    QStyleOption option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, 16, 16);
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Window, GetParam().window);
    if (GetParam().enabled)
        option.state |= QStyle::State_Enabled;
    else
        option.state &= ~QStyle::State_Enabled;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    EXPECT_EQ(RTabBar::DrawTabBarArrow(QStyle::PE_IndicatorArrowDown, &option, &painter, &button, button.style()), 1);
    painter.end();
    int most = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            most = qMax(most, qAlpha(image.pixel(x, y)));
    }
    EXPECT_EQ(most, GetParam().alpha);
}

INSTANTIATE_TEST_SUITE_P(, TabBarPaintArrow,
                         ::testing::Values(ArrowCase{false, QColor(240, 240, 240), 48},
                                           ArrowCase{false, QColor(20, 130, 20), 48},
                                           ArrowCase{false, QColor(30, 30, 30), 78},
                                           ArrowCase{true, QColor(30, 30, 30), 255}));

TEST(TabBarPaintWidgets, ArrowOnlyForButtonsCombosAndMenus)
{
    QLabel label;
    QStyleOption option;
    option.initFrom(&label);
    QImage image(16, 16, QImage::Format_ARGB32);
    QPainter painter(&image);
    EXPECT_EQ(RTabBar::DrawTabBarArrow(QStyle::PE_IndicatorArrowLeft, &option, &painter, &label, label.style()), 0);
    EXPECT_EQ(RTabBar::DrawTabBarArrow(QStyle::PE_IndicatorArrowLeft, &option, &painter, nullptr, label.style()), 0);
}

class TabBarPaintStandard : public TabBarFixture
{
};

TEST_F(TabBarPaintStandard, StandardTabsKeepTheBaseLook)
{
    RStandardTabs standard;
    QTabWidget plain;
    standard.addTab(new QWidget, QStringLiteral("A"));
    plain.addTab(new QWidget, QStringLiteral("A"));
    auto shapeResult = [](QTabWidget& widget) {
        QTabBar* bar = widget.tabBar();
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = QRect(0, 0, 40, 20);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        return std::make_pair(RTabBar::DrawTabBarShape(&option, &painter, bar, bar->style()),
                              RTabBar::DrawTabBarLabel(&option, &painter, bar, bar->style()));
    };
    EXPECT_EQ(shapeResult(standard), std::make_pair(0, 0));
    EXPECT_EQ(shapeResult(plain), std::make_pair(1, 1));
    EXPECT_EQ(RTabBar::CheckStandardTabs(standard.tabBar()), 1);
    EXPECT_EQ(RTabBar::CheckStandardTabs(plain.tabBar()), 0);
}

TEST_F(TabBarPaintStandard, DockTabsUseTheirOwnSlots)
{
    // A tab of the toolkit's bars (version below 15, not document mode): dock-tab colours.
    QTabWidget widget;
    QTabBar* bar = widget.tabBar();
    QStyleOptionTab option;
    option.initFrom(bar);
    option.rect = QRect(0, 0, 40, 20);
    option.shape = QTabBar::RoundedNorth;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_EQ(RTabBar::DrawTabBarShape(&option, &painter, bar, bar->style()), 1);
    option.state |= QStyle::State_Selected;
    option.rect = QRect(20, 0, 20, 20);
    RTabBar::DrawTabBarShape(&option, &painter, bar, bar->style());
    painter.end();
    EXPECT_EQ(QColor(image.pixel(5, 5)), SlotColour(56));
    EXPECT_EQ(QColor(image.pixel(5, 19)), SlotColour(57));
    EXPECT_EQ(QColor(image.pixel(25, 5)), SlotColour(52));
    EXPECT_EQ(QColor(image.pixel(25, 19)), SlotColour(52));
    theme().fNative = 8;
    QPainter again(&image);
    EXPECT_EQ(RTabBar::DrawTabBarShape(&option, &again, bar, bar->style()), 0);
}

} // namespace
