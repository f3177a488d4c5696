#include "RStackedWidgetIndicator.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>

RStackedWidgetIndicator::RStackedWidgetIndicator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover, true);
}

void RStackedWidgetIndicator::SetCount(int count)
{
    fCount = count;
    setFixedSize(kDot * count, kDot);
}

void RStackedWidgetIndicator::SetCurrentIndex(int index)
{
    if (index == fCurrentIndex)
        return;
    fCurrentIndex = index;
    update();
}

void RStackedWidgetIndicator::SetHoverIndex(int index)
{
    if (index == fHoverIndex)
        return;
    fHoverIndex = index;
    update();
}

bool RStackedWidgetIndicator::event(QEvent* event)
{
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter)
        SetHoverIndex(qRound(static_cast<QHoverEvent*>(event)->position().x()) / kDot);
    else if (event->type() == QEvent::HoverLeave)
        SetHoverIndex(-1);
    return QWidget::event(event);
}

void RStackedWidgetIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor text = palette().color(QPalette::WindowText);
    for (int i = 0; i < fCount; ++i) {
        const bool current = i == fCurrentIndex;
        const int r = current ? 3 : 2;
        int alpha = current ? 128 : 64;
        if (i == fHoverIndex)
            alpha = (alpha + 255) / 2;
        QColor colour = text;
        colour.setAlpha(alpha);
        painter.setBrush(colour);
        const int cx = kDot / 2 + kDot * i;
        const int cy = kDot / 2;
        painter.drawEllipse(QRect(QPoint(cx - r, cy - r), QPoint(cx + r, cy + r)));
    }
}

void RStackedWidgetIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    if (fHoverIndex != -1)
        emit clicked(fHoverIndex);
    QWidget::mouseReleaseEvent(event);
}
