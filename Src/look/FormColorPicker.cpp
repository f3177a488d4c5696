#include "FormColorPicker.h"

#include "RColor.h"
#include "RColorPicker.h"
#include "RConfig.h"
#include "RUtilDraw.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPopupWidth = 208;
constexpr int kPopupHeight = 208;
constexpr int kNoneHeight = 18;
constexpr int kPitch = 17;
constexpr int kColumns = 12;
constexpr int kCustomColors = 16;
const QColor kSelectedColor(112, 166, 221);

RColor MakeColor(int red, int green, int blue)
{
    return RColor(red | (green << 8) | (blue << 16));
}

RColor MakeHsv(int hue, int saturation, int value)
{
    const QColor color = QColor::fromHsv(hue, saturation, value);
    return MakeColor(color.red(), color.green(), color.blue());
}

} // namespace

TFormColorPicker::TFormColorPicker(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags | Qt::WindowStaysOnTopHint)
{
    setupUi(this);
    setAttribute(Qt::WA_Hover);
    R_SetupDialog(this);
    SliderOpacity->showPercent = 1;
    // Presses reach the popup itself, which knows the hovered item.
    PaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette boxPalette = FrameOpacityBox->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        boxPalette.setColor(group, QPalette::WindowText, QColor(Qt::darkGray));
    FrameOpacityBox->setPalette(boxPalette);
    QPalette labelPalette = LabelOpacity->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        labelPalette.setColor(group, QPalette::WindowText, palette().color(QPalette::Active, QPalette::WindowText));
    LabelOpacity->setPalette(labelPalette);
    connect(PaintBox, &RPaintBox::paint, this, &TFormColorPicker::on_PaintBox_paint);
    connect(SliderOpacity, &QSlider::sliderReleased, this, &TFormColorPicker::on_SliderOpacity_sliderReleased);
}

void TFormColorPicker::InstallFactory()
{
    RColorPickerPopup::SetFactory([](RColorPicker* picker) -> std::unique_ptr<RColorPickerPopup> {
        return std::make_unique<TFormColorPicker>(picker, Qt::Popup);
    });
}

void TFormColorPicker::BuildSwatches()
{
    for (int c = 0; c < kColumns; ++c) {
        // Steps of 21 would end at grey 24: the last column is black instead.
        const int grey = c == kColumns - 1 ? 0 : 255 - 21 * c;
        fSwatches[c] = MakeColor(grey, grey, grey);
        for (int row = 0; row < 4; ++row) {
            fSwatches[(1 + row) * kColumns + c] = MakeHsv(30 * c, 51 * (row + 1), 255);
            fSwatches[(5 + row) * kColumns + c] = MakeHsv(30 * c, 255, 255 - 64 * row);
        }
        fSwatches[9 * kColumns + c] = gConfig ? (gConfig->fCustomColors[c] & 0xFFFFFF) : MakeColor(255, 255, 255);
    }
}

void TFormColorPicker::Setup(const QPoint& screenPoint, int allowNone, RColorPicker* picker)
{
    fPicker = picker;
    fShowNone = allowNone ? 1 : 0;
    BuildSwatches();
    fSelected = -1;
    fHovered = -1;
    const RColor color = picker ? picker->GetColor() : gColorNone;
    if (color == gColorNone)
        fSelected = kItemNone;
    for (int item = 1; item <= kSwatches; ++item)
        if (fSwatches[item - 1] == color) {
            fSelected = item;
            break;
        }
    int height = kPopupHeight;
    if (!picker || picker->alphaIndex == -1) {
        FrameOpacity->hide();
    } else {
        FrameOpacity->show();
        SliderOpacity->setRange(0, 255);
        SliderOpacity->setValue(picker->GetAlpha());
        height += FrameOpacity->sizeHint().height();
    }
    move(screenPoint);
    resize(kPopupWidth, height - (fShowNone ? 0 : kNoneHeight));
    PaintBox->setFocus();
}

void TFormColorPicker::Show()
{
    show();
}

void TFormColorPicker::Hide()
{
    hide();
}

void TFormColorPicker::GetItemRect(int item, QRect* rect) const
{
    if (item == kItemNone) {
        *rect = QRect(QPoint(3, 3), QPoint(204, 17));
        return;
    }
    if (item == kItemMore) {
        const int top = fShowNone ? 190 : 173;
        *rect = QRect(QPoint(3, top), QPoint(204, top + 14));
        return;
    }
    const int row = (item - 1) / kColumns;
    const int column = (item - 1) % kColumns;
    const int left = 3 + kPitch * column;
    const int top = (fShowNone ? 20 : 3) + kPitch * row;
    *rect = QRect(QPoint(left, top), QPoint(left + 14, top + 14));
}

int TFormColorPicker::ColorHitTest(int x, int y) const
{
    const QPoint point = QPoint(x, y) - PaintBox->mapTo(this, QPoint(0, 0));
    for (int item = fShowNone ? kItemNone : 1; item <= kItemMore; ++item) {
        QRect rect;
        GetItemRect(item, &rect);
        if (rect.adjusted(-1, -1, 1, 1).contains(point))
            return item;
    }
    return -1;
}

