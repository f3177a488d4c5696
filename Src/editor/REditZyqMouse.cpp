// Mouse input: clicks, multiple clicks, Shift-clicks, selection drags, the context menu and the middle button.

#include "REditZyq.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>

namespace {

// Halves away from zero, as QPointF::toPoint rounds.
QPoint RoundedPosition(const QMouseEvent* event)
{
    return event->position().toPoint();
}

} // namespace

Ruint64 REditZyq::ClickTime() const
{
    return fClickClockFn ? fClickClockFn() : Ruint64(fClickClock.elapsed());
}

void REditZyq::mousePressEvent(QMouseEvent* event)
{
    emit OnFocus(Qt::MouseFocusReason);
    if (fScrollerDirections) {
        // A click while the scroller runs only ends it.
        SetScrollerOn(0);
        return;
    }
    const QPoint p = RoundedPosition(event);

    if (event->button() == Qt::LeftButton && fButtonState == 0) {
        fButtonState = 1;
        fPressX = double(p.x() + fScrollX - fLayout.fAddressWidth);
        Rint64 pos = 0;
        int charIndex = 0, area = 0, rowEnd = 0;
        if (fPreeditLength > 0) {
            // While a composition is open a click only moves it (or the cursor within it).
            if (PointToPos(p.x(), p.y(), pos, charIndex, area, &rowEnd))
                MovePreeditString(pos, area);
        } else if (event->modifiers() & Qt::ShiftModifier) {
            if (PointToPos(p.x(), p.y(), pos, charIndex, area, &rowEnd)) {
                const int mode = (event->modifiers() & Qt::ControlModifier) || HasColumnSelection() ? 1 : 0;
                if (fSelSize > 0) {
                    const Rint64 s = fSelStart, e = fSelStart + fSelSize;
                    // The end nearer the click moves; the far end is the anchor.
                    if (pos < s)
                        fAnchorPos = e;
                    else if (pos > e)
                        fAnchorPos = s;
                    else
                        fAnchorPos = pos < s + fSelSize / 2 ? e : s;
                    fAnchorChar = 0;
                } else {
                    fAnchorPos = fCursorPos;
                    fAnchorChar = fCursorSubPos;
                }
                SetSelection(std::min(fAnchorPos, pos), std::llabs(pos - fAnchorPos), 1, mode);
                // A later drag counts the anchor byte as selected, so the end anchor becomes its last byte.
                if (!fLayout.fTextMode && pos < fAnchorPos)
                    --fAnchorPos;
                SetCursor(pos, 0, 0, area, 1, 1);
                fClicked = 1;
            }
        } else if (PointToPos(p.x(), p.y(), pos, charIndex, area, &rowEnd)) {
            const Ruint64 now = ClickTime();
            const bool repeated =
                fLastClickTime >= 0 &&
                now - Ruint64(fLastClickTime) < Ruint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                std::abs(p.x() - fLastMouse.x()) <= 4 && std::abs(p.y() - fLastMouse.y()) <= 4;
            fAnchorPos = pos;
            fAnchorChar = charIndex;
            if (!repeated) {
                fClickCount = 1;
                SetSelection(pos, 0, 1, -1);
                SetCursor(pos, charIndex, rowEnd, area, 1, 1);
            } else if (fClickCount == 1) {
                fClickCount = 2;
                if (fLayout.fTextMode) {
                    fWordSelect = 1;
                    fWordAnchor = pos;
                    Rint64 start = 0, length = 0;
                    if (ScanTextLineForWord(pos, start, length, 0) && length > 0) {
                        SetSelection(start, length, 1, -1);
                        SetCursor(start + length, 0, 0, area, 1, 1);
                    }
                } else {
                    SetSelection(pos, IsEditingUnicode(fCursorArea) ? 2 : 1, 1, -1);
                    SetCursor(pos, charIndex, rowEnd, area, 1, 1);
                }
            } else {
                // A third click takes the line and starts the count again, so a fourth is a double click.
                fClickCount = 1;
                fLineSelect = 1;
                fAnchorLine = PosToLine(pos);
                Rint64 end = 0;
                SelectByLines(fAnchorLine, fAnchorLine, &end);
                SetCursor(end, 0, 0, area, 1, 1);
            }
            fClicked = 1;
            fLastClickTime = Rint64(now);
        }
        fLastMouse = p;
        fLastModifiers = event->modifiers();
        fDragScrollTimer.start(200, this);
        return;
    }

    if (event->button() == Qt::MiddleButton && fButtonState == 0) {
        fButtonState = 2;
        fLastMouse = p;
        fLastModifiers = event->modifiers();
        fScrollerAnchor = p;
        SetScrollerOn((fScrollXMax > 0 ? 12 : 0) | (GetNumLines() > 1 ? 3 : 0));
    }
}

void REditZyq::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Multiple clicks are counted by the press handling; a double-click event that follows its own press adds
    // nothing.
    if (fButtonState == 0)
        mousePressEvent(event);
}

