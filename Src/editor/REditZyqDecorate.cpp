#include "RColor.h"
#include "REditZyq.h"
#include "RFoldGuideProvider.h"
#include "RLinefeeds.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

void REditZyq::SetHighlightedVariable(Rint64 start, Rint64 end)
{
    if (start == fHighlightVarStart && end == fHighlightVarEnd)
        return;
    fHighlightVarStart = start;
    fHighlightVarEnd = end;
    Repaint();
}

void REditZyq::SetHighlightedStruct(Rint64 start, Rint64 end, const RListUInt64* elementStarts)
{
    fHighlightStructStart = start;
    fHighlightStructEnd = end;
    fStructElements.Clear();
    if (elementStarts)
        for (int i = 0; i < elementStarts->GetCount(); ++i)
            fStructElements.Add(elementStarts->Get(i));
    Repaint();
}

void REditZyq::SetHoverLine(Rint64 line, int subline)
{
    if (line == fHoverLine && subline == fHoverSubLine)
        return;
    fHoverLine = line;
    fHoverSubLine = subline;
    if (fAddressHidden)
        update(QRect(0, 0, fLayout.fAddressWidth, height()));
}

void REditZyq::SetShowWrapLine(int on)
{
    if (fOptions.fShowWrapLine == on)
        return;
    fOptions.fShowWrapLine = on;
    Repaint();
}

void REditZyq::DrawSeparatorLine(QPainter* painter, const QRect& rect)
{
    const int x1 = int(rect.left() + fLayout.fLeftAreaWidth - fScrollX);
    const int x2 = x1 + fLayout.fSeparatorWidth + 2 * fLayout.fSeparatorSpacing - 1;
    if (x1 > width() || x2 < fLayout.fAddressWidth)
        return;
    QRect band(x1, rect.top(), x2 - x1 + 1, rect.height());
    if (fLayout.fSeparatorSpacing > 0) {
        painter->fillRect(band, R_MakeQColor(fBackgroundColor));
        band.adjust(fLayout.fSeparatorSpacing, 0, -fLayout.fSeparatorSpacing, 0);
    }
    if (fSeparatorColor != gColorNone)
        painter->fillRect(band, R_MakeQColor(fSeparatorColor));
}

void REditZyq::DrawWordWrapLine(QPainter* painter, const QRect& rect)
{
    if (!fOptions.fShowWrapLine || !fLayout.fLinefeeds || fWrapLineColor == gColorNone)
        return;
    const double column = fOptions.fWrapAtColumn ? fLayout.fLinefeeds->fWrapWidth : 80 * fLayout.fCharWidth;
    const int x = int(fLayout.fTextLeftMargin + fLayout.fAddressWidth + column);
    if (x > width())
        return;
    painter->fillRect(QRect(x, rect.top(), 1, rect.height()), R_MakeQColor(fWrapLineColor));
}

void REditZyq::DrawTear(QPainter* painter, QRect& rect, int)
{
    const RColor background = R_MapPaletteColor(fBackgroundColor);
    const RColor tear = R_MapPaletteColor(fTearColor);
    if (tear == background)
        return;
    painter->fillRect(rect, R_MakeQColor(R_BlendColor(background, tear, fTearAlpha / 255.0)));
}

void REditZyq::DrawHoverLine(QPainter* painter)
{
    if (fHoverLine < 0 || fHoverLineColor < 0)
        return;
    Rint64 row = 0;
    if (!LineToRow(fHoverLine, std::max(fHoverSubLine, 0), row))
        return;
    // Every visible row of the hovered line, so that a wrapped line is marked as a whole.
    const QColor color = R_MakeQColor(fHoverLineColor);
    for (int r = 0; r <= fLayout.fNumRows; ++r) {
        Rint64 line = 0;
        int subline = 0;
        RowToLine(r, line, subline);
        if (line == fHoverLine && (fLayout.fTextMode || subline == fHoverSubLine || fHoverSubLine < 0))
            painter->fillRect(QRect(0, RowToPixel(r), 2, fLayout.fRowHeight), color);
    }
}

