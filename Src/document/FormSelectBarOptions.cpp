#include "FormSelectBarOptions.h"

#include "FormSelectBar.h"
#include "RToolButton.h"
#include "RUtilInterface.h"

#include <QMouseEvent>

TFormSelectBarOptions* FormSelectBarOptions = nullptr;

TFormSelectBarOptions::TFormSelectBarOptions(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setupUi(this);
    connect(RadioMethodSize, &QRadioButton::clicked, this, &TFormSelectBarOptions::on_RadioMethodSize_clicked);
    connect(RadioMethodEnd, &QRadioButton::clicked, this, &TFormSelectBarOptions::on_RadioMethodEnd_clicked);
}

TFormSelectBarOptions::~TFormSelectBarOptions()
{
    if (FormSelectBarOptions == this)
        FormSelectBarOptions = nullptr;
}

void TFormSelectBarOptions::Display(RToolButton* button, int barsBelow, const QRect& buttonRect, TFormSelectBar* bar,
                                    int method)
{
    fBar = bar;
    fButton = button;
    if (fButton)
        fButton->SetPressed(1);
    RadioMethodSize->setChecked(method == 0);
    RadioMethodEnd->setChecked(method == 1);
    adjustSize();
    const int top = barsBelow ? buttonRect.top() - 1 - height() : buttonRect.bottom() + 2;
    move(buttonRect.left(), top);
    show();
}

void TFormSelectBarOptions::on_RadioMethodSize_clicked(bool)
{
    if (fBar)
        fBar->SetMethod(0);
    hide();
}

void TFormSelectBarOptions::on_RadioMethodEnd_clicked(bool)
{
    if (fBar)
        fBar->SetMethod(1);
    hide();
}

bool TFormSelectBarOptions::event(QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        if (fButton)
            fButton->SetPressed(0);
        if (fBar)
            fBar->SetFocus();
    } else if (event->type() == QEvent::MouseButtonPress && fButton) {
        // A press on the button that opened the pop-up closes it rather than opening it again.
        if (R_CheckCloseFrameByButton(this, static_cast<QMouseEvent*>(event), fButton))
            return true;
    }
    return QFrame::event(event);
}
