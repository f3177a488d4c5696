#include "RStatusLabel.h"

#include "RUtilInterface.h"

#include <QGuiApplication>
#include <QHoverEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

RStatusLabel::RStatusLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void RStatusLabel::SetHighlight(int highlight)
{
    if (fHighlight == (highlight != 0))
        return;
    fHighlight = highlight != 0;
    update();
}

void RStatusLabel::SetHover(int hover)
{
    if (fHover == (hover != 0))
        return;
    fHover = hover != 0;
    update();
}

void RStatusLabel::SetAllowHover(int allow)
{
    if (fAllowHover == (allow != 0))
        return;
    fAllowHover = allow != 0;
    setAttribute(Qt::WA_Hover, fAllowHover);
}

void RStatusLabel::On_unhover()
{
    SetHover(0);
}

QPoint RStatusLabel::MenuPosition(const QSize& menuSize) const
{
    QPoint pos = mapToGlobal(QPoint(0, 0)) - QPoint(0, menuSize.height());
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (!screen)
        screen = QGuiApplication::screenAt(mapToGlobal(QPoint(0, 0)));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen && screen->availableGeometry().right() < pos.x() + menuSize.width())
        pos.rx() += width() - menuSize.width();
    return pos;
}

void RStatusLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit rightClicked(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !InActiveArea(event->position().x()))
        return;
    if (!fMenu) {
        emit clicked(event->globalPosition().toPoint());
        return;
    }
    emit aboutToShow();
    SetHover(1);
    const QPoint pos = MenuPosition(fMenu->sizeHint());
    const auto connection = connect(fMenu, &QMenu::aboutToHide, this, &RStatusLabel::On_unhover);
    fMenu->installEventFilter(this);
    fMenu->exec(pos);
    fMenu->removeEventFilter(this);
    disconnect(connection);
}

bool RStatusLabel::eventFilter(QObject* watched, QEvent* event)
{
    // A second click on the field closes its menu instead of opening it again.
    if (watched == fMenu && event->type() == QEvent::MouseButtonPress &&
        R_CheckCloseFrameByButton(fMenu, static_cast<QMouseEvent*>(event), this))
        return true;
    return QLabel::eventFilter(watched, event);
}

bool RStatusLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverLeave:
        SetHover(0);
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        SetHover(InActiveArea(static_cast<QHoverEvent*>(event)->position().x()));
        break;
    case QEvent::ToolTip:
        emit toolTipAboutToShow();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void RStatusLabel::DrawFieldText(QPainter& painter, const QRect& rect, RColor color)
{
    painter.setPen(R_MakeQColor(color));
    style()->drawItemText(&painter, rect, Qt::AlignVCenter | Qt::AlignLeft, palette(), true, text());
}

void RStatusLabel::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    if (fHover) {
        QPainter painter(this);
        const QRect area(QPoint(0, 0), QPoint(w - 2 - fRightInset, h - 1));
        painter.fillRect(area, R_MakeQColor(fHoverBackColor));
        DrawFieldText(painter, area, fHoverTextColor);
        if (!pixmap().isNull()) {
            const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
            style()->drawItemPixmap(&painter, contentsRect(), int(align), pixmap());
        }
        if (fMenu || fShowMenuMarker) {
            const int c = w - 3 - fRightInset;
            const QPoint marker[3] = {QPoint(c - 3, h), QPoint(c + 3, h), QPoint(c, h - 3)};
            painter.setPen(Qt::NoPen);
            painter.setBrush(R_MakeQColor(fHoverTextColor));
            painter.drawPolygon(marker, 3);
        }
        return;
    }
    if (fHighlight) {
        QPainter painter(this);
        const QRect area(QPoint(0, 0), QPoint(w - 2 - fRightInset, h - 2));
        painter.fillRect(area, R_MakeQColor(fHighlightBackColor));
        DrawFieldText(painter, area, fHighlightTextColor);
        return;
    }
    QLabel::paintEvent(event);
}
