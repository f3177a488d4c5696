#include "RBarPopup.h"

#include "RToolButton.h"
#include "RUtilInterface.h"

#include <QMouseEvent>

RBarPopup::RBarPopup(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags) {}

void RBarPopup::Open(RToolButton* button, const QRect& buttonRect, bool openUp, int gap)
{
    fButton = button;
    if (fButton)
        fButton->SetPressed(1);
    adjustSize();
    const int top = openUp ? buttonRect.top() - gap - height() : buttonRect.bottom() + 1 + gap;
    move(buttonRect.left(), top);
    show();
}

bool RBarPopup::event(QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        if (fButton)
            fButton->SetPressed(0);
        FocusBar();
    } else if (event->type() == QEvent::MouseButtonPress && fButton) {
        // A press on the button that opened the pop-up closes it rather than opening it again.
        if (R_CheckCloseFrameByButton(this, static_cast<QMouseEvent*>(event), fButton))
            return true;
    }
    return QFrame::event(event);
}