void TFormColorPicker::on_PaintBox_paint(QWidget*, QPainter* painter)
{
    const QColor grey(Qt::darkGray);
    for (int item = fShowNone ? kItemNone : 1; item <= kItemMore; ++item) {
        QRect rect;
        GetItemRect(item, &rect);
        if (item >= 1 && item <= kSwatches) {
            R_SetBrushColor(painter, fSwatches[item - 1]);
            painter->setPen(Qt::NoPen);
            painter->drawRect(rect.adjusted(0, 0, 1, 1));
        } else {
            painter->fillRect(rect.adjusted(0, 0, 1, 1), palette().color(QPalette::Window));
        }
        painter->setPen(QPen(grey, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (item == fSelected) {
            painter->setPen(QPen(kSelectedColor, 2));
            painter->drawLine(rect.left() + 1, rect.top() + 1, rect.left() + 1, rect.bottom());
            painter->drawLine(rect.left() + 1, rect.top() + 1, rect.right(), rect.top() + 1);
            painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
            painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        }
        if (item == fHovered) {
            painter->setPen(QPen(grey, 1));
            painter->drawRect(rect.adjusted(-2, -2, 2, 2));
        }
        if (item == kItemNone || item == kItemMore) {
            painter->setPen(palette().color(QPalette::ButtonText));
            painter->drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter,
                              item == kItemNone ? QStringLiteral("None") : QStringLiteral("More Colors..."));
        }
    }
}

bool TFormColorPicker::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverMove: {
        const QPoint point = static_cast<QHoverEvent*>(event)->position().toPoint();
        const int item = ColorHitTest(point.x(), point.y());
        if (item != fHovered) {
            fHovered = item;
            PaintBox->update();
        }
        break;
    }
    case QEvent::WindowDeactivate:
        hide();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

void TFormColorPicker::mousePressEvent(QMouseEvent* event)
{
    // The hover may not have been seen yet (a press right after opening): the item under the press counts.
    const QPoint point = event->position().toPoint();
    fHovered = ColorHitTest(point.x(), point.y());
    ChooseItem(fHovered);
}

void TFormColorPicker::ChooseItem(int item)
{
    if (!fPicker || item < 0) {
        hide();
        return;
    }
    if (item == kItemMore) {
        MoreColors();
        return;
    }
    fPicker->SetColor(item == kItemNone ? gColorNone : fSwatches[item - 1], 1, 1, 0);
    hide();
}

void TFormColorPicker::MoreColors()
{
    const RColor start = fSelected >= 1 && fSelected <= kSwatches ? fSwatches[fSelected - 1] : fPicker->GetColor();
    const int chosen = SelectColor(start, this);
    BuildSwatches();
    PaintBox->update();
    if (!fPicker)
        return;
    if (chosen != -1) {
        // Forced, so the final signal comes even when the preview already showed this colour.
        fPicker->SetColor(chosen, 1, 1, 1);
        hide();
    } else {
        fPicker->SetColor(start, 1, 0, 0);
    }
}

void TFormColorPicker::on_SliderOpacity_sliderReleased()
{
    if (fPicker)
        fPicker->SetAlpha(SliderOpacity->value(), 1);
    hide();
}

void TFormColorPicker::On_ColorDialog_currentColorChanged(const QColor& color)
{
    if (fPicker)
        fPicker->SetColor(R_MakeRColor(color), 1, 0, 0);
}

int TFormColorPicker::SelectColor(RColor start, TFormColorPicker* popup)
{
    QColorDialog* dialog = CreateColorDialog(R_MakeQColor(start, 255), popup, false);
    if (popup)
        connect(dialog, &QColorDialog::currentColorChanged, popup,
                &TFormColorPicker::On_ColorDialog_currentColorChanged);
    dialog->show();
    if (popup)
        R_SetWindowCentered(dialog, popup);
    else
        R_SetWindowCentered(dialog);
    const int result = dialog->exec();
    const QColor chosen = result == QDialog::Accepted ? dialog->selectedColor() : QColor();
    SaveColorDialogColors(dialog);
    delete dialog;
    return chosen.isValid() ? (R_MakeRColor(chosen) & 0xFFFFFF) : -1;
}

QColorDialog* TFormColorPicker::CreateColorDialog(const QColor& color, QWidget* popup, bool showAlpha)
{
    QWidget* parent = popup ? popup : QApplication::activeWindow();
    // The custom colours are shared by every dialog of the process; they come from the configuration.
    if (gConfig)
        for (int i = 0; i < kCustomColors && CustomSlot(i) < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(CustomSlot(i), R_MakeQColor(gConfig->fCustomColors[i] & 0xFFFFFF, 255));
    auto* dialog = new QColorDialog(parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, showAlpha);
    if (color.isValid())
        dialog->setCurrentColor(color);
    R_FixPalettes(dialog);
    dialog->resize(dialog->sizeHint());
    return dialog;
}

void TFormColorPicker::SaveColorDialogColors(const QColorDialog*)
{
    // The custom colours live in the toolkit, shared by all its dialogs.
    if (!gConfig)
        return;
    for (int i = 0; i < kCustomColors && CustomSlot(i) < QColorDialog::customCount(); ++i)
        gConfig->fCustomColors[i] = R_MakeRColor(QColorDialog::customColor(CustomSlot(i))) & 0xFFFFFF;
}
