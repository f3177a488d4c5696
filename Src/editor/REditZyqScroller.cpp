// The middle-button scroller and the auto-scroll of a selection drag.

#include "RColor.h"
#include "REditZyq.h"
#include "RUtilDraw.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdlib>

void REditZyq::SetScrollerOn(int directions)
{
    if (directions == fScrollerDirections)
        return;
    fScrollerDirections = directions;
    if (directions) {
        fScrollerTimer.start(30, this);
        fScrollerActive = 0;
        fScrollerAccumX = 0.0;
        fScrollerAccumY = 0.0;
        // With paste on middle click the press may still be a click: nothing is drawn or scrolled until it moves.
        fScrollerPendingClick = fOptions.fMiddleClickOption ? 1 : 0;
    }
    update(GetScrollerRect());
}

QRect REditZyq::GetScrollerRect() const
{
    return QRect(QPoint(fScrollerAnchor.x() - 12, fScrollerAnchor.y() - 12),
                 QPoint(fScrollerAnchor.x() + 12, fScrollerAnchor.y() + 12));
}

void REditZyq::DrawScroller(QPainter* painter)
{
    const int x = fScrollerAnchor.x(), y = fScrollerAnchor.y();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    QColor disc = R_MakeQColor(R_MapPaletteColor(fOptions.fScrollerColors[1]));
    disc.setAlpha(std::clamp(int(fOptions.fScrollerColors[3]), 0, 255));
    painter->setBrush(disc);
    painter->drawEllipse(GetScrollerRect());
    const QColor arrow = R_MakeQColor(R_MapPaletteColor(fOptions.fScrollerColors[0]));
    painter->setBrush(arrow);
    painter->drawRect(QRect(QPoint(x - 1, y - 1), QPoint(x + 1, y + 1)));
    painter->setRenderHint(QPainter::Antialiasing, false);

    const QColor active = fOptions.fScrollerColors[2] == RColor(-1)
                              ? arrow
                              : R_MakeQColor(R_MapPaletteColor(fOptions.fScrollerColors[2]));
    struct Arrow
    {
        int bit;
        QStyle::PrimitiveElement kind;
        QRect rect;
    };
    const Arrow arrows[] = {
        {1, QStyle::PE_IndicatorArrowUp, QRect(QPoint(x - 6, y - 15), QPoint(x + 6, y - 3))},
        {2, QStyle::PE_IndicatorArrowDown, QRect(QPoint(x - 6, y + 2), QPoint(x + 6, y + 14))},
        {4, QStyle::PE_IndicatorArrowLeft, QRect(QPoint(x - 15, y - 6), QPoint(x - 3, y + 6))},
        {8, QStyle::PE_IndicatorArrowRight, QRect(QPoint(x + 1, y - 6), QPoint(x + 13, y + 6))},
    };
    for (const Arrow& a : arrows)
        if (fScrollerDirections & a.bit)
            R_DrawArrow(painter, a.kind, a.rect, (fScrollerActive & a.bit) ? active : arrow, 0, 0, 1, 1);
    painter->restore();
}

int REditZyq::CalculateScrollerVelocity(int distance, int linear)
{
    if (linear || (distance > -150 && distance < 150))
        return distance / 5;
    // Continuous at 150; far out a long document moves by up to a twentieth of its lines per tick.
    const Rint64 perTwenty = GetNumLines() / 20;
    const int d = std::abs(distance);
    const double most = double(std::max<Rint64>(0, std::max<Rint64>(perTwenty, d / 5) - 30));
    const double e = std::min(1.0, (d - 150) / 100.0);
    const double speed = 30.0 + most * e * e;
    return int(distance < 0 ? -speed : speed);
}

int REditZyq::CalculateScrollVelocity(int distance)
{
    const Rint64 lines = GetNumLines();
    if (distance <= 15 || lines < 40)
        return 1;
    const double f = (distance - 16) / 100.0;
    return int(std::min<Rint64>(lines / 20, Rint64(std::trunc(double(lines / 20) * f * f)) + 1));
}

void REditZyq::ScrollerTick()
{
    fScrollerMouse = GetMousePosition();
    if (!fScrollerDirections) {
        // The scroller has ended: glide to a whole row.
        const int p = fLayout.fTopPixelOffset;
        if (p == 0) {
            fScrollerTimer.stop();
            return;
        }
        const int h = fLayout.fRowHeight;
        if ((fScrollerActive & 2) || (!(fScrollerActive & 1) && p > h / 2))
            ScrollY(0, 0, std::min(3, h - p), 0, 0);
        else
            ScrollY(0, 0, -std::min(3, p), 0, 0);
        return;
    }
    if (fScrollerPendingClick)
        return;

    int directions = 0;
    const int dx = fScrollerMouse.x() - fScrollerAnchor.x();
    if (std::abs(dx) > 5) {
        directions |= dx > 0 ? 8 : 4;
        fScrollerAccumX += CalculateScrollerVelocity(dx, 1);
        if (fScrollerAccumX > 1 || fScrollerAccumX <= -1) {
            const int whole = int(fScrollerAccumX);
            update(GetScrollerRect());
            ScrollX(whole);
            fScrollerAccumX -= whole;
            update(GetScrollerRect());
        }
    }
    const int dy = fScrollerMouse.y() - fScrollerAnchor.y();
    if (std::abs(dy) <= 5) {
        fScrollerActive = directions;
        return;
    }
    directions |= dy > 0 ? 2 : 1;
    fScrollerAccumY += CalculateScrollerVelocity(dy, 0);
    if (fScrollerAccumY > 1 || fScrollerAccumY <= -1) {
        const int whole = int(fScrollerAccumY);
        update(GetScrollerRect());
        ScrollY(0, 0, whole, 0, 0);
        fScrollerAccumY -= whole;
        update(GetScrollerRect());
    }
    fScrollerActive = directions;
}

void REditZyq::SetDragState(int buttonState, const QPoint& mouse, Qt::KeyboardModifiers modifiers)
{
    fButtonState = buttonState;
    fLastMouse = mouse;
    fLastModifiers = modifiers;
}

void REditZyq::DragScrollTick()
{
    if (fButtonState != 1)
        return;
    const int mx = fLastMouse.x(), my = fLastMouse.y();
    const Rint64 step = Rint64(std::llround(5 * fLayout.fCharWidth));
    if (mx < fLayout.fAddressWidth && fScrollX > 0)
        SetScrollX(fScrollX - step);
    else if (mx > width() && fScrollX < fScrollXMax)
        SetScrollX(fScrollX + step);
    if (my < 0 && fLayout.fTopLine > 0)
        ScrollY(-CalculateScrollVelocity(-my), 1, 0, 1, 0);
    else if (my > height() && fLayout.fTopLine < GetNumLines() - fLayout.fNumRows)
        ScrollY(CalculateScrollVelocity(my - height()), 1, 0, 1, 0);
}
