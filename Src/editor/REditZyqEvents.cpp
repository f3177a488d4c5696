// The generic event handler and the timer dispatch, the hover line of a hidden address column and the hints.

#include "RBreakpointSource.h"
#include "REditZyq.h"

#include <QHelpEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QToolTip>
#include <cstring>

bool REditZyq::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint p = help->pos();
        if (p.x() < fLayout.fAddressWidth) {
            ShowHoverLineHint(p, 0);
        } else if (fShowHint || fOptions.fDebugHints) {
            Rint64 pos = 0;
            int charIndex = 0, area = 0;
            if (!PointToPos(p.x(), p.y(), pos, charIndex, area)) {
                QToolTip::hideText();
                return true;
            }
            QString hint;
            if (fOptions.fDebugHints)
                emit OnDebugHint(pos, charIndex, fSelStart, fSelSize, hint);
            if (fShowHint && hint.isEmpty())
                emit OnTemplateHint(pos, charIndex, hint);
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, this);
        }
        return true;
    }
    case QEvent::HoverLeave:
        // The highlighted variable goes once the pointer is seen outside; a leave may come while it is still in.
        fHintTimer.start(10, this);
        ClearHoverLine();
        break;
    case QEvent::HoverMove: {
        fHintTimer.stop();
        const QPoint p = static_cast<QHoverEvent*>(event)->position().toPoint();
        if (p.x() < fLayout.fAddressWidth) {
            if (fAddressHidden) {
                CalculateHoverLine(p);
                if (isVisible())
                    ShowHoverLineHint(p, 1);
            }
            if (!fArrowShown) {
                setCursor(Qt::ArrowCursor);
                fArrowShown = 1;
            }
        } else {
            if (fAddressHidden)
                ClearHoverLine();
            if (fArrowShown) {
                setCursor(Qt::IBeamCursor);
                fArrowShown = 0;
            }
        }
        break;
    }
    default:
        break;
    }
    return REditBase::event(event);
}

void REditZyq::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == fCaretTimer.timerId()) {
        AnimateCursor();
    } else if (id == fAnimateScrollTimer.timerId()) {
        if (UpdatedAnimatedScrolling())
            fAnimateScrollTimer.stop();
    } else if (id == fScrollerTimer.timerId()) {
        ScrollerTick();
    } else if (id == fDragScrollTimer.timerId()) {
        DragScrollTick();
    } else if (id == fHintTimer.timerId()) {
        HoverCheckTick();
    } else {
        REditBase::timerEvent(event);
        return;
    }
    // The selection of a drag follows the data scrolled in under the pointer.
    if (fButtonState == 1) {
        QMouseEvent move(QEvent::MouseMove, QPointF(fLastMouse), mapToGlobal(QPointF(fLastMouse)), Qt::NoButton,
                         Qt::LeftButton, fLastModifiers);
        mouseMoveEvent(&move);
    }
}

void REditZyq::HoverCheckTick()
{
    const QPoint p = GetMousePosition();
    if (QRect(0, 0, width(), height()).contains(p))
        return;
    UpdateHighlightVariable(1, 1);
    fHintTimer.stop();
}

void REditZyq::CalculateHoverLine(const QPoint& p)
{
    Rint64 pos = 0;
    int charIndex = 0, area = 0;
    if (!PointToPos(p.x(), p.y(), pos, charIndex, area))
        return;
    long long line = 0;
    int subline = 0;
    PosToLineSubline(pos, line, subline);
    if (line == fHoverLine && subline == fHoverSubLine)
        return;
    fHoverLine = line;
    fHoverSubLine = subline;
    UpdateHoverLine();
}

void REditZyq::UpdateHoverLine()
{
    update(QRect(QPoint(0, 0), QPoint(1, height() - 1)));
}

void REditZyq::ClearHoverLine()
{
    if (fHoverLine == -1)
        return;
    fHoverLine = -1;
    fHoverSubLine = -1;
    UpdateHoverLine();
}

void REditZyq::SetShowHint(int on)
{
    if (fShowHint == on)
        return;
    fShowHint = on;
    if (!on)
        QToolTip::hideText();
}

void REditZyq::ShowHoverLineHint(const QPoint& p, int)
{
    Rint64 pos = 0;
    int charIndex = 0, area = 0;
    if (!PointToPos(p.x(), p.y(), pos, charIndex, area))
        return;
    long long line = 0;
    int subline = 0;
    PosToLineSubline(pos, line, subline);

    QString text;
    if (fAddressHidden && fAddressType != 7) {
        char address[64];
        AddressToString(line, -1, address);
        const QString shown = QString::fromLocal8Bit(address, qsizetype(std::strlen(address)));
        text = fAddressType == 4 ? QStringLiteral("Line ") + shown.trimmed() : shown;
    }
    if (fAllowAddressClick && fLayout.fTextMode) {
        const Rint64 l = PosToLine(pos);
        auto append = [&text](const char* what) {
            if (!text.isEmpty())
                text += QStringLiteral(" - ");
            text += QString::fromLatin1(what);
        };
        if (l != -1 && l == fDebugActiveLine)
            append("Debugger stopped at line");
        if (fBreakpoints && fBreakpoints->HasBreakpoint(l)) {
            if (fDebugIsModified)
                append("Breakpoint Disabled (Source has been modified)");
            else if (fDebugEnabled)
                append("Breakpoint Set");
            else
                append("Breakpoint Disabled (Debugging currently turned off)");
        }
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    int y = p.y();
    Rint64 row = 0;
    if (LineToRow(line, subline, row))
        y = RowToPixel(int(row)) - 17;
    QToolTip::showText(mapToGlobal(QPoint(fLayout.fAddressWidth - 2, y)), text, this);
}
