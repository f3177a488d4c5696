#include "RRuler.h"

#include "REditZyq.h"
#include "RSettings.h"
#include "RUtilNumber.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <cmath>

RRuler::RRuler(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
    ResizeRuler();
}

void RRuler::Changed()
{
    if (isVisible())
        update();
}

void RRuler::SetRulerColor(RColor color)
{
    if (color == fRulerColor)
        return;
    fRulerColor = color;
    Changed();
}

void RRuler::SetRulerTextColor(RColor color)
{
    if (color == fTextColor)
        return;
    fTextColor = color;
    Changed();
}

void RRuler::SetRulerMarkerColor(RColor color)
{
    if (color == fMarkerColor)
        return;
    fMarkerColor = color;
    Changed();
}

void RRuler::SetRulerLineColor(RColor color)
{
    if (color == fLineColor)
        return;
    fLineColor = color;
    Changed();
}

void RRuler::SetRulerUnits(int units)
{
    if (units == fUnits)
        return;
    fUnits = units;
    Changed();
}

void RRuler::SetRulerShowArrows(int on)
{
    if (on == fShowArrows)
        return;
    fShowArrows = on;
    Changed();
}

void RRuler::SetRulerFlat(int on)
{
    if (on == fFlat)
        return;
    fFlat = on;
    Changed();
}

void RRuler::SetEditor(REditZyq* editor)
{
    if (editor == fEditor)
        return;
    fEditor = editor;
    fHoverColumn = -1;
    Changed();
}

REditZyq* RRuler::GetEditor() const
{
    return fEditor;
}

void RRuler::SetRulerShowLabels(int on)
{
    if (on == fShowLabels)
        return;
    fShowLabels = on;
    ResizeRuler();
    Changed();
}

void RRuler::SetRulerFont(QFont* font)
{
    if (!font || *font == this->font())
        return;
    setFont(*font);
    ResizeRuler();
}

void RRuler::ResizeRuler()
{
    const int h = fShowLabels ? QFontMetrics(font()).ascent() + 4 : 5;
    setMinimumHeight(h);
    setMaximumHeight(h);
    resize(width(), h);
    update();
}

void RRuler::SetPenColor(QPainter* painter, RColor color)
{
    painter->setPen(R_MakeQColor(R_MapPaletteColor(color)));
}

int RRuler::GetCursorColumn()
{
    if (!fEditor)
        return 0;
    REditZyq* editor = fEditor;
    const Rint64 pos = editor->GetCursorPos();
    if (editor->GetTextMode()) {
        double x = 0.0;
        int column = -1;
        editor->TextPosToPoint(pos, editor->GetCursorLine(), editor->GetCursorSubLine(), x, &column);
        // Proportional fonts count no columns; the caret's x in character widths stands in.
        if (column < 0)
            column = int(std::lround((x - editor->GetTextLeftMargin()) / std::max(1.0, editor->GetCharWidth())));
        return std::max(0, column);
    }
    const Rint64 n = std::max(1, editor->GetDataWidth());
    return int(pos - pos / n * n);
}

void RRuler::UpdateHoverPos(const QPoint& p)
{
    if (!fEditor) {
        fHoverColumn = -1;
        return;
    }
    REditZyq* editor = fEditor;
    const double w = std::max(1.0, editor->GetCharWidth());
    const double a = editor->GetAddressWidth();
    const double o = double(editor->GetScrollX());
    if (editor->GetTextMode()) {
        const double d = double(int(p.x() - editor->GetTextLeftMargin())) + o - a + w / 2;
        fHoverColumn = d < 0 ? -1 : int(d / w);
        return;
    }
    const int n = editor->GetDataWidth();
    if (n <= 0) {
        fHoverColumn = -1;
        return;
    }
    const double leftCell = editor->GetCharsPerByteLeft() * editor->GetCharWidthForSize(editor->GetCharsPerByteLeft());
    double d = p.x() + o - a - leftCell / 2;
    const double* xs = editor->GetXPositions(0);
    const int right = editor->GetCharsPerByteRight();
    if (right > 0) {
        const double* rx = editor->GetXPositions(1);
        const double rightCell = right * editor->GetCharWidthForSize(right);
        if (d > (xs[n - 1] + rx[0]) / 2) {
            d += leftCell / 2 - rightCell / 2;
            xs = rx;
        }
    }
    int c = std::clamp(fHoverColumn, 0, n - 1);
    while (c + 1 < n && d > (xs[c] + xs[c + 1]) / 2)
        ++c;
    while (c > 0 && d < (xs[c - 1] + xs[c]) / 2)
        --c;
    fHoverColumn = c;
}

