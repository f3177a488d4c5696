#include "RMovableTabWidget.h"

#include <QPainter>

RMovableTabWidget::RMovableTabWidget(QWidget* parent) : QWidget(parent) {}

void RMovableTabWidget::setPixmap(const QPixmap& pixmap)
{
    fPixmap = pixmap;
    update();
}

void RMovableTabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, fPixmap);
}
