#include "RCheckBoxHover.h"
#include "RComboBoxColor.h"
#include "RComboBoxDragDrop.h"
#include "WidgetPixels.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Where the swatches must lie for a widget of this size: c = trunc(h / 2.5), d = trunc(c / 1.5),
// m = (h + d - 2c) / 2; both 3c by c, the background one m from the top, the foreground one lower by c - d and
// further left by m.
struct SwatchLayout
{
    explicit SwatchLayout(const QSize& size)
    {
        const int h = size.height(), w = size.width();
        const int c = int(h / 2.5), d = int(c / 1.5), m = (h + d - 2 * c) / 2;
        back = QRect(w - 1 - m - 3 * c - 15, m, 3 * c, c);
        fore = QRect(w - 1 - 2 * m - 3 * c - 15, m + c - d, 3 * c, c);
    }
    QRect back, fore;
};

bool OnOutline(const QRect& r, int x, int y)
{
    return r.contains(x, y) && (x == r.left() || x == r.right() || y == r.top() || y == r.bottom());
}

class SmallWidgetsComboBoxColor : public testing::TestWithParam<int>
{
protected:
    QImage RenderPlain(const QSize& size)
    {
        QComboBox plain;
        plain.addItem(QStringLiteral("Sample"));
        plain.resize(size);
        return Grab(plain);
    }
    QImage Render(const QSize& size, const RTextColor& color)
    {
        RComboBoxColor combo;
        combo.addItem(QStringLiteral("Sample"));
        combo.resize(size);
        combo.SetTextColor(color);
        mid = combo.palette().color(QPalette::Mid);
        return Grab(combo);
    }
    QColor mid;
};

TEST_P(SmallWidgetsComboBoxColor, EmptyPairDrawsTwoOutlinesOnly)
{
    const QSize size(220, GetParam());
    const SwatchLayout layout(size);
    EXPECT_EQ(RComboBoxColor::BackSwatchRect(size), layout.back);
    EXPECT_EQ(RComboBoxColor::ForeSwatchRect(size), layout.fore);

    const QImage plain = RenderPlain(size);
    const QImage image = Render(size, RTextColor(gColorNone, gColorNone));
    int outlineMisses = 0, otherChanges = 0;
    QPoint firstMiss(-1, -1), firstChange(-1, -1);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool fore = OnOutline(layout.fore, x, y);
            // An unfilled foreground swatch lets the background one's outline show through.
            const bool back = OnOutline(layout.back, x, y);
            if ((fore || back) && image.pixel(x, y) != mid.rgb()) {
                if (outlineMisses++ == 0)
                    firstMiss = QPoint(x, y);
            } else if (!fore && !back && image.pixel(x, y) != plain.pixel(x, y)) {
                if (otherChanges++ == 0)
                    firstChange = QPoint(x, y);
            }
        }
    }
    EXPECT_EQ(outlineMisses, 0) << "first at " << firstMiss.x() << "," << firstMiss.y();
    EXPECT_EQ(otherChanges, 0) << "an unfilled swatch changes nothing inside; first at " << firstChange.x() << ","
                               << firstChange.y();
}

TEST_P(SmallWidgetsComboBoxColor, ForegroundSwatchLiesOverTheBackground)
{
    const QSize size(220, GetParam());
    const SwatchLayout layout(size);
    const QImage image = Render(size, RTextColor(gColorRed, gColorGreen));
    const QRect foreInside = layout.fore.adjusted(1, 1, -1, -1);
    const QRect backInside = layout.back.adjusted(1, 1, -1, -1);
    int backSeen = 0, foreMisses = 0, backMisses = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (foreInside.contains(x, y)) {
                foreMisses += image.pixel(x, y) != qRgb(255, 0, 0);
            } else if (backInside.contains(x, y) && !layout.fore.contains(x, y)) {
                backMisses += image.pixel(x, y) != qRgb(0, 128, 0);
                ++backSeen;
            }
        }
    }
    EXPECT_EQ(foreMisses, 0);
    EXPECT_EQ(backMisses, 0);
    EXPECT_GT(backSeen, 0) << "part of the background swatch shows";
}

INSTANTIATE_TEST_SUITE_P(, SmallWidgetsComboBoxColor, testing::Values(22, 26, 31, 40));

QMimeData* UrlData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Sends a drag enter and a drop with the data to the widget; returns whether the drop was accepted.
bool DragAndDrop(QWidget* target, const QMimeData* data, bool* enterAccepted = nullptr)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(target, &enter);
    if (enterAccepted)
        *enterAccepted = enter.isAccepted();
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(SmallWidgetsDragDrop, TakesTheFirstLocalFile)
{
    RComboBoxDragDrop combo;
    combo.setEditable(true);
    EXPECT_TRUE(combo.acceptDrops());

    std::unique_ptr<QMimeData> two(UrlData({QUrl::fromLocalFile(QStringLiteral("/data/first file.bin")),
                                            QUrl::fromLocalFile(QStringLiteral("/data/second.bin"))}));
    bool entered = false;
    EXPECT_TRUE(DragAndDrop(&combo, two.get(), &entered));
    EXPECT_TRUE(entered);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/data/first file.bin"));

    // A web address ahead of a file is passed over.
    std::unique_ptr<QMimeData> mixed(
        UrlData({QUrl(QStringLiteral("https://example.org/x.bin")), QUrl::fromLocalFile(QStringLiteral("/data/c"))}));
    EXPECT_TRUE(DragAndDrop(&combo, mixed.get()));
    EXPECT_EQ(combo.currentText(), QStringLiteral("/data/c"));
}

