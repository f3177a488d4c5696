#include "RColorPicker.h"

#include "RColor.h"
#include "RColorPickerPopup.h"

#include <QMouseEvent>
#include <QPainter>

RColorPicker::RColorPicker(QWidget* parent) : QToolButton(parent), color(gColorBlack)
{
    SetMinimumFromFont();
}

RColorPicker::RColorPicker(int index, QWidget* parent) : RColorPicker(parent)
{
    colorIndex = index;
}

RColorPicker::RColorPicker(const QString& style, int part, QWidget* parent) : RColorPicker(parent)
{
    styleName = style;
    stylePart = part;
}

// The popup is a child widget as well; deleting it first takes it out of the children before QWidget deletes them.
RColorPicker::~RColorPicker() = default;

void RColorPicker::SetMinimumFromFont()
{
    const QFontMetrics metrics = fontMetrics();
    setMinimumSize(metrics.horizontalAdvance(QStringLiteral("None")) + 12, metrics.height() + 4);
}

void RColorPicker::SetColor(RColor newColor, int emitSignal, int signalArgument, int force)
{
    if (newColor == color && !force)
        return;
    color = newColor;
    if (emitSignal)
        emit ColorChanged(signalArgument);
    update();
}

void RColorPicker::SetAlpha(int newAlpha, int emitSignal)
{
    if (newAlpha == alpha)
        return;
    alpha = newAlpha;
    if (emitSignal)
        emit ColorChanged(1);
    update();
}

void RColorPicker::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    if (native) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Native"));
        return;
    }
    if (color == gColorNone) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("None"));
        return;
    }
    // Outline and fill cover (4, 4) to (width - 6, height - 6) inclusive; a pen of one pixel draws one pixel past
    // the rectangle's size, hence width - 10.
    const QRect swatch(4, 4, width() - 10, height() - 10);
    const QColor fill = R_MakeQColor(color, 255);
    painter.setPen(QColor(84, 124, 165));
    painter.setBrush(fill);
    painter.drawRect(swatch);
    if (alpha != -1) {
        painter.setPen(fill.value() > 96 ? Qt::black : Qt::white);
        const int percent = int(alpha / 255.0 * 100.0);
        painter.drawText(swatch.adjusted(0, 0, 1, 1), Qt::AlignCenter, QString::number(percent) + u'%');
    }
}

void RColorPicker::mousePressEvent(QMouseEvent* event)
{
    // The popup takes the mouse from here on, so the button is not pressed down as a tool button would be.
    event->accept();
    if (!popup)
        popup = RColorPickerPopup::Create(this);
    if (!popup || native)
        return;
    popup->Setup(mapToGlobal(QPoint(0, height())), allowNone, this);
    popup->Show();
}

void RColorPicker::hideEvent(QHideEvent* event)
{
    // A popup left open over a page that was switched away would still change this button.
    if (popup)
        popup->Hide();
    QToolButton::hideEvent(event);
}
