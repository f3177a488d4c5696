#include "RColor.h"
#include "REditZyq.h"
#include "RUtilCore.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kFadeInterval = 30;

} // namespace

int REditZyq::GetCursorFlashTime() const
{
    return fFlashTimeOverride >= 0 ? fFlashTimeOverride : QApplication::cursorFlashTime();
}

bool REditZyq::CaretHasFocus() const
{
    return fFocusOverride >= 0 ? fFocusOverride != 0 : hasFocus();
}

bool REditZyq::GetCursorRect(QRect& rect)
{
    Rint64 row = 0;
    int y;
    Rint64 line = 0;
    int subline = 0;
    if (LineToRow(fCursorLine, fCursorSubLine, row)) {
        y = RowToPixel(int(row));
    } else {
        // A caret just outside the rows still shows its part that reaches into them.
        CalculateLineOffset(1, fCursorLine, fCursorSubLine, line, subline);
        if (LineToRow(line, subline, row)) {
            y = RowToPixel(int(row)) - fLayout.fRowHeight;
        } else {
            CalculateLineOffset(-1, fCursorLine, fCursorSubLine, line, subline);
            if (!LineToRow(line, subline, row))
                return false;
            y = RowToPixel(int(row)) + fLayout.fRowHeight;
        }
    }
    const int x = int(fLayout.fAddressWidth + fCursorX - fScrollX);
    if (x < fLayout.fAddressWidth || x > width())
        return false;
    const int digit = int(fLayout.fHexDigitWidth);
    switch (fCursorWidth) {
    case 4:
        rect = QRect(QPoint(x, y + fLayout.fRowHeight - 1), QPoint(x + digit - 1, y + fLayout.fRowHeight));
        return true;
    case 5:
        rect = QRect(QPoint(x, y), QPoint(x + digit - 1, y + fLayout.fRowHeight - 1));
        return true;
    default: {
        const int w = fCursorWidth == 0 ? 1 : fCursorWidth <= 2 ? 2 : 3;
        rect = QRect(QPoint(x, y - fCursorHeight), QPoint(x + w - 1, y + fLayout.fRowHeight + fCursorHeight - 1));
        return true;
    }
    }
}

void REditZyq::RepaintCursor()
{
    QRect rect;
    if (GetCursorRect(rect))
        update(rect);
}

void REditZyq::ShowCursor()
{
    if (!CaretHasFocus() || !fActive)
        return;
    const int flash = GetCursorFlashTime();
    if (flash > 0) {
        if (fCursorStyle == 2)
            fCaretTimer.stop();
        else if (fCursorStyle == 0)
            fCaretTimer.start(flash / 2, this);
        else if (fCursorStyle == 1)
            fCaretTimer.start(kFadeInterval, this);
    } else {
        fCaretTimer.stop();
    }
    fCaretStopped = 0;
    fFadeLevel = 1.0;
    fFadePhase = 0.0;
    fCaretLastTick = fCaretClock ? fCaretClock() : R_GetTime();
    RepaintCursor();
}

void REditZyq::HideCursor()
{
    if (fCaretStopped)
        return;
    fCaretTimer.stop();
    fCaretStopped = 1;
    RepaintCursor();
}

void REditZyq::AnimateCursor()
{
    const double old = fFadeLevel;
    if (fCursorStyle == 0) {
        fFadeLevel = fFadeLevel > 0.0 ? 0.0 : 1.0;
    } else if (fCursorStyle == 1) {
        const Ruint64 now = fCaretClock ? fCaretClock() : R_GetTime();
        const int flash = GetCursorFlashTime();
        if (flash > 0)
            fFadePhase += double(now - fCaretLastTick) / flash;
        fCaretLastTick = now;
        if (fFadePhase > 1.0) {
            fFadePhase = 0.0;
            fFadeLevel = 1.0;
        } else if (fFadePhase < 0.4) {
            fFadeLevel = 1.0;
        } else if (fFadePhase < 0.5) {
            fFadeLevel = 1.0 - (fFadePhase - 0.4) / 0.1;
        } else if (fFadePhase < 0.9) {
            fFadeLevel = 0.0;
        } else {
            fFadeLevel = (fFadePhase - 0.9) / 0.1;
        }
        if (fFadeLevel == old)
            return;
    } else {
        fFadeLevel = 1.0;
    }
    RepaintCursor();
}

