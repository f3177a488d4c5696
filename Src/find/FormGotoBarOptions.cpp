#include "FormGotoBarOptions.h"

#include "FormGotoBar.h"

TFormGotoBarOptions* FormGotoBarOptions = nullptr;

TFormGotoBarOptions::TFormGotoBarOptions(QWidget* parent, Qt::WindowFlags flags) : RBarPopup(parent, flags)
{
    setupUi(this);
    connect(RadioFromStart, &QRadioButton::clicked, this, &TFormGotoBarOptions::on_RadioFromStart_clicked);
    connect(RadioFromCurrent, &QRadioButton::clicked, this, &TFormGotoBarOptions::on_RadioFromCurrent_clicked);
    connect(RadioFromEnd, &QRadioButton::clicked, this, &TFormGotoBarOptions::on_RadioFromEnd_clicked);
    connect(CheckHideAfterGoto, &QCheckBox::clicked, this, &TFormGotoBarOptions::on_CheckHideAfterGoto_clicked);
    connect(CheckFocusAfterGoto, &QCheckBox::clicked, this, &TFormGotoBarOptions::on_CheckFocusAfterGoto_clicked);
}

TFormGotoBarOptions::~TFormGotoBarOptions()
{
    if (FormGotoBarOptions == this)
        FormGotoBarOptions = nullptr;
}

void TFormGotoBarOptions::Display(RToolButton* button, int openUp, const QRect& buttonRect, TFormGotoBar* bar,
                                  int direction)
{
    fBar = bar;

    switch (direction) {
    case TFormGotoBar::kForward:
    case TFormGotoBar::kBackward:
        RadioFromCurrent->setChecked(true);
        break;
    case TFormGotoBar::kFromEnd:
        RadioFromEnd->setChecked(true);
        break;
    default:
        RadioFromStart->setChecked(true);
        break;
    }
    CheckHideAfterGoto->setChecked(TFormGotoBar::fHideAfterGoto != 0);
    CheckFocusAfterGoto->setChecked(TFormGotoBar::fFocusAfterGoto != 0);
    Open(button, buttonRect, openUp != 0, 0);
}

void TFormGotoBarOptions::Choose(int direction)
{
    if (fBar)
        fBar->SetDirection(direction);
    hide();
}

void TFormGotoBarOptions::on_RadioFromStart_clicked(bool)
{
    Choose(TFormGotoBar::kFromStart);
}

void TFormGotoBarOptions::on_RadioFromCurrent_clicked(bool)
{
    Choose(TFormGotoBar::kForward);
}

void TFormGotoBarOptions::on_RadioFromEnd_clicked(bool)
{
    Choose(TFormGotoBar::kFromEnd);
}

void TFormGotoBarOptions::on_CheckHideAfterGoto_clicked(bool checked)
{
    TFormGotoBar::fHideAfterGoto = checked ? 1 : 0;
}

void TFormGotoBarOptions::on_CheckFocusAfterGoto_clicked(bool checked)
{
    TFormGotoBar::fFocusAfterGoto = checked ? 1 : 0;
}

void TFormGotoBarOptions::FocusBar()
{
    if (fBar)
        fBar->SetFocus();
}
