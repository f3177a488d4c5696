#include "RLabelStartup.h"

#include <QPainter>
#include <QPixmap>

RLabelStartup::RLabelStartup(QWidget* parent) : QLabel(parent) {}

void RLabelStartup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.drawPixmap(QRect(0, 0, 11, h), QPixmap(QStringLiteral(":/Icons/resources/LabelLeft.png")));
    const QPixmap mid(QStringLiteral(":/Icons/resources/LabelMid.png"));
    if (w > 20 && !mid.isNull())
        painter.drawTiledPixmap(QRect(10, 0, w - 20, h), mid.scaled(mid.width(), h));
    painter.drawPixmap(QRect(w - 11, 0, 12, h), QPixmap(QStringLiteral(":/Icons/resources/LabelRight.png")));
    painter.save();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(13, 0), QPoint(w - 1, h - 1)), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.restore();
}
