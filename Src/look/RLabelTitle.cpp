#include "RLabelTitle.h"

#include <QPainter>

RLabelTitle::RLabelTitle(QWidget* parent) : QLabel(parent) {}

int RLabelTitle::TextX(int textWidth) const
{
    const int room = width() - textWidth;
    if (alignment() == Qt::AlignCenter && room >= -1)
        return room / 2;
    return 0;
}

void RLabelTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, width());
    const int y = (height() - metrics.height()) / 2 + metrics.ascent() - 2;
    painter.drawText(TextX(metrics.horizontalAdvance(shown)), y, shown);
}
