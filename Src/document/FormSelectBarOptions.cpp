#include "FormSelectBarOptions.h"

#include "FormSelectBar.h"

TFormSelectBarOptions* FormSelectBarOptions = nullptr;

TFormSelectBarOptions::TFormSelectBarOptions(QWidget* parent, Qt::WindowFlags flags) : RBarPopup(parent, flags)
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
    RadioMethodSize->setChecked(method == 0);
    RadioMethodEnd->setChecked(method == 1);
    Open(button, buttonRect, barsBelow != 0, 1);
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

void TFormSelectBarOptions::FocusBar()
{
    if (fBar)
        fBar->SetFocus();
}