TEST(SmallWidgetsDragDrop, RefusesDataWithoutLocalFile)
{
    RComboBoxDragDrop combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("/keep/me"));

    std::unique_ptr<QMimeData> web(UrlData({QUrl(QStringLiteral("https://example.org/page"))}));
    bool entered = true;
    EXPECT_FALSE(DragAndDrop(&combo, web.get(), &entered));
    EXPECT_FALSE(entered);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/keep/me"));

    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("/not/a/url"));
    EXPECT_FALSE(DragAndDrop(&combo, text.get()));
    EXPECT_EQ(combo.currentText(), QStringLiteral("/keep/me"));
}

TEST(SmallWidgetsDragDrop, DropOnTheLineEditSetsThePath)
{
    RComboBoxDragDrop combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("old"));
    std::unique_ptr<QMimeData> data(UrlData({QUrl::fromLocalFile(QStringLiteral("/data/typed.bin"))}));
    data->setText(QStringLiteral("file:///data/typed.bin"));
    EXPECT_TRUE(DragAndDrop(combo.lineEdit(), data.get()));
    EXPECT_EQ(combo.currentText(), QStringLiteral("/data/typed.bin")) << "the path, not the URL text inserted";
}

TEST(SmallWidgetsDragDrop, FixedListSelectsThePath)
{
    RComboBoxDragDrop combo;
    combo.addItems({QStringLiteral("/data/a"), QStringLiteral("/data/b")});
    std::unique_ptr<QMimeData> known(UrlData({QUrl::fromLocalFile(QStringLiteral("/data/b"))}));
    EXPECT_TRUE(DragAndDrop(&combo, known.get()));
    EXPECT_EQ(combo.currentIndex(), 1);
    std::unique_ptr<QMimeData> fresh(UrlData({QUrl::fromLocalFile(QStringLiteral("/data/c"))}));
    EXPECT_TRUE(DragAndDrop(&combo, fresh.get()));
    EXPECT_EQ(combo.currentText(), QStringLiteral("/data/c"));
    EXPECT_EQ(combo.count(), 3);
}

void SendHover(QWidget& widget, QEvent::Type type, const QPointF& pos)
{
    QHoverEvent event(type, pos, widget.mapToGlobal(pos), QPointF(-1, -1));
    QApplication::sendEvent(&widget, &event);
}

// The tint as it shows over white: the window-text colour at the given opacity.
QColor TintOverWhite(const QColor& tint, int alpha)
{
    auto channel = [alpha](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
    return QColor(channel(tint.red()), channel(tint.green()), channel(tint.blue()));
}

QImage RenderOverWhite(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(SmallWidgetsCheckBoxHover, TintFollowsHoverAndCheck)
{
    RCheckBoxHover box(QStringLiteral("Wrap"));
    box.resize(200, 24);
    EXPECT_TRUE(box.testAttribute(Qt::WA_Hover));
    const QColor text = box.palette().color(QPalette::WindowText);
    const QPoint probe(190, 12); // right of the label

    struct Step
    {
        QEvent::Type event;
        bool checked;
        int hover, alpha;
    };
    const Step steps[] = {
        {QEvent::None, false, 0, 48},       {QEvent::HoverMove, false, 1, 72}, {QEvent::HoverLeave, false, 0, 48},
        {QEvent::HoverEnter, false, 0, 48}, {QEvent::None, true, 0, 96},       {QEvent::HoverMove, true, 1, 144},
        {QEvent::HoverLeave, true, 0, 96},
    };
    for (const Step& step : steps) {
        box.setChecked(step.checked);
        if (step.event != QEvent::None)
            SendHover(box, step.event, QPointF(50, 10));
        EXPECT_EQ(box.GetHover(), step.hover) << step.event;
        EXPECT_EQ(box.TintAlpha(), step.alpha) << step.event;
        const QImage image = RenderOverWhite(box);
        EXPECT_LE(ColorDistance(image.pixelColor(probe), TintOverWhite(text, step.alpha)), 1) << "alpha " << step.alpha;
    }
}

TEST(SmallWidgetsCheckBoxHover, IndicatorMovedRightOfATintedMargin)
{
    RCheckBoxHover box(QStringLiteral("Wrap"));
    box.resize(200, 24);
    const QImage image = RenderOverWhite(box);
    const QColor tint = image.pixelColor(190, 12);
    bool drawnFurther = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(image.pixelColor(x, y), tint) << x << "," << y << ": the first 10 columns hold only the tint";
        for (int x = 10; x < 30; ++x)
            drawnFurther |= image.pixelColor(x, y) != tint;
    }
    EXPECT_TRUE(drawnFurther) << "the indicator is drawn from x 10";
}

void Click(QWidget& widget, const QPoint& pos)
{
    const QPointF global = widget.mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST(SmallWidgetsCheckBoxHover, ClickAnywhereOnTheRowToggles)
{
    QCheckBox plain(QStringLiteral("Wrap"));
    plain.resize(300, 24);
    Click(plain, QPoint(290, 12));
    ASSERT_FALSE(plain.isChecked()) << "a plain check box ignores clicks beyond its label";

    RCheckBoxHover box(QStringLiteral("Wrap"));
    box.resize(300, 24);
    int toggles = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&toggles] { ++toggles; });
    Click(box, QPoint(290, 12));
    EXPECT_TRUE(box.isChecked());
    Click(box, QPoint(2, 22));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(toggles, 2);
}

} // namespace