void REditZyq::MouseDragTo(const QPoint& point)
{
    const int mode = (fLastModifiers & Qt::ControlModifier) ? 1 : 0;
    const double x = double(point.x() + fScrollX - fLayout.fAddressWidth);
    Rint64 pos = 0;
    int charIndex = 0, area = 0, rowEnd = 0;
    if (PointToPos(point.x(), point.y(), pos, charIndex, area, &rowEnd)) {
        if (fPreeditLength > 0) {
            MovePreeditString(pos, area);
            return;
        }
        Rint64 target = pos;
        // Outside the data area the drag timer scrolls at its own pace; the cursor following the pointer there
        // would run the view away on every synthetic move.
        const bool outside =
            point.x() < fLayout.fAddressWidth || point.x() > width() || point.y() < 0 || point.y() > height();
        int scrollMode = outside ? kScrollNone : kScrollMinimal;
        if (fLineSelect) {
            SelectByLines(fAnchorLine, PosToLine(pos), &target);
        } else if (fLayout.fTextMode && fWordSelect) {
            Rint64 start = 0, length = 0, anchorStart = 0, anchorLength = 0;
            if (ScanTextLineForWord(pos, start, length, 0) && length > 0 &&
                ScanTextLineForWord(fWordAnchor, anchorStart, anchorLength, 0) && anchorLength > 0) {
                const Rint64 lo = std::min(start, anchorStart);
                const Rint64 hi = std::max(start + length, anchorStart + anchorLength);
                SetSelection(lo, hi - lo, 1, mode, fPressX, x);
                target = start < anchorStart ? start : start + length;
            }
        } else if (fLayout.fTextMode) {
            if (pos == fAnchorPos) {
                Rint64 start = 0, length = 0;
                GetCharBounds(pos, start, length);
                SetSelection(start, length, 1, mode, fPressX, x);
            } else {
                SetSelection(std::min(pos, fAnchorPos), std::llabs(pos - fAnchorPos), 1, mode, fPressX, x);
            }
        } else {
            // The byte under the mouse and the anchor byte are both selected.
            const int unit = IsEditingUnicode(fCursorArea) ? 2 : 1;
            if (pos < fAnchorPos) {
                SetSelection(pos, fAnchorPos + unit - pos, 1, mode);
            } else {
                target = pos + unit;
                SetSelection(fAnchorPos, target - fAnchorPos, 1, mode);
            }
            // Dragging onto a row's last byte puts the cursor at the next row's start: that must not scroll.
            if (fLayout.fBytesPerLine > 0 && target % fLayout.fBytesPerLine == 0)
                scrollMode = kScrollNone;
        }
        SetCursor(target, 0, 0, area, scrollMode, 1);
        return;
    }
    if (!fLayout.fTextMode || point.y() < 0)
        return;
    Rint64 line = -1;
    int subline = 0;
    RowToLine(PixelToRow(point.y()), line, subline);
    if (line < 0 || line >= GetNumLines()) {
        // Below the last line: the selection runs to the end of the data.
        SetSelection(fAnchorPos, fLayout.fDataSize - fAnchorPos, 1, mode, fPressX, x);
        SetCursor(fLayout.fDataSize, 0, 0, -1, 0, 1);
    }
}

void REditZyq::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = RoundedPosition(event);
    if (fButtonState == 1) {
        if (!fMouseDragging) {
            if (std::abs(p.x() - fLastMouse.x()) < 5 && std::abs(p.y() - fLastMouse.y()) < 5)
                return;
            fMouseDragging = 1;
        }
        MouseDragTo(p);
        fLastMouse = p;
    } else if (fButtonState == 2 && !fMouseDragging &&
               (std::abs(p.x() - fLastMouse.x()) >= 5 || std::abs(p.y() - fLastMouse.y()) >= 5)) {
        // A middle press that moves is no click: the scroller shows and scrolls from now on.
        fMouseDragging = 1;
        fScrollerPendingClick = 0;
        update(GetScrollerRect());
    }
    if (p != fHoverPos) {
        fHoverTime = ClickTime();
        fHoverPos = p;
    }
    UpdateHighlightVariable(1, 0);
}

void REditZyq::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = RoundedPosition(event);
    if (event->button() == Qt::LeftButton && fButtonState == 1) {
        if (fAllowAddressClick && !fMouseDragging && fLayout.fTextMode && p.x() < fLayout.fAddressWidth) {
            Rint64 pos = 0;
            int charIndex = 0, area = 0;
            if (PointToPos(p.x(), p.y(), pos, charIndex, area)) {
                const Rint64 line = PosToLine(pos);
                if (line >= 0 && line < GetNumLines())
                    emit OnAddressClicked(line);
            }
        }
        fDragScrollTimer.stop();
        if (fClicked) {
            fClicked = 0;
            emit OnPushNavigationHistory(3);
        }
    } else if (event->button() == Qt::MiddleButton && fButtonState == 2) {
        const int dragged = fMouseDragging;
        if (dragged || fScrollerPendingClick)
            SetScrollerOn(0);
        // Without the paste option a still middle click leaves the scroller running until the next click.
        if (!dragged && fOptions.fMiddleClickOption)
            emit OnMiddleClick(event->globalPosition().toPoint());
    } else {
        return;
    }
    fButtonState = 0;
    fMouseDragging = 0;
    fWordSelect = 0;
    fLineSelect = 0;
    fSkipNextWheel = 1;
}

void REditZyq::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint p = event->pos();
    Rint64 pos = 0;
    int charIndex = 0, area = 0, rowEnd = 0;
    if (PointToPos(p.x(), p.y(), pos, charIndex, area, &rowEnd)) {
        // The menu acts on the selection when the click is on it, its end included.
        const bool inside = fSelSize > 0 && pos >= fSelStart && pos <= fSelStart + fSelSize;
        if (!inside) {
            SetSelection(pos, 0, 1, -1);
            SetCursor(pos, charIndex, rowEnd, area, 1, 1);
        }
    }
    emit OnContextMenu(event->globalPos(), p.x() < fLayout.fAddressWidth ? 1 : 0);
}