void REditZyq::DrawEndFileMarker(QPainter* painter)
{
    const Rint64 lines = GetNumLines();
    if (lines > fLayout.fTopLine + fLayout.fNumRows + 1 || fAddressEndColor < 0)
        return;
    Rint64 line = std::max<Rint64>(0, lines - 1);
    int subline = 0;
    if (fLayout.fTextMode)
        GetLastLine(line, subline);
    Rint64 row = 0;
    if (!LineToRow(line, subline, row))
        return;
    const double y = RowToPixel(int(row)) + fLayout.fRowHeight;
    const QPolygonF triangle({QPointF(0, y), QPointF(3, y), QPointF(0, y - 3)});
    painter->save();
    painter->setPen(Qt::NoPen);
    SetBrushColor(painter, fAddressEndColor, 255);
    painter->drawPolygon(triangle);
    painter->restore();
}

void REditZyq::DrawHighlightVariable(QPainter* painter, int charsPerByte, double* xs, long long rowStart,
                                     const QRect& rowRect)
{
    if (fHighlightBracketsColor < 0 || fHighlightVarStart >= rowStart + fLayout.fBytesPerLine ||
        fHighlightVarEnd <= rowStart)
        return;
    const QColor color = R_MakeQColor(fHighlightBracketsColor);
    const int top = rowRect.top();
    const int bottom = rowRect.bottom();
    auto stroke = [&](int x, int y1, int y2) { painter->fillRect(QRect(x, y1, 1, y2 - y1 + 1), color); };
    if (fHighlightVarStart >= rowStart) {
        const int x = int(rowRect.left() - fScrollX + xs[fHighlightVarStart - rowStart] - 1);
        if (x >= rowRect.left() && x <= rowRect.right()) {
            stroke(x, top + 2, top + 3);
            stroke(x - 1, top + 4, bottom - 4);
            stroke(x, bottom - 3, bottom - 2);
        }
    }
    if (fHighlightVarEnd <= rowStart + fLayout.fBytesPerLine) {
        const int x = int(rowRect.left() - fScrollX + xs[fHighlightVarEnd - rowStart - 1] +
                          GetCharWidthForSize(charsPerByte) * charsPerByte + 1);
        if (x >= rowRect.left() && x <= rowRect.right()) {
            stroke(x, top + 2, top + 3);
            stroke(x + 1, top + 4, bottom - 4);
            stroke(x, bottom - 3, bottom - 2);
        }
    }
}

void REditZyq::DrawStructOutline(QPainter* painter, int bytesPerLine, int charsPerByte, double* xs, long long rowStart,
                                 const QRect& rowRect)
{
    const Rint64 start = fHighlightStructStart;
    const Rint64 end = fHighlightStructEnd;
    const Rint64 R = rowStart;
    const int B = bytesPerLine;
    const int count = fStructElements.GetCount();
    if (fHighlightStructColor < 0 || start >= R + B || R >= end + B || count == 0)
        return;
    const QColor color = R_MakeQColor(fHighlightStructColor, fHighlightStructAlpha);
    const bool isShort = end - start <= B;
    const int top = rowRect.top();
    const int bottom = rowRect.bottom();
    constexpr int kUnset = -1;

    int first = 0;
    for (int j = 0; j < count; ++j) {
        if (Rint64(fStructElements.Get(j)) <= R - B)
            first = j;
        else
            break;
    }
    int s = kUnset;
    int e = kUnset;
    int endedAt = -1;
    for (int j = first; j < count; ++j) {
        const Rint64 element = Rint64(fStructElements.Get(j));
        const int d = int(element - R);
        if (element < R) {
            if (element < R - B)
                continue;
            e = d + B;
            if (s == kUnset)
                s = j == 0 ? (isShort ? d + B : 0) : 0;
        } else if (element > R + B) {
            endedAt = j;
            break;
        } else {
            if (s == kUnset)
                s = d;
            e = j == count - 1 && isShort ? d : kUnset;
            if (d != 0 && d != B)
                DrawStructOutlineLine(painter, color, xs, charsPerByte, rowRect, d, d, top, bottom, B);
        }
    }
    if (s != kUnset) {
        if (e == kUnset)
            e = B;
        if (s >= e && isShort) {
            if (s < B)
                DrawStructOutlineLine(painter, color, xs, charsPerByte, rowRect, s, B, top, top, B);
            s = 0;
        }
        if (s < e)
            DrawStructOutlineLine(painter, color, xs, charsPerByte, rowRect, s, e, top, top, B);
    }
    if (endedAt == 0)
        return;
    if (start <= R && R < end)
        DrawStructOutlineLine(painter, color, xs, charsPerByte, rowRect, 0, 0, top - 1, bottom, B);
    if (end >= R + B && start < R + B)
        DrawStructOutlineLine(painter, color, xs, charsPerByte, rowRect, B, B, top - 1, bottom, B);
}

