#include "RColor.h"
#include "RColorPicker.h"
#include "RColorPickerPopup.h"
#include "WidgetPixels.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Records what the picker asks of it, and chooses the way the real popup does.
class FakePopup : public QWidget, public RColorPickerPopup
{
public:
    explicit FakePopup(RColorPicker* picker) : QWidget(picker, Qt::Popup) {}

    void Setup(const QPoint& screenPoint, int allowNone, RColorPicker* picker) override
    {
        ++setups;
        point = screenPoint;
        offeredNone = allowNone;
        target = picker;
    }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }

    void Choose(RColor color) { target->SetColor(color, 1); }
    void Slide(int alpha)
    {
        target->SetAlpha(alpha, 1);
        Hide();
    }

    int setups = 0, shows = 0, hides = 0;
    QPoint point;
    int offeredNone = -1;
    RColorPicker* target = nullptr;
};

struct Signals
{
    explicit Signals(RColorPicker& picker)
    {
        QObject::connect(&picker, &RColorPicker::ColorChanged, [this](int argument) { arguments.append(argument); });
    }
    QList<int> arguments;
};

TEST(SmallWidgetsColorPicker, SetColorAndAlphaSignalOnlyOnChange)
{
    RColorPicker picker;
    Signals spy(picker);
    EXPECT_EQ(picker.GetColor(), gColorBlack);
    EXPECT_EQ(picker.GetAlpha(), -1);

    picker.SetColor(gColorBlack, 1, 5, 0);
    EXPECT_TRUE(spy.arguments.isEmpty()) << "the current colour without force";
    picker.SetColor(gColorBlack, 1, 5, 1);
    EXPECT_EQ(spy.arguments, QList<int>{5}) << "force signals the current colour";
    picker.SetColor(gColorRed, 0, 6);
    EXPECT_EQ(picker.GetColor(), gColorRed);
    EXPECT_EQ(spy.arguments, QList<int>{5}) << "stored without emit";
    picker.SetColor(gColorNone, 1, 7);
    EXPECT_EQ(spy.arguments, (QList<int>{5, 7}));

    picker.SetAlpha(-1, 1);
    picker.SetAlpha(128, 0);
    EXPECT_EQ(picker.GetAlpha(), 128);
    picker.SetAlpha(128, 1);
    EXPECT_EQ(spy.arguments, (QList<int>{5, 7})) << "no change, no signal";
    picker.SetAlpha(255, 1);
    EXPECT_EQ(spy.arguments, (QList<int>{5, 7, 1})) << "an opacity change signals 1";
}

TEST(SmallWidgetsColorPicker, ConstructorsAndMinimumSizeFollowTheFont)
{
    const QFont original = QApplication::font();
    for (int points : {9, 17}) {
        QFont font = original;
        font.setPointSize(points);
        QApplication::setFont(font);

        const RColorPicker plain;
        const RColorPicker indexed(12);
        const RColorPicker styled(QStringLiteral("Comment"), 1);
        const QFontMetrics metrics(plain.font());
        for (const RColorPicker* picker : {&plain, &indexed, &styled}) {
            EXPECT_EQ(picker->minimumWidth(), metrics.horizontalAdvance(QStringLiteral("None")) + 12) << points;
            EXPECT_EQ(picker->minimumHeight(), metrics.height() + 4) << points;
        }
        EXPECT_EQ(plain.colorIndex, -1);
        EXPECT_EQ(plain.stylePart, -1);
        EXPECT_EQ(plain.allowNone, 1);
        EXPECT_EQ(plain.native, 0);
        EXPECT_EQ(plain.alphaIndex, -1);
        EXPECT_EQ(indexed.colorIndex, 12);
        EXPECT_EQ(styled.styleName, QStringLiteral("Comment"));
        EXPECT_EQ(styled.stylePart, 1);
        EXPECT_EQ(styled.colorIndex, -1);
    }
    QApplication::setFont(original);
}

class SmallWidgetsColorPickerPaint : public testing::Test
{
protected:
    static constexpr int kWidth = 110, kHeight = 34;

