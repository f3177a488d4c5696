#include "RCheckBoxHover.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>

RCheckBoxHover::RCheckBoxHover(QWidget* parent) : QCheckBox(parent)
{
    setAttribute(Qt::WA_Hover);
}

RCheckBoxHover::RCheckBoxHover(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setAttribute(Qt::WA_Hover);
}

RCheckBoxHover::~RCheckBoxHover() = default;

void RCheckBoxHover::SetHover(int flag)
{
    if (flag == hover)
        return;
    hover = flag;
    update();
}

int RCheckBoxHover::TintAlpha() const
{
    const int base = isChecked() ? 96 : 48;
    return hover ? base * 3 / 2 : base;
}

bool RCheckBoxHover::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverLeave:
        SetHover(0);
        break;
    case QEvent::HoverMove:
        SetHover(1);
        break;
    default:
        break;
    }
    // Hover events skip the check box's own handling, which would repaint only its indicator; everything else
    // (shortcuts, disabled clicks) keeps the button's behaviour.
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        return QWidget::event(event);
    default:
        return QCheckBox::event(event);
    }
}

bool RCheckBoxHover::hitButton(const QPoint&) const
{
    return true;
}

void RCheckBoxHover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor tint = palette().color(QPalette::WindowText);
    tint.setAlpha(TintAlpha());
    painter.fillRect(rect(), tint);

    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect.translate(10, 0);
    style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
}