void REditZyq::DrawCursor(QPainter* painter)
{
    RColor color;
    double factor;
    if (CaretHasFocus()) {
        if (fFadeLevel <= 0.0)
            return;
        color = fCaretColor;
        factor = fFadeLevel;
    } else {
        if (!fShadowCursor || fShadowSuppressed)
            return;
        color = fInactiveCaretColor;
        factor = fInactiveCaretAlpha / 255.0;
    }
    QRect rect;
    if (!GetCursorRect(rect))
        return;
    if (fCursorWidth == 5)
        factor *= 0.5;
    const QColor full = R_MakeQColor(color, int(factor * 255));
    if (fCursorWidth == 1 || fCursorWidth == 3) {
        painter->fillRect(rect.adjusted(0, 0, -1, 0), full);
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), R_MakeQColor(color, int(factor * 128)));
    } else {
        painter->fillRect(rect, full);
    }
}

bool REditZyq::IsCursorRect(const QRect& rect)
{
    if (rect.height() - 1 >= fLayout.fRowHeight + 2 * fCursorHeight || rect.width() - 1 >= 5)
        return false;
    QRect caret;
    return GetCursorRect(caret) && caret == rect;
}

QPainter* REditZyq::StartCursorCacheDraw(const QRect& rect)
{
    ClearCursorCache();
    const qreal ratio = devicePixelRatioF();
    fCursorCache = std::make_unique<QPixmap>(int((rect.width() + 1) * ratio), int(rect.height() * ratio));
    fCursorCache->setDevicePixelRatio(ratio);
    auto* painter = new QPainter(fCursorCache.get());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setFont(font());
    painter->translate(-rect.topLeft());
    return painter;
}

void REditZyq::EndCursorCacheDraw(QPainter* painter)
{
    painter->end();
    delete painter;
}

void REditZyq::DrawCursorCache(QPainter* painter, const QRect& rect)
{
    if (!fCursorCache)
        return;
    const qreal ratio = fCursorCache->devicePixelRatio();
    painter->drawPixmap(rect, *fCursorCache, QRectF(0, 0, rect.width() * ratio, rect.height() * ratio));
}

void REditZyq::ClearCursorCache()
{
    fCursorCache.reset();
}

void REditZyq::SetCursorWidth(int width)
{
    if (fCursorWidth == width)
        return;
    RepaintCursor();
    fCursorWidth = width;
    fFadeLevel = 1.0;
    fFadePhase = 0.0;
    RepaintCursor();
}

void REditZyq::SetCursorHeight(int height)
{
    if (fCursorHeight == height)
        return;
    RepaintCursor();
    fCursorHeight = height;
    RepaintCursor();
}

void REditZyq::SetCursorStyle(int style)
{
    if (fCursorStyle == style)
        return;
    fCursorStyle = style;
    ShowCursor();
}

void REditZyq::SetActive(int active)
{
    if (fActive == active)
        return;
    fActive = active;
    if (active && CaretHasFocus())
        ShowCursor();
    else
        HideCursor();
}

void REditZyq::ShowShadowCursor(int show)
{
    if (fShadowSuppressed == (show ? 0 : 1))
        return;
    RepaintCursor();
    fShadowSuppressed = show ? 0 : 1;
}

void REditZyq::focusInEvent(QFocusEvent* event)
{
    REditBase::focusInEvent(event);
    fShadowSuppressed = 0;
    ShowCursor();
    emit OnFocus(event->reason());
}

void REditZyq::focusOutEvent(QFocusEvent* event)
{
    REditBase::focusOutEvent(event);
    HideCursor();
    // The scroller follows the pointer only while the widget has the focus.
    if (fScrollerDirections)
        SetScrollerOn(0);
}