    QImage Render(RColor color, int alpha = -1, int native = 0)
    {
        RColorPicker picker;
        picker.resize(kWidth, kHeight);
        picker.SetColor(color);
        picker.SetAlpha(alpha);
        picker.native = native;
        font = picker.font();
        return Grab(picker);
    }
    // What the tool button paints before the picker adds its own.
    QImage RenderPlainButton()
    {
        QToolButton button;
        button.resize(kWidth, kHeight);
        return Grab(button);
    }
    // The text must lie within its centred line box and be as wide as its ink.
    void ExpectCentredText(const PixelDiff& diff, const QRect& area, const QString& text)
    {
        const QFontMetrics metrics(font);
        const QRect line = metrics.boundingRect(area, Qt::AlignCenter, text).adjusted(-1, -1, 1, 1);
        EXPECT_TRUE(line.contains(diff.box)) << text.toStdString() << ": ink outside its centred box";
        EXPECT_NEAR(diff.box.width(), metrics.tightBoundingRect(text).width(), 2) << text.toStdString();
    }

    QFont font;
};

TEST_F(SmallWidgetsColorPickerPaint, NoneAndNativeAreText)
{
    const QImage plain = RenderPlainButton();
    const QRect all(0, 0, kWidth, kHeight);

    const QImage none = Render(gColorNone);
    const PixelDiff noneDiff = Diff(plain, none);
    ExpectCentredText(noneDiff, all, QStringLiteral("None"));
    EXPECT_TRUE(DiffHasColor(plain, none, QApplication::palette().color(QPalette::ButtonText), 40));

    for (RColor color : {gColorNone, gColorBlack, RColor(0x00FF00)}) {
        const QImage native = Render(color, 200, 1);
        const PixelDiff nativeDiff = Diff(plain, native);
        ExpectCentredText(nativeDiff, all, QStringLiteral("Native"));
        EXPECT_TRUE(DiffHasColor(plain, native, QColor(255, 0, 0), 40)) << "red text";
        EXPECT_FALSE(DiffHasColor(plain, native, QColor(84, 124, 165), 0)) << "no swatch over native";
    }
}

TEST_F(SmallWidgetsColorPickerPaint, SwatchCoversItsInclusiveRectangle)
{
    const QImage image = Render(0x00FF00);
    const QColor outline(84, 124, 165), fill(0, 255, 0);
    const int right = kWidth - 6, bottom = kHeight - 6, midY = kHeight / 2, midX = kWidth / 2;
    for (const QPoint& p : {QPoint(4, 4), QPoint(right, 4), QPoint(4, bottom), QPoint(right, bottom), QPoint(4, midY),
                            QPoint(right, midY), QPoint(midX, 4), QPoint(midX, bottom)})
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), outline) << p.x() << "," << p.y();
    for (const QPoint& p : {QPoint(3, midY), QPoint(right + 1, midY), QPoint(midX, 3), QPoint(midX, bottom + 1)})
        EXPECT_NE(PixelAt(image, p.x(), p.y()), outline) << p.x() << "," << p.y();
    for (const QPoint& p : {QPoint(5, 5), QPoint(right - 1, bottom - 1), QPoint(midX, midY)})
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), fill) << p.x() << "," << p.y();
}

struct PercentCase
{
    RColor fill;
    int alpha;
    const char* text;
    bool blackText;
};

void PrintTo(const PercentCase& c, std::ostream* os)
{
    *os << c.text << " on " << std::hex << c.fill;
}

class SmallWidgetsColorPickerPercent : public SmallWidgetsColorPickerPaint,
                                       public testing::WithParamInterface<PercentCase>
{
};

TEST_P(SmallWidgetsColorPickerPercent, ShowsOpacityInContrastingText)
{
    const PercentCase& c = GetParam();
    const QImage without = Render(c.fill);
    const QImage with = Render(c.fill, c.alpha);
    const PixelDiff diff = Diff(without, with);
    ASSERT_GT(diff.count, 0);
    ExpectCentredText(diff, QRect(QPoint(4, 4), QPoint(kWidth - 6, kHeight - 6)), QString::fromUtf8(c.text));
    const QColor fill = R_MakeQColor(c.fill);
    if (c.blackText)
        EXPECT_LT(diff.darkest.value(), fill.value() / 2) << c.text;
    else
        EXPECT_GT(diff.brightest.value(), fill.value() + (255 - fill.value()) / 2) << c.text;
}

