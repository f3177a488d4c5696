#include "RToolButton.h"

#include "RStyleOptionToolButton.h"
#include "RUtilDraw.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStylePainter>

RToolButton::RToolButton(QWidget* parent) : QToolButton(parent) {}

void RToolButton::SetPressed(int value)
{
    if (pressed == value)
        return;
    pressed = value;
    update();
}

void RToolButton::SetCustColor(const QColor& color)
{
    if (custColor == color)
        return;
    custColor = color;
    update();
}

void RToolButton::CancelMouseOver() {}

QColor RToolButton::DecorationColor() const
{
    return custColor.isValid() ? custColor : palette().color(QPalette::WindowText);
}

bool RToolButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverLeave) {
        if (mouseOver) {
            mouseOver = 0;
            update();
        }
    } else if (event->type() == QEvent::HoverMove) {
        if (!mouseOver) {
            mouseOver = 1;
            update();
        }
    }
    // The tool-button and button layers keep a hover state and repaint of their own, which this button replaces.
    return QWidget::event(event);
}

void RToolButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
}

void RToolButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

void RToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    RStyleOptionToolButton option;
    initStyleOption(&option);
    option.version = RStyleOptionToolButton::kVersion;
    option.fNoAutoRaise = noAutoRaise;
    option.fArrowBar = arrowBar;
    option.fMenuArrowUp = menuArrowUp;
    option.arrowType = Qt::NoArrow;
    option.features &= ~QStyleOptionToolButton::Arrow;

    if (!transparent)
        painter.fillRect(rect(), palette().brush(QPalette::Window));
    if (!option.text.isEmpty()) {
        if (rightIcon)
            option.text += QStringLiteral("  ");
        option.palette.setBrush(QPalette::All, QPalette::ButtonText, QBrush(palette().color(QPalette::WindowText)));
    }
    if (!noAutoRaise)
        option.state |= QStyle::State_AutoRaise;
    if (pressed) {
        option.state |= QStyle::State_Sunken;
        if (option.subControls & QStyle::SC_ToolButtonMenu)
            option.activeSubControls |= QStyle::SC_ToolButtonMenu;
        else
            option.activeSubControls |= QStyle::SC_ToolButton;
    }

    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        option.rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                              style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    if (rightIcon)
        DrawRightIcon(&painter);
    if (arrowType() != Qt::NoArrow)
        DrawArrow(&painter, option);
    if (showX)
        DrawX(&painter, option);
    if (showOptionMenu)
        DrawOptionMenu(&painter, option, 0);
    if (showOptionMenuUp)
        DrawOptionMenu(&painter, option, 1);
}

void RToolButton::DrawRightIcon(QPainter* painter)
{
    const QSize size = iconSize();
    const QPixmap pixmap = icon().pixmap(size, devicePixelRatio(), QIcon::Normal, QIcon::Off);
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    painter->drawPixmap(width() / 2 + textWidth / 2, height() / 2 - size.height() / 2, size.width(), size.height(),
                        pixmap);
}

void RToolButton::DrawArrow(QPainter* painter, const QStyleOptionToolButton& option)
{
    QStyle::PrimitiveElement element = QStyle::PE_IndicatorArrowDown;
    switch (arrowType()) {
    case Qt::UpArrow:
        element = QStyle::PE_IndicatorArrowUp;
        break;
    case Qt::LeftArrow:
        element = QStyle::PE_IndicatorArrowLeft;
        break;
    case Qt::RightArrow:
        element = QStyle::PE_IndicatorArrowRight;
        break;
    default:
        break;
    }
    QStyleOptionToolButton arrow = option;
    if (!text().isEmpty()) {
        const QFontMetrics metrics(font());
        const int w2 = metrics.horizontalAdvance(QStringLiteral("  "));
        const int left =
            (arrow.rect.left() + arrow.rect.right()) / 2 + metrics.horizontalAdvance(text()) / 2 - w2 / 2 + 4;
        arrow.rect.setLeft(left);
        arrow.rect.setRight(left + w2 - 1);
    }
    if (dimArrow)
        arrow.palette.setColor(QPalette::All, QPalette::Text, palette().color(QPalette::Mid));
    style()->drawPrimitive(element, &arrow, painter, this);
}

void RToolButton::DrawX(QPainter* painter, const QStyleOptionToolButton& option)
{
    R_DrawX(painter, option.rect, DecorationColor(), 3);
}

void RToolButton::DrawOptionMenu(QPainter* painter, const QStyleOptionToolButton& option, int up)
{
    const QRect& r = option.rect;
    const int cx = (r.left() + r.right()) / 2;
    const int cy = (r.top() + r.bottom()) / 2;
    QPolygon triangle;
    if (up)
        triangle << QPoint(cx, cy - 1) << QPoint(cx + 4, cy + 3) << QPoint(cx - 4, cy + 3);
    else
        triangle << QPoint(cx - 4, cy - 1) << QPoint(cx + 4, cy - 1) << QPoint(cx, cy + 3);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(DecorationColor());
    painter->drawPolygon(triangle);
    painter->restore();
}

void RToolButton::mousePressEvent(QMouseEvent* event)
{
    CancelMouseOver();
    if (event->button() == Qt::RightButton) {
        emit customContextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (!customPress || event->button() != Qt::LeftButton) {
        QToolButton::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (popupMode() == QToolButton::MenuButtonPopup) {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QRect menuPart = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
        if (menuPart.isValid() && menuPart.contains(pos))
            emit popup();
        else if (hitButton(pos))
            QToolButton::mousePressEvent(event);
        return;
    }
    // The owner reacts to pressed(); the button is not set down, so no click follows. The toolkit opens an
    // instant-popup menu on this signal, so the mode is lifted around it.
    if (hitButton(pos)) {
        const ToolButtonPopupMode mode = popupMode();
        setPopupMode(QToolButton::MenuButtonPopup);
        emit QAbstractButton::pressed();
        setPopupMode(mode);
    }
}

void RToolButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    if (doubleClickPresses)
        mousePressEvent(event);
}
