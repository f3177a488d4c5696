#include "AppStyleFixture.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"

#include <QComboBox>
#include <QDialog>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyleOption>

namespace {

class AppStyleUnix : public AppStyleFixture
{
};

// ---- Metrics and sizes ----

struct MetricCase
{
    QStyle::PixelMetric metric;
    int value;
};

class AppStyleUnixMetric : public AppStyleFixture, public ::testing::WithParamInterface<MetricCase>
{
};

TEST_P(AppStyleUnixMetric, OwnMetrics)
{
    EXPECT_EQ(fUnix->pixelMetric(GetParam().metric), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(, AppStyleUnixMetric,
                         ::testing::Values(MetricCase{QStyle::PM_MenuButtonIndicator, 12},
                                           MetricCase{QStyle::PM_DockWidgetSeparatorExtent, 4},
                                           MetricCase{QStyle::PM_TabBarTabVSpace, 8},
                                           MetricCase{QStyle::PM_ToolBarItemSpacing, 0}));

TEST_F(AppStyleUnix, OtherMetricsAndSizesAreTheBase)
{
    for (QStyle::PixelMetric metric : {QStyle::PM_ButtonMargin, QStyle::PM_ScrollBarExtent, QStyle::PM_SmallIconSize})
        EXPECT_EQ(fUnix->pixelMetric(metric), fBase->pixelMetric(metric)) << metric;

    QStyleOptionToolButton button;
    EXPECT_EQ(fUnix->sizeFromContents(QStyle::CT_ToolButton, &button, QSize(30, 20), nullptr), QSize(38, 28));

    QStyleOptionMenuItem item;
    item.text = QStringLiteral("Open");
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.fontMetrics = QFontMetrics(QApplication::font());
    const QSize base = fUnix->baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(40, 16), nullptr);
    EXPECT_EQ(fUnix->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(40, 16), nullptr), base + QSize(0, 2));

    QStyleOptionButton push;
    EXPECT_EQ(fUnix->sizeFromContents(QStyle::CT_PushButton, &push, QSize(40, 16), nullptr),
              fUnix->baseStyle()->sizeFromContents(QStyle::CT_PushButton, &push, QSize(40, 16), nullptr));
}

// ---- Menus ----

TEST_F(AppStyleUnix, MenuPanelHasItsOnePixelOutline)
{
    QStyleOption option;
    option.rect = QRect(0, 0, 30, 20);
    const QImage image =
        Paint(QSize(30, 20), [&](QPainter& p) { fUnix->drawPrimitive(QStyle::PE_PanelMenu, &option, &p, nullptr); });
    // The rectangle to (right - 1, bottom - 1) strokes the outermost rows and columns.
    for (QPoint pt : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 19), QPoint(29, 19), QPoint(14, 0), QPoint(0, 9)})
        EXPECT_EQ(Pixel(image, pt.x(), pt.y()), Colour(193)) << pt.x() << "," << pt.y();
    EXPECT_EQ(Pixel(image, 14, 9), Colour(188));
    EXPECT_EQ(Pixel(image, 1, 1), Colour(188));
    EXPECT_EQ(Pixel(image, 28, 18), Colour(188));
}

struct MenuTextCase
{
    const char* name;
    QString text;
    bool enabled;
    QString label;    // what the item's text must read: empty for "elided"
    QString shortcut; // the shortcut drawn apart, or empty
};

class AppStyleUnixMenuText : public AppStyleFixture, public ::testing::WithParamInterface<MenuTextCase>
{
};

TEST_P(AppStyleUnixMenuText, TextIsDrawnOnceElidedInTheMiddle)
{
    const MenuTextCase& c = GetParam();
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 160, 24);
    item.text = c.text;
    item.font = QApplication::font();
    item.fontMetrics = QFontMetrics(item.font);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.state = c.enabled ? QStyle::State_Enabled : QStyle::State_None;
    item.reservedShortcutWidth = c.shortcut.isEmpty() ? 0 : 40;
    RecordingDevice device(160, 24);
    {
        QPainter p(&device);
        fUnix->drawControl(QStyle::CE_MenuItem, &item, &p, nullptr);
    }
    QStringList texts;
    QList<QColor> pens;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Text)) {
        texts << op.text;
        pens << op.pen;
    }
    const QColor pen = Colour(c.enabled ? 187 : 189);
    QStringList expected;
    if (!c.shortcut.isEmpty())
        expected << c.shortcut;
    if (c.label.isEmpty()) {
        ASSERT_EQ(texts.size(), expected.size() + 1) << texts.join('|').toStdString();
        const QString drawn = texts.last();
        EXPECT_TRUE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
        const QString label = c.text.section(QLatin1Char('\t'), 0, 0);
        EXPECT_TRUE(drawn.startsWith(label.left(2))) << drawn.toStdString();
        EXPECT_TRUE(drawn.endsWith(label.right(2))) << drawn.toStdString();
        texts.removeLast();
    } else {
        expected << c.label;
    }
    EXPECT_EQ(texts, expected);
    for (const QColor& colour : pens)
        EXPECT_EQ(colour, pen);
}