INSTANTIATE_TEST_SUITE_P(, SmallWidgetsColorPickerPercent,
                         testing::Values(PercentCase{0xFFFFFF, 128, "50%", true},
                                         PercentCase{0x202020, 255, "100%", false},
                                         PercentCase{0xC0C0C0, 0, "0%", true},
                                         PercentCase{0x606060, 3, "1%", false},     // value 96: not above
                                         PercentCase{0x616161, 254, "99%", true})); // value 97

class SmallWidgetsColorPickerPopup : public testing::Test
{
protected:
    void SetUp() override
    {
        RColorPickerPopup::SetFactory([this](RColorPicker* picker) {
            ++made;
            auto popup = std::make_unique<FakePopup>(picker);
            last = popup.get();
            return popup;
        });
    }
    void TearDown() override { RColorPickerPopup::SetFactory(nullptr); }

    static void Press(RColorPicker& picker)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), picker.mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &press);
    }

    int made = 0;
    FakePopup* last = nullptr;
};

TEST_F(SmallWidgetsColorPickerPopup, PressOpensPopupBelowTheButton)
{
    RColorPicker picker;
    picker.resize(60, 24);
    picker.move(30, 40);
    EXPECT_EQ(picker.GetPopup(), nullptr);

    Press(picker);
    ASSERT_EQ(made, 1);
    ASSERT_EQ(picker.GetPopup(), static_cast<RColorPickerPopup*>(last));
    EXPECT_EQ(last->parentWidget(), &picker);
    EXPECT_EQ(last->setups, 1);
    EXPECT_EQ(last->shows, 1);
    EXPECT_EQ(last->point, picker.mapToGlobal(picker.rect().bottomLeft()) + QPoint(0, 1));
    EXPECT_EQ(last->offeredNone, 1);
    EXPECT_EQ(last->target, &picker);

    picker.allowNone = 0;
    Press(picker);
    EXPECT_EQ(made, 1) << "one popup for the button's life";
    EXPECT_EQ(last->setups, 2);
    EXPECT_EQ(last->shows, 2);
    EXPECT_EQ(last->offeredNone, 0);
}

TEST_F(SmallWidgetsColorPickerPopup, ChoicesReachTheButton)
{
    RColorPicker picker;
    picker.alphaIndex = 3;
    Signals spy(picker);
    Press(picker);
    ASSERT_NE(last, nullptr);

    last->Choose(0x123456);
    EXPECT_EQ(picker.GetColor(), 0x123456);
    last->Choose(gColorNone);
    EXPECT_EQ(picker.GetColor(), gColorNone);
    last->Slide(128);
    EXPECT_EQ(picker.GetAlpha(), 128);
    EXPECT_EQ(spy.arguments, (QList<int>{0, 0, 1}));
    EXPECT_EQ(last->hides, 1);
}

TEST_F(SmallWidgetsColorPickerPopup, NativeOrNoFactoryOpensNothing)
{
    RColorPicker native;
    native.native = 1;
    Press(native);
    Press(native);
    if (last) {
        EXPECT_EQ(last->setups, 0);
        EXPECT_EQ(last->shows, 0);
    }

    RColorPickerPopup::SetFactory(nullptr);
    RColorPicker orphan;
    Press(orphan);
    EXPECT_EQ(orphan.GetPopup(), nullptr);
}

TEST_F(SmallWidgetsColorPickerPopup, HidingTheButtonHidesThePopup)
{
    auto picker = std::make_unique<RColorPicker>();
    picker->show();
    Press(*picker);
    ASSERT_NE(last, nullptr);
    picker->hide();
    EXPECT_EQ(last->hides, 1);
    // The popup is a child widget owned by the picker as well: deleting the picker must free it once.
    picker.reset();
}

} // namespace
