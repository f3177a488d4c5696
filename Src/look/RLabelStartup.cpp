#include "RLabelStartup.h"

#include "RLookPixmap.h"

#include <QPainter>
#include <QPixmap>

RLabelStartup::RLabelStartup(QWidget* parent) : QLabel(parent) {}

void RLabelStartup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.drawPixmap(QRect(0, 0, 11, h), R_LookPixmap(QStringLiteral("LabelLeft.png"), painter));
    const QPixmap mid = R_LookPixmap(QStringLiteral("LabelMid.png"), painter);
    if (w > 20 && !mid.isNull())
        painter.drawTiledPixmap(QRect(10, 0, w - 20, h), mid.scaled(mid.width(), qRound(h * mid.devicePixelRatio())));
    painter.drawPixmap(QRect(w - 11, 0, 12, h), R_LookPixmap(QStringLiteral("LabelRight.png"), painter));
    painter.save();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(QPoint(13, 0), QPoint(w - 1, h - 1)), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.restore();
}