void REditZyq::DrawStructOutlineLine(QPainter* painter, const QColor& color, double* xs, int charsPerByte,
                                     const QRect& rowRect, int column1, int column2, int y1, int y2, int bytesPerLine)
{
    const double shift = charsPerByte >= 2 ? fLayout.fSpaceWidth * 0.5 : 0.0;
    auto columnX = [&](int c) { return int(rowRect.left() - fScrollX + xs[c] - shift); };
    if (column1 != column2) {
        int x1 = columnX(column1) + (column1 == 0 ? 1 : 0);
        int x2 = columnX(column2) - (column2 == bytesPerLine ? 2 : 0);
        x1 = std::max(x1, rowRect.left());
        x2 = std::min(x2, rowRect.right());
        if (x2 >= x1)
            painter->fillRect(QRect(x1, y1, x2 - x1 + 1, 1), color);
        return;
    }
    const int x = columnX(column1) - (column1 == bytesPerLine ? 1 : 0);
    if (x >= rowRect.left() && x <= rowRect.right())
        painter->fillRect(QRect(x, y1 + 1, 1, y2 - y1), color);
}

bool REditZyq::CheckDrawDivisionLine(long long pos)
{
    if (fHighlightStructStart < 0 || pos < fHighlightStructStart || pos >= fHighlightStructEnd)
        return true;
    const int count = fStructElements.GetCount();
    int index = -1;
    for (int j = 0; j < count && Rint64(fStructElements.Get(j)) <= pos; ++j)
        index = j;
    if (index < 0 || index == count - 1)
        return true;
    return Rint64(fStructElements.Get(index + 1)) >= Rint64(fStructElements.Get(index)) + 2LL * fLayout.fBytesPerLine;
}

void REditZyq::DrawSectionLines(QPainter* painter, long long rowStart, long long offset, int spacing,
                                RColor selectionColor, RColor color, int n, const QRect& rect, double* xs, int originX,
                                int isDivision)
{
    if (spacing <= 0 || color == gColorNone)
        return;
    const Rint64 pos = rowStart;
    const Rint64 boundary = pos < offset ? offset : offset + ((pos - offset) / spacing + 1) * spacing;
    const QColor c = R_MakeQColor(color);
    const double halfSpace = fLayout.fSpaceWidth * 0.5;
    const bool inGaps = fLayout.fGroupBy > 0 && spacing < fLayout.fBytesPerLine;

    for (Rint64 f = boundary - pos; f < n; f += spacing) {
        int x = int(originX + xs[f] - 1);
        if (inGaps && f % fLayout.fGroupBy == 0)
            x = int(originX + xs[f] - halfSpace);
        if (x < rect.left() || x > rect.right())
            continue;
        if (isDivision && !CheckDrawDivisionLine(pos + f))
            continue;
        painter->fillRect(QRect(x, rect.top(), 1, rect.height()), c);
    }

    if (boundary > pos + fLayout.fBytesPerLine)
        return;
    if (fLayout.fBytesPerLine % spacing == 0 && spacing < fLayout.fBytesPerLine && offset == 0)
        return;
    const Rint64 switchAt = boundary - pos;
    const RColor selection = R_MapPaletteColor(selectionColor);
    const RColor* back = fRowBack.get();
    for (int i = 0; i < n; ++i) {
        if (back[i] >= 0 && R_MapPaletteColor(back[i]) == selection)
            continue;
        bool bottomEdge = true;
        bool topEdge = false;
        if (i >= switchAt) {
            if (spacing >= fLayout.fBytesPerLine) {
                bottomEdge = false;
                topEdge = true;
            } else if (pos < offset) {
                topEdge = true;
            }
        }
        double left = originX + xs[i];
        if (i == 0 || (spacing < fLayout.fBytesPerLine && fLayout.fGroupBy > 0 && i % fLayout.fGroupBy == 0))
            left -= halfSpace;
        const int x1 = std::max(int(left), rect.left());
        const int x2 = std::min(int(originX + xs[i + 1]), rect.right() + 1);
        if (x2 <= x1)
            continue;
        if (bottomEdge)
            painter->fillRect(QRect(x1, rect.bottom(), x2 - x1, 1), c);
        if (topEdge)
            painter->fillRect(QRect(x1, rect.top(), x2 - x1, 1), c);
    }
}