QString RRuler::GetToolTipText()
{
    QString text;
    if (fHoverColumn >= 0)
        text = fUnits == 0 ? R_FormatHex("Ruler: %Xh\n", unsigned(fHoverColumn))
                           : QString::asprintf("Ruler: %d\n", fHoverColumn);
    const int current = GetCursorColumn();
    text += fUnits == 0 ? R_FormatHex("Current: %Xh", unsigned(current)) : QString::asprintf("Current: %d", current);
    return text;
}

void RRuler::ShowToolTip(const QPoint& global)
{
    QToolTip::showText(global, GetToolTipText(), this);
}

void RRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect contents = contentsRect();
    painter.fillRect(contents, R_MakeQColor(R_MapPaletteColor(fRulerColor)));
    const int a = fEditor ? fEditor->GetAddressWidth() : 0;
    const int b = height() - 1;
    SetPenColor(&painter, fRulerColor);
    painter.drawLine(0, b, a, b);
    SetPenColor(&painter, fLineColor);
    painter.drawLine(a - 1, b, width() - 1, b);
    if (!fEditor)
        return;
    REditZyq* editor = fEditor;
    const QRect rect(contents.left(), contents.top(), contents.width(), contents.height() - 1);
    painter.setClipRect(rect);
    const double x0 = a - double(editor->GetScrollX());
    DrawRulerTicks(&painter, x0, editor->GetCharsPerByteLeft(), editor->GetXPositions(0), rect);
    if (!editor->GetTextMode() && editor->GetCharsPerByteRight() > 0)
        DrawRulerTicks(&painter, x0, editor->GetCharsPerByteRight(), editor->GetXPositions(1), rect);
}

void RRuler::DrawTick(QPainter* painter, int x, int height, const QRect& rect)
{
    if (fFlat)
        painter->fillRect(QRect(QPoint(x, rect.top() + 1), QPoint(x, rect.top() + 1 + height)), painter->pen().color());
    else
        painter->drawLine(x, rect.bottom() - height, x, rect.bottom());
}

void RRuler::DrawCursorArrow(QPainter* painter, int cx)
{
    const int h = height();
    QPolygon triangle;
    if (fShowLabels)
        triangle << QPoint(cx - 2, 0) << QPoint(cx + 2, 0) << QPoint(cx, 2);
    else
        triangle << QPoint(cx - 2, h - 4) << QPoint(cx + 2, h - 4) << QPoint(cx, h - 2);
    painter->drawPolygon(triangle);
}

void RRuler::DrawRulerTicks(QPainter* painter, double x0, int charsPerCell, const double* cellX, const QRect& rect)
{
    if (!fEditor)
        return;
    if (fEditor->GetTextMode())
        DrawTextTicks(painter, x0, rect);
    else if (cellX && charsPerCell > 0)
        DrawHexTicks(painter, x0, charsPerCell, cellX, rect);
}

void RRuler::DrawTextTicks(QPainter* painter, double x0, const QRect& rect)
{
    REditZyq* editor = fEditor;
    const double w = std::max(1.0, editor->GetCharWidth());
    const double m = editor->GetTextLeftMargin();
    const int a = editor->GetAddressWidth();
    const int major = fUnits == 0 ? 16 : 10;
    const int half = major / 2;
    const int baseline = rect.bottom() - 2;
    const int right = width();
    const QFontMetrics metrics(font());
    SetPenColor(painter, fTextColor);

    double x = x0 + m;
    int c = 0;
    while (x < a) {
        x += w;
        ++c;
    }
    for (; x < right; x += w, ++c) {
        const int xi = int(x);
        const int k = c % major;
        int tick = 0;
        if (fShowLabels) {
            if (k == 0) {
                const QString label = fUnits == 0 ? R_FormatHex("%Xh", unsigned(c)) : QString::number(c);
                painter->drawText(xi - metrics.horizontalAdvance(label) / 2, baseline, label);
                tick = 1;
            } else if (k == half) {
                tick = 2;
            }
        } else {
            if (c == 80) {
                if (fFlat) {
                    painter->fillRect(QRect(QPoint(xi, rect.top() + 1), QPoint(xi + 1, rect.top() + 3)),
                                      painter->pen().color());
                } else {
                    DrawTick(painter, xi, 2, rect);
                    DrawTick(painter, xi + 1, 2, rect);
                }
                continue;
            }
            tick = k == 0 ? 2 : k == half ? 1 : 0;
        }
        DrawTick(painter, xi, tick, rect);
    }

    if (!fShowArrows)
        return;
    SetPenColor(painter, fMarkerColor);
    painter->setBrush(R_MakeQColor(R_MapPaletteColor(fMarkerColor)));
    const Rint64 o = editor->GetScrollX();
    DrawCursorArrow(painter, int(a + editor->GetCursorX() - double(o)));
    if (!fShowLabels && fHoverColumn >= 0) {
        const int h = height();
        const int hx = int(fHoverColumn * w + a - double(o) + m);
        QPolygon v;
        if (fFlat)
            v << QPoint(hx - 2, h - 2) << QPoint(hx, 0) << QPoint(hx + 2, h - 2);
        else
            v << QPoint(hx - 2, 0) << QPoint(hx, h - 2) << QPoint(hx + 2, 0);
        painter->drawPolyline(v);
    }
}