INSTANTIATE_TEST_SUITE_P(
    , AppStyleUnixMenuText,
    ::testing::Values(MenuTextCase{"Fits", QStringLiteral("Open"), true, QStringLiteral("Open"), QString()},
                      MenuTextCase{"DisabledOnce", QStringLiteral("Open"), false, QStringLiteral("Open"), QString()},
                      MenuTextCase{"Elided", QStringLiteral("An entry whose text is far too long for the menu"), true,
                                   QString(), QString()},
                      MenuTextCase{"ShortcutWhole", QStringLiteral("Save Everything Now and Always\tCtrl+Shift+S"),
                                   true, QString(), QStringLiteral("Ctrl+Shift+S")}),
    [](const ::testing::TestParamInfo<MenuTextCase>& info) { return std::string(info.param.name); });

TEST_F(AppStyleUnix, SeparatorIsOneLineAndSelectionAnInsetFill)
{
    QStyleOptionMenuItem item;
    item.rect = QRect(0, 0, 100, 9);
    item.menuItemType = QStyleOptionMenuItem::Separator;
    item.state = QStyle::State_Enabled;
    RecordingDevice device(100, 9);
    {
        QPainter p(&device);
        fUnix->drawControl(QStyle::CE_MenuItem, &item, &p, nullptr);
    }
    const auto lines = device.OfKind(RecordedOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, QLineF(5, 4.5, 94, 4.5));
    EXPECT_EQ(lines[0].pen, Colour(192));
    EXPECT_TRUE(device.OfKind(RecordedOp::Text).empty());

    QStyleOptionMenuItem normal;
    normal.rect = QRect(0, 0, 100, 24);
    normal.text = QStringLiteral("Open");
    normal.menuItemType = QStyleOptionMenuItem::Normal;
    normal.fontMetrics = QFontMetrics(QApplication::font());
    for (QStyle::State state :
         {QStyle::State(QStyle::State_Enabled | QStyle::State_Selected), QStyle::State(QStyle::State_Selected)}) {
        normal.state = state;
        const QImage image =
            Paint(QSize(100, 24), [&](QPainter& p) { fUnix->drawControl(QStyle::CE_MenuItem, &normal, &p, nullptr); });
        const bool selected = state & QStyle::State_Enabled;
        EXPECT_EQ(Pixel(image, 1, 1), selected ? Colour(191) : QColor(Qt::white));
        EXPECT_EQ(Pixel(image, 98, 22), selected ? Colour(191) : QColor(Qt::white));
        EXPECT_EQ(Pixel(image, 0, 0), QColor(Qt::white));
        EXPECT_EQ(Pixel(image, 99, 23), QColor(Qt::white));
    }
}

TEST_F(AppStyleUnix, MenuIconsAre20UnlessInAComboPopup)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::red);
    QComboBox combo;
    combo.setIconSize(QSize(12, 12));
    for (QWidget* widget : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&combo)}) {
        QStyleOptionMenuItem item;
        item.rect = QRect(0, 0, 160, 28);
        item.text = QStringLiteral("Item");
        item.icon = QIcon(pixmap);
        item.maxIconWidth = 20;
        item.fontMetrics = QFontMetrics(QApplication::font());
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.state = QStyle::State_Enabled;
        RecordingDevice device(160, 28);
        {
            QPainter p(&device);
            fUnix->drawControl(QStyle::CE_MenuItem, &item, &p, widget);
        }
        const auto pixmaps = device.OfKind(RecordedOp::Pixmap);
        ASSERT_EQ(pixmaps.size(), 1u);
        EXPECT_EQ(pixmaps[0].bounds.size().toSize(), widget ? QSize(12, 12) : QSize(20, 20));
    }
}

// ---- Scroll bars ----

enum class Container
{
    MainWindow,
    Dialog,
    Floating
};