void REditZyq::DrawFoldLines(QPainter* painter, long long rowStart, QRectF& rowRect, double originX,
                             double firstNonBlankX)
{
    RFoldGuideProvider* provider = R_GetFoldGuideProvider();
    if (!provider || fOptions.fFoldLineColor == gColorNone)
        return;
    uint16_t columns[64];
    const int count = std::min(provider->CalculateFoldLinePositions(rowStart, columns, 64, this), 64);
    if (count <= 0)
        return;
    std::sort(columns, columns + count);
    const QColor color = R_MakeQColor(fOptions.fFoldLineColor, fOptions.fFoldLineAlpha);
    const Rint64 phase = (fLayout.fTopLine + fLayout.fTopSubLine) * fLayout.fRowHeight + fLayout.fTopPixelOffset;
    const int top = int(rowRect.top());
    const int bottom = int(rowRect.bottom());
    for (int k = 0; k < count; ++k) {
        if (k > 0 && columns[k] == columns[k - 1])
            continue;
        const double gx = originX + columns[k] * fLayout.fSpaceWidth;
        if (firstNonBlankX != 0.0 && firstNonBlankX <= gx)
            continue;
        const int x = int(gx);
        int y = top;
        while (((y + phase) % 4 + 4) % 4 != 0)
            ++y;
        for (; y <= bottom; y += 4)
            painter->fillRect(QRect(x, y, 1, 1), color);
    }
}

void REditZyq::DrawBreakpoint(QPainter* painter, const QRect& rect, int overlay)
{
    const QColor marker = R_MakeQColor(fBreakpointBackColor);
    const QColor hollow = R_MakeQColor(fAddressColor);
    if (fDebugEnabled && (!fDebugIsModified || overlay)) {
        DrawMarkerArrow(painter, rect, overlay, marker, 2, 1);
    } else if (fDebugEnabled) {
        DrawMarkerArrow(painter, rect, overlay, marker, 2, 1);
        DrawMarkerArrow(painter, rect, overlay, hollow, 3, 0);
    } else {
        DrawMarkerArrow(painter, rect, overlay, marker, 2, 1);
        DrawMarkerArrow(painter, rect, overlay, hollow, 3, 1);
    }
}

void REditZyq::DrawDebugActiveLine(QPainter* painter, const QRect& rect, int overlay, int hasBreakpoint)
{
    DrawMarkerArrow(painter, rect, overlay, R_MakeQColor(fDebugLineBackColor), hasBreakpoint ? 3 : 2, 1);
}

void REditZyq::DrawMarkerArrow(QPainter* painter, const QRect& rect, int overlay, const QColor& color, int inset,
                               int arrow)
{
    const bool small = DrawSmallBreakpoints();
    if (overlay && small)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    int h = rect.height() - 2 * inset;
    if (h < 0)
        h = 3;
    else if (h % 2 == 0)
        h -= 1;
    const int top = rect.top() + inset + ((rect.height() - 2 * inset + 1) % 2 == 0 ? 1 : 0);
    const double half = h / 2.0 + 0.5;
    auto triangle = [&](double left) {
        painter->drawPolygon(QPolygonF({QPointF(left, top), QPointF(left + half, top + half), QPointF(left, top + h)}));
    };
    if (overlay) {
        triangle(rect.left());
    } else if (!small) {
        painter->fillRect(QRect(rect.left() + inset - 1, top, rect.right() - (rect.left() + inset - 1) + 1, h), color);
    } else {
        const int x1 = rect.left() + inset - 1;
        const int x2 = int(x1 + fLayout.fHexDigitWidth + 2 - h / 2 - 2 - (inset == 3 ? 1 : 0));
        if (x2 > x1)
            painter->fillRect(QRect(x1, top, x2 - x1, h), color);
        if (arrow)
            triangle(x2);
    }
    painter->restore();
}
