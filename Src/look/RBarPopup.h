#pragma once

#include <QFrame>
#include <QPointer>

class QRect;
class RToolButton;

// A bar's pop-up opened from one of its buttons: the button shows pressed while the pop-up is open, a press on that
// button closes the pop-up rather than opening it again, and on closing the bar takes the focus back. Main thread
// only.
class RBarPopup : public QFrame
{
    Q_OBJECT

public:
    RBarPopup(QWidget* parent, Qt::WindowFlags flags);

protected:
    // Shows the pop-up by the button's screen rectangle, gap pixels apart: over it with openUp, else under it.
    void Open(RToolButton* button, const QRect& buttonRect, bool openUp, int gap);
    virtual void FocusBar() = 0;
    bool event(QEvent* event) override;

private:
    QPointer<RToolButton> fButton;
};