void RRuler::DrawHexTicks(QPainter* painter, double x0, int charsPerCell, const double* cellX, const QRect& rect)
{
    REditZyq* editor = fEditor;
    const int s = charsPerCell;
    const double cw = editor->GetCharWidthForSize(s);
    const int n = editor->GetDataWidth();
    const int h = height();
    const int right = width();
    const int major = fUnits == 0 ? 8 : 10;
    const int half = major / 2;
    auto centre = [&](int c) { return x0 + s * cw / 2 + cellX[c]; };

    if (fShowArrows) {
        SetPenColor(painter, fMarkerColor);
        painter->setBrush(R_MakeQColor(R_MapPaletteColor(fMarkerColor)));
        const int cursor = GetCursorColumn();
        if (cursor >= 0 && cursor <= n)
            DrawCursorArrow(painter, int(centre(cursor)));
        if (!fShowLabels && fHoverColumn >= 0 && fHoverColumn < n) {
            const int hx = int(centre(fHoverColumn));
            QPolygon v;
            v << QPoint(hx - 2, h - 4) << QPoint(hx, h - 2) << QPoint(hx + 2, h - 4);
            painter->drawPolyline(v);
        }
    }
    SetPenColor(painter, fTextColor);

    const bool lower = gSettings->lowercaseHex != 0;
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    const QFontMetricsF metrics(font());
    const bool perCell = s == 1 || (fUnits == 0 && n <= 32) || (fUnits != 0 && n <= 20);
    if (perCell) {
        const int step = s == 1 && editor->GetBytesPerChar() == 2 ? 2 : 1;
        for (int c = 0; c < n; c += step) {
            if (fShowLabels) {
                if (x0 + cellX[c] > right)
                    break;
                const QString digit = QString(QLatin1Char(digits[fUnits == 0 ? c % 16 : c % 10]));
                double x = 0.0;
                if (editor->GetFixedPitch())
                    x = x0 + (s - 1) * cw / 2 + cellX[c];
                else
                    x = centre(c) - metrics.horizontalAdvance(digit) / 2;
                painter->drawText(QPointF(std::trunc(x), rect.bottom() - 1), digit);
            } else {
                const double x = centre(c);
                if (x > right)
                    break;
                if (x >= 0)
                    DrawTick(painter, int(x), c % major == 0 ? 2 : c % major == half ? 1 : 0, rect);
            }
        }
        return;
    }

    int digitsCount = 4;
    if (fUnits == 0)
        digitsCount = n <= 256 ? 2 : n <= 4096 ? 3 : 4;
    else
        digitsCount = n <= 100 ? 2 : n <= 1000 ? 3 : 4;
    static const char* const hexFormats[] = {"%02X", "%03X", "%04X"};
    static const char* const decimalFormats[] = {"%02d", "%03d", "%04d"};
    const int modulo = fUnits == 0 ? 1 << (4 * digitsCount) : digitsCount == 2 ? 100 : digitsCount == 3 ? 1000 : 10000;
    for (int c = 0; c < n; c += 2) {
        if (fShowLabels) {
            const double x = x0 + (s - digitsCount) * cw / 2 + cellX[c];
            if (x > right)
                break;
            if (x0 + cellX[c + 1] < 0)
                continue;
            const int value = c % modulo;
            const QString label = fUnits == 0 ? R_FormatHex(hexFormats[digitsCount - 2], unsigned(value))
                                              : QString::asprintf(decimalFormats[digitsCount - 2], value);
            painter->drawText(QPointF(std::trunc(x), rect.bottom() - 1), label);
        } else {
            const double x = centre(c);
            if (x > right)
                break;
            if (x >= 0)
                DrawTick(painter, int(x), c % major == 0 ? 2 : c % major == half ? 1 : 0, rect);
        }
    }
}

bool RRuler::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverMove: {
        auto* hover = static_cast<QHoverEvent*>(event);
        const int old = fHoverColumn;
        UpdateHoverPos(hover->position().toPoint());
        if (fHoverColumn != old) {
            update();
            if (isVisible() && !fShowLabels)
                ShowToolTip(mapToGlobal(hover->position().toPoint()));
        }
        break;
    }
    case QEvent::HoverLeave:
        if (fHoverColumn != -1) {
            fHoverColumn = -1;
            update();
        }
        break;
    case QEvent::ToolTip:
        if (!fShowLabels) {
            ShowToolTip(static_cast<QHelpEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}
