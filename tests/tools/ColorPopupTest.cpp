// The colour popup under a colour picker button: its size with and without "None" and the opacity section, the
// swatch colours and rectangles, which item a press picks, the colour dialog behind "More Colors..." with the
// custom colours it shares through the configuration, and when the popup hides.

#include "FormColorPicker.h"
#include "RColor.h"
#include "RColorPicker.h"
#include "RConfig.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

RColor Rgb(int red, int green, int blue)
{
    return RColor(red | (green << 8) | (blue << 16));
}

RColor Hsv(int hue, int saturation, int value)
{
    const QColor color = QColor::fromHsv(hue, saturation, value);
    return Rgb(color.red(), color.green(), color.blue());
}

// Answers the colour dialog once it runs modally.
void AnswerColorDialog(std::function<void(QColorDialog*)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // The popup stays open above the dialog, so the dialog is looked for among the windows.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(window); dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                answer(dialog);
                return;
            }
    });
    timer->start(5);
}

} // namespace

class ColorPopup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        for (int i = 0; i < 16; ++i)
            fConfig.fCustomColors[i] = Rgb(i, 2 * i, 100 + i);
        TFormColorPicker::InstallFactory();
        fPicker = std::make_unique<RColorPicker>();
        fPicker->resize(60, 20);
        fPicker->show();
    }

    void TearDown() override
    {
        fPicker.reset();
        RColorPickerPopup::SetFactory(nullptr);
        gConfig = fSavedConfig;
    }

    // The popup as a press on the button opens it.
    TFormColorPicker* Open()
    {
        QTest::mousePress(fPicker.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        auto* popup = dynamic_cast<TFormColorPicker*>(fPicker->GetPopup());
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // A press at a point of the palette box.
    static void PressAt(TFormColorPicker* popup, QPoint boxPoint)
    {
        const QPoint point = boxPoint + popup->PaintBox->mapTo(popup, QPoint(0, 0));
        QMouseEvent press(QEvent::MouseButtonPress, point, popup->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
    }

    RConfig fConfig;
    std::unique_ptr<RColorPicker> fPicker;

private:
    RConfig* fSavedConfig = nullptr;
};

TEST_F(ColorPopup, SizeDependsOnNoneAndOpacity)
{
    const struct
    {
        int allowNone;
        int alphaIndex;
        int height; // -1: 208 plus the opacity section
    } cases[] = {{1, -1, 208}, {0, -1, 190}, {1, 5, -1}, {0, 5, -2}};
    for (const auto& c : cases) {
        fPicker->allowNone = c.allowNone;
        fPicker->alphaIndex = c.alphaIndex;
        if (c.alphaIndex != -1)
            fPicker->SetAlpha(128);
        TFormColorPicker* popup = Open();
        const int opacity = popup->FrameOpacity->sizeHint().height();
        const int expected = c.height == -1 ? 208 + opacity : c.height == -2 ? 190 + opacity : c.height;
        EXPECT_EQ(popup->size(), QSize(208, expected)) << c.allowNone << " " << c.alphaIndex;
        EXPECT_EQ(popup->FrameOpacity->isVisibleTo(popup), c.alphaIndex != -1);
        if (c.alphaIndex != -1) {
            EXPECT_EQ(popup->SliderOpacity->value(), 128);
        }
        popup->Hide();
    }
}

TEST_F(ColorPopup, ItemRectanglesStartLowerWithNone)
{
    TFormColorPicker* popup = Open();
    const struct
    {
        int allowNone;
        int item;
        QRect rect;
    } cases[] = {{1, 0, QRect(QPoint(3, 3), QPoint(204, 17))},        {1, 1, QRect(QPoint(3, 20), QPoint(17, 34))},
                 {0, 1, QRect(QPoint(3, 3), QPoint(17, 17))},         {1, 13, QRect(QPoint(3, 37), QPoint(17, 51))},
                 {1, 120, QRect(QPoint(190, 173), QPoint(204, 187))}, {1, 121, QRect(QPoint(3, 190), QPoint(204, 204))},
                 {0, 121, QRect(QPoint(3, 173), QPoint(204, 187))}};
    for (const auto& c : cases) {
        popup->Setup(QPoint(0, 0), c.allowNone, fPicker.get());
        QRect rect;
        popup->GetItemRect(c.item, &rect);
        EXPECT_EQ(rect, c.rect) << c.allowNone << " item " << c.item;
    }
}

TEST_F(ColorPopup, SwatchesAreGreysHsvRowsAndTheCustomColours)
{
    TFormColorPicker* popup = Open();
    EXPECT_EQ(popup->GetSwatchColor(1), Rgb(255, 255, 255));
    EXPECT_EQ(popup->GetSwatchColor(2), Rgb(234, 234, 234));
    EXPECT_EQ(popup->GetSwatchColor(11), Rgb(45, 45, 45));
    EXPECT_EQ(popup->GetSwatchColor(12), Rgb(0, 0, 0));
    const struct
    {
        int item, hue, saturation, value;
    } hsv[] = {{13, 0, 51, 255},   {14, 30, 51, 255}, {60, 330, 204, 255}, {61, 0, 255, 255},
               {74, 30, 255, 191}, {97, 0, 255, 63},  {108, 330, 255, 63}};
    for (const auto& c : hsv) {
        EXPECT_EQ(popup->GetSwatchColor(c.item), Hsv(c.hue, c.saturation, c.value)) << c.item;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(popup->GetSwatchColor(109 + i), Rgb(i, 2 * i, 100 + i)) << i;
    }
}

TEST_F(ColorPopup, SelectedItemFollowsTheButtonsColour)
{
    const struct
    {
        RColor color;
        int selected;
    } cases[] = {{gColorNone, 0}, {Rgb(1, 2, 3), -1}, {Rgb(0, 0, 0), 12}, {Rgb(234, 234, 234), 2}};
    for (const auto& c : cases) {
        fPicker->SetColor(c.color);
        TFormColorPicker* popup = Open();
        EXPECT_EQ(popup->GetSelectedItem(), c.selected) << c.color;
        popup->Hide();
    }
}

TEST_F(ColorPopup, PressPicksTheNearerSwatchAndTheMarginOnlyCloses)
{
    const struct
    {
        QPoint point;
        int item;
    } cases[] = {{QPoint(10, 25), 1},  {QPoint(18, 25), 1}, {QPoint(19, 25), 2},  {QPoint(10, 35), 1},
                 {QPoint(10, 36), 13}, {QPoint(0, 25), -1}, {QPoint(100, 10), 0}, {QPoint(206, 100), -1}};
    for (const auto& c : cases) {
        fPicker->SetColor(Rgb(1, 2, 3));
        TFormColorPicker* popup = Open();
        const QPoint offset = popup->PaintBox->mapTo(popup, QPoint(0, 0));
        EXPECT_EQ(popup->ColorHitTest(c.point.x() + offset.x(), c.point.y() + offset.y()), c.item) << c.point.x();
        QSignalSpy changed(fPicker.get(), &RColorPicker::ColorChanged);
        PressAt(popup, c.point);
        EXPECT_FALSE(popup->isVisible());
        if (c.item < 0) {
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(fPicker->GetColor(), Rgb(1, 2, 3));
        } else {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed[0][0].toInt(), 1);
            EXPECT_EQ(fPicker->GetColor(), c.item == 0 ? gColorNone : popup->GetSwatchColor(c.item));
        }
    }
}

TEST_F(ColorPopup, CancelledMoreColorsRestoresTheStartColourWithPreviewsOnly)
{
    fPicker->SetColor(Rgb(255, 255, 255));
    TFormColorPicker* popup = Open();
    QSignalSpy changed(fPicker.get(), &RColorPicker::ColorChanged);
    AnswerColorDialog([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->reject();
    });
    QRect more;
    popup->GetItemRect(TFormColorPicker::kItemMore, &more);
    PressAt(popup, more.center());
    EXPECT_EQ(fPicker->GetColor(), Rgb(255, 255, 255));
    ASSERT_GE(changed.count(), 2);
    for (const QList<QVariant>& arguments : changed) {
        EXPECT_EQ(arguments[0].toInt(), 0);
    }
}

TEST_F(ColorPopup, ChosenMoreColorIsFinalAndCustomColoursKeepTheirSlots)
{
    TFormColorPicker* popup = Open();
    QSignalSpy changed(fPicker.get(), &RColorPicker::ColorChanged);
    AnswerColorDialog([](QColorDialog* dialog) {
        // Slot 2 is the configuration's entry 1, slot 1 its entry 8.
        EXPECT_EQ(QColorDialog::customColor(2), QColor(1, 2, 101));
        EXPECT_EQ(QColorDialog::customColor(1), QColor(8, 16, 108));
        QColorDialog::setCustomColor(2, QColor(200, 100, 50));
        QColorDialog::setCustomColor(1, QColor(5, 6, 7));
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    QRect more;
    popup->GetItemRect(TFormColorPicker::kItemMore, &more);
    PressAt(popup, more.center());
    EXPECT_EQ(fPicker->GetColor(), Rgb(10, 20, 30));
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last()[0].toInt(), 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(fConfig.fCustomColors[1], Rgb(200, 100, 50));
    EXPECT_EQ(fConfig.fCustomColors[8], Rgb(5, 6, 7));
    // The tenth row shows them the next time.
    popup = Open();
    EXPECT_EQ(popup->GetSwatchColor(110), Rgb(200, 100, 50));

    // And a later dialog offers them in the same slots.
    std::unique_ptr<QColorDialog> dialog(TFormColorPicker::CreateColorDialog(QColor(), nullptr, false));
    EXPECT_EQ(QColorDialog::customColor(2), QColor(200, 100, 50));
    EXPECT_EQ(QColorDialog::customColor(1), QColor(5, 6, 7));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(TFormColorPicker::CustomSlot(i), i < 8 ? 2 * i : 2 * i - 15);
    }
}

TEST_F(ColorPopup, SliderReleaseSetsTheOpacityAndDeactivationHides)
{
    fPicker->alphaIndex = 3;
    fPicker->SetAlpha(10);
    TFormColorPicker* popup = Open();
    QSignalSpy changed(fPicker.get(), &RColorPicker::ColorChanged);
    popup->SliderOpacity->setValue(200);
    emit popup->SliderOpacity->sliderReleased();
    EXPECT_EQ(fPicker->GetAlpha(), 200);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    EXPECT_FALSE(popup->isVisible());

    popup = Open();
    ASSERT_TRUE(popup->isVisible());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popup, &deactivate);
    EXPECT_FALSE(popup->isVisible());
}
