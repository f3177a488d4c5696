#pragma once

#include "RTypes.h"

#include <QColor>
#include <QRect>
#include <QStyle>

class QPainter;

// Small painting routines shared by the editor, the style, tab bars, tool buttons and panels. They paint with a
// painter the caller has set up and change its pen and brush. Main thread only (the shadow colours are
// process-wide). Where four ints give a rectangle they are left, top, right and bottom, right and bottom
// exclusive.

// A 1-pixel solid pen, or a solid brush, of the colour value after resolving palette roles.
void R_SetPenColor(QPainter* painter, RColor color);
void R_SetBrushColor(QPainter* painter, RColor color);

// Fills (left, top) to (right - 1, bottom - 1) with the colour value taken as it is.
void R_DrawSection(QPainter* painter, int left, int top, int right, int bottom, RColor color);

// The drop shadow of bars: the base colour scaled by 0.75 (dark) and by 0.9 (light). The theme calls this
// whenever its background changes.
void R_InitShadowColors(RColor base);
RColor R_GetShadowDarkColor();
RColor R_GetShadowLightColor();

// A bar outlined in the border colour and filled with the fill colour, or not filled for 0xFFFFFFFF; the outline
// covers left to right - 1 and top to bottom - 1. The shadow takes the two columns and rows after it.
void R_DrawBar(QPainter* painter, int left, int top, int right, int bottom, RColor fill, RColor border, int shadow);

// An arrow glyph centred in the rectangle, pointing as the style's PE_IndicatorArrowLeft, Right and Up say (any
// other element points down): a chevron of the given offset and length, or a solid triangle; with the bar flag a
// 1-pixel bar lies across the side opposite the tip. The painter's state is restored afterwards. Returns 0.
int R_DrawArrow(QPainter* painter, QStyle::PrimitiveElement direction, const QRect& rect, const QColor& color, int bar,
                int offset, int length, int solid);
// The scroll bars' arrow: no bar, length 1, offset 0 when both flags are set and -1 otherwise.
void R_DrawScrollBarArrow(QPainter* painter, QStyle::PrimitiveElement direction, const QRect& rect, const QColor& color,
                          int solid, int second);

// A close cross of two diagonal strokes reaching halfSize from the centre of the rectangle.
void R_DrawX(QPainter* painter, const QRect& rect, const QColor& color, int halfSize);
