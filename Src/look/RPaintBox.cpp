#include "RPaintBox.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>

RPaintBox::RPaintBox(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
}

bool RPaintBox::event(QEvent* event)
{
    if (event->type() == QEvent::HoverMove)
        emit hover(static_cast<QHoverEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::HoverLeave)
        emit hover(QPoint(0, 0));
    return QFrame::event(event);
}

void RPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    emit paint(this, &painter);
}

void RPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit mousePress(event->position().toPoint());
}