struct ScrollRuleCase
{
    int rounded;
    int native;
    Container container;
    int expected;
};

class AppStyleUnixScrollRule : public AppStyleFixture, public ::testing::WithParamInterface<ScrollRuleCase>
{
};

TEST_P(AppStyleUnixScrollRule, ThemedOnlyWhereTheBitsAndWindowAllow)
{
    const ScrollRuleCase& c = GetParam();
    theme().fRounded = c.rounded;
    theme().fNative = c.native;
    std::unique_ptr<QWidget> window;
    QWidget* host = nullptr;
    switch (c.container) {
    case Container::MainWindow:
        window = std::make_unique<QMainWindow>();
        host = new QWidget(window.get());
        break;
    case Container::Dialog: {
        window = std::make_unique<QDialog>();
        host = new QWidget(window.get());
        break;
    }
    case Container::Floating: {
        auto floating = std::make_unique<RFloatingDockWindow>(nullptr);
        host = new QWidget(floating->ContentWidget());
        window = std::move(floating);
        break;
    }
    }
    auto* bar = new QScrollBar(Qt::Vertical, host);
    EXPECT_EQ(RStyleUnix::UseThemedScrollBar(bar), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , AppStyleUnixScrollRule,
    ::testing::Values(ScrollRuleCase{0, 0, Container::MainWindow, 0}, ScrollRuleCase{16, 0, Container::MainWindow, 1},
                      ScrollRuleCase{16, 256, Container::MainWindow, 0}, ScrollRuleCase{16, 0, Container::Dialog, 1},
                      ScrollRuleCase{16, 512, Container::Dialog, 0}, ScrollRuleCase{16, 512, Container::MainWindow, 1},
                      ScrollRuleCase{16, 512, Container::Floating, 1}, ScrollRuleCase{0, 512, Container::Floating, 0}));

class AppStyleUnixScrollBar : public AppStyleFixture
{
protected:
    QImage Draw(QStyle::State state, QRect* slider, QRect* addLine)
    {
        QScrollBar bar(Qt::Horizontal);
        bar.resize(200, 16);
        bar.setRange(0, 100);
        bar.setPageStep(20);
        bar.setValue(40);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.rect = QRect(0, 0, 200, 16);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = 20;
        option.singleStep = 1;
        option.sliderPosition = 40;
        option.sliderValue = 40;
        option.subControls = QStyle::SC_All;
        option.state = state | QStyle::State_Horizontal;
        *slider = fUnix->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        *addLine = fUnix->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar);
        return Paint(QSize(200, 16),
                     [&](QPainter& p) { fUnix->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &bar); });
    }

    static int Rows(const QImage& image, int x, const QColor& colour)
    {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            rows += Pixel(image, x, y) == colour ? 1 : 0;
        return rows;
    }

    static int Count(const QImage& image, const QRect& rect, const QColor& colour)
    {
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += Pixel(image, x, y) == colour ? 1 : 0;
        }
        return n;
    }
};

TEST_F(AppStyleUnixScrollBar, HoverWidensTheSliderAndShowsArrows)
{
    theme().fRounded = 16;
    QRect slider, addLine;
    const QImage idle = Draw(QStyle::State_Enabled, &slider, &addLine);
    ASSERT_TRUE(slider.width() > 10 && addLine.width() > 4);
    const int x = slider.center().x();
    EXPECT_EQ(Rows(idle, x, Colour(179)), 4);
    EXPECT_EQ(Rows(idle, x, Colour(172)), 12);
    EXPECT_EQ(Count(idle, addLine, Colour(176)), addLine.width() * addLine.height());

    const QImage hovered = Draw(QStyle::State_Enabled | QStyle::State_MouseOver, &slider, &addLine);
    EXPECT_EQ(Rows(hovered, x, Colour(179)), 7);
    EXPECT_LT(Count(hovered, addLine, Colour(176)), addLine.width() * addLine.height());

    const QImage disabled = Draw(QStyle::State_MouseOver, &slider, &addLine);
    EXPECT_EQ(Rows(disabled, x, Colour(183)), 16);
}

TEST_F(AppStyleUnixScrollBar, RoundedBitClearIsTheBase)
{
    QRect slider, addLine;
    const QImage image = Draw(QStyle::State_Enabled, &slider, &addLine);
    EXPECT_EQ(Rows(image, slider.center().x(), Colour(179)), 0);
    EXPECT_EQ(Rows(image, slider.center().x(), Colour(172)), 0);
}

} // namespace
