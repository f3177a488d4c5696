#include "RUtilDraw.h"

#include "RColor.h"

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>

namespace {

RColor gShadowDark = R_ScaleColor(0xF0F0F0, 0.75);
RColor gShadowLight = R_ScaleColor(0xF0F0F0, 0.9);

QColor PlainColor(RColor value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

void R_SetPenColor(QPainter* painter, RColor color)
{
    painter->setPen(QPen(PlainColor(R_MapPaletteColor(color)), 1, Qt::SolidLine));
}

void R_SetBrushColor(QPainter* painter, RColor color)
{
    painter->setBrush(QBrush(PlainColor(R_MapPaletteColor(color)), Qt::SolidPattern));
}

void R_DrawSection(QPainter* painter, int left, int top, int right, int bottom, RColor color)
{
    painter->fillRect(QRect(left, top, right - left, bottom - top), PlainColor(color));
}

void R_InitShadowColors(RColor base)
{
    gShadowDark = R_ScaleColor(base, 0.75);
    gShadowLight = R_ScaleColor(base, 0.9);
}

RColor R_GetShadowDarkColor()
{
    return gShadowDark;
}

RColor R_GetShadowLightColor()
{
    return gShadowLight;
}

void R_DrawBar(QPainter* painter, int left, int top, int right, int bottom, RColor fill, RColor border, int shadow)
{
    if (fill == gColorNone)
        painter->setBrush(Qt::NoBrush);
    else
        R_SetBrushColor(painter, fill);
    R_SetPenColor(painter, border);
    // A 1-pixel pen draws a rectangle one pixel wider and taller than the rectangle itself.
    painter->drawRect(QRect(QPoint(left, top), QPoint(right - 2, bottom - 2)));
    if (!shadow)
        return;
    R_SetPenColor(painter, gShadowDark);
    painter->drawLine(right, top + 1, right, bottom + 1);
    painter->drawLine(left + 1, bottom, right + 1, bottom);
    R_SetPenColor(painter, gShadowLight);
    painter->drawLine(right + 1, top + 2, right + 1, bottom + 1);
    painter->drawLine(left + 2, bottom + 1, right + 1, bottom + 1);
}

int R_DrawArrow(QPainter* painter, QStyle::PrimitiveElement direction, const QRect& rect, const QColor& color, int bar,
                int offset, int length, int solid)
{
    painter->save();
    const int x = (rect.left() + rect.right()) / 2 + (bar ? 0 : 1);
    const int y = (rect.top() + rect.bottom()) / 2 + (bar ? 1 : 0);
    painter->translate(x, y);

    // The glyph is built pointing left; a and b even out the rounding of the turned limbs.
    double a = 1;
    double b = 1;
    switch (direction) {
    case QStyle::PE_IndicatorArrowLeft:
        break;
    case QStyle::PE_IndicatorArrowRight:
        painter->rotate(180);
        break;
    case QStyle::PE_IndicatorArrowUp:
        painter->translate(-1, 1);
        painter->rotate(90);
        a = 0.5;
        b = 0;
        break;
    default:
        painter->translate(-1, 1);
        painter->rotate(-90);
        a = 0;
        b = 0.5;
        break;
    }

    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    if (solid) {
        if (offset)
            painter->translate(-offset, 0);
        const int s = offset + 5;
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QPointF triangle[3] = {QPointF(s - 2, -s), QPointF(-s / 2 - 2, 0), QPointF(s - 2, s)};
        painter->drawPolygon(triangle, 3);
    } else {
        const double o = offset;
        const double l = length;
        const QPointF upper[4] = {QPointF(l + o + a + 3, -4 - a - o), QPointF(o + a + 1, -4 - a - o), QPointF(-3, 0),
                                  QPointF(l - 1, 0)};
        const QPointF lower[4] = {QPointF(-3, 0), QPointF(o + b + 1, o + b + 4), QPointF(o + b + 3 + l, o + b + 4),
                                  QPointF(l - 1, 0)};
        painter->drawPolygon(upper, 4);
        painter->drawPolygon(lower, 4);
    }
    if (bar)
        painter->fillRect(QRectF(5, -4, 1, 9), color);
    painter->restore();
    return 0;
}

void R_DrawScrollBarArrow(QPainter* painter, QStyle::PrimitiveElement direction, const QRect& rect, const QColor& color,
                          int solid, int second)
{
    R_DrawArrow(painter, direction, rect, color, 0, solid && second ? 0 : -1, 1, solid);
}

void R_DrawX(QPainter* painter, const QRect& rect, const QColor& color, int halfSize)
{
    const int h = halfSize;
    const QPointF band[4] = {QPointF(-h, -h), QPointF(-h, 2 - h), QPointF(h + 1, h + 3), QPointF(h + 1, h + 1)};
    const QTransform saved = painter->worldTransform();
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->translate((rect.left() + rect.right()) / 2 + 1, (rect.top() + rect.bottom()) / 2);
    painter->rotate(90);
    painter->drawPolygon(band, 4);
    // Mirrored about the band's own centre line (x = 0.5), so that the two strokes cross in one point.
    painter->scale(-1, 1);
    painter->translate(-1, 0);
    painter->drawPolygon(band, 4);
    painter->setWorldTransform(saved);
}
