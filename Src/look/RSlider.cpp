#include "RSlider.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

RSlider::RSlider(QWidget* parent) : QSlider(parent) {}

RSlider::RSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

QString RSlider::ToolTipText() const
{
    if (!showPercent)
        return QString::number(value());
    // Integer arithmetic truncates exactly where a double product might land just below a whole number.
    return QString::number(qint64(value()) * 100 / 255) + QLatin1Char('%');
}

void RSlider::ShowToolTip()
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QToolTip::showText(mapToGlobal(handle.bottomLeft()), ToolTipText(), this, QRect());
}

bool RSlider::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        ShowToolTip();
    return QSlider::event(event);
}

void RSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // Listeners that apply the value on release get a second, unconditional notice.
    emit sliderReleased();
}

void RSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == QAbstractSlider::SliderValueChange)
        ShowToolTip();
}
