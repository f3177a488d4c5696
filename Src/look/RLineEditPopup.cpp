#include "RLineEditPopup.h"

#include "RToolButton.h"

#include <QStyle>

RLineEditPopup::RLineEditPopup(QWidget* parent) : QLineEdit(parent)
{
    fFrame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int frame = fFrame;
    const QSize hint = sizeHint();
    fSide = hint.height() - 2 * frame;
    fButton = new RToolButton(this);
    fButton->setArrowType(Qt::UpArrow);
    fButton->setCursor(Qt::ArrowCursor);
    fButton->dimArrow = 1;
    fButton->customPress = 1;
    setStyleSheet(QStringLiteral("QLineEdit { padding-right: %1px }").arg(fSide - frame));
    setMinimumHeight(hint.height());
    layoutButton();
}

void RLineEditPopup::layoutButton()
{
    const int frame = fFrame;
    fButton->setGeometry(
        QRect(QPoint(width() - fSide - frame, frame), QPoint(width() - 1 - frame, height() - 1 - frame)));
}

void RLineEditPopup::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    layoutButton();
}
