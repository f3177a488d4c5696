#include "RResizeLine.h"

#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QMouseEvent>
#include <QPainter>

RResizeLine::RResizeLine(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Plain);
    setCursor(Qt::SplitHCursor);
}

QList<QRect> RResizeLine::GripSquares(const QSize& size)
{
    // A triangle: one square in the first column, two in the second, three in the third.
    QList<QRect> squares;
    const int columns[] = {size.width() - 8, size.width() - 5, size.width() - 2};
    const int rows[] = {size.height() - 9, size.height() - 6, size.height() - 3};
    for (int c = 0; c < 3; ++c) {
        for (int r = 2 - c; r < 3; ++r)
            squares.append(QRect(columns[c], rows[r], 2, 2));
    }
    return squares;
}

void RResizeLine::paintEvent(QPaintEvent*)
{
    if (!gTheme)
        return;
    const QColor color = gTheme->GetQColor(RSlot::AppBarResizerFore);
    if (!color.isValid())
        return;
    QPainter painter(this);
    for (const QRect& square : GripSquares(size()))
        painter.fillRect(square, color);
}

void RResizeLine::mousePressEvent(QMouseEvent* event)
{
    lastGlobalPos = event->globalPosition().toPoint();
}

void RResizeLine::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (event->buttons() != Qt::LeftButton || global.x() == lastGlobalPos.x())
        return;
    const int delta = global.x() - lastGlobalPos.x();
    lastGlobalPos = global;
    emit resize(delta);
}

void RResizeLine::mouseReleaseEvent(QMouseEvent*) {}
