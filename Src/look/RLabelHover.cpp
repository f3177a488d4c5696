#include "RLabelHover.h"

#include <QEvent>
#include <QPainter>

RLabelHover::RLabelHover(QWidget* parent) : QLabel(parent)
{
    setContentsMargins(20, 2, 20, 2);
    setAttribute(Qt::WA_Hover, true);
}

void RLabelHover::SetHover(int hover)
{
    if (fHover == (hover != 0))
        return;
    fHover = hover != 0;
    update();
}

bool RLabelHover::event(QEvent* event)
{
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter)
        SetHover(1);
    else if (event->type() == QEvent::HoverLeave)
        SetHover(0);
    return QLabel::event(event);
}

void RLabelHover::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        QColor back = palette().color(QPalette::WindowText);
        back.setAlpha(fHover ? 72 : 48);
        painter.fillRect(rect(), back);
    }
    QLabel::paintEvent(event);
}

void RLabelHover::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}
