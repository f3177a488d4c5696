#include "FormPropertiesBase.h"

#include "RHelp.h"

#include <QPushButton>

TFormPropertiesBase::TFormPropertiesBase(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    fButtonOK = new QPushButton(tr("&OK"), this);
    fButtonHelp = new QPushButton(tr("&Help"), this);
}

void TFormPropertiesBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fButtonOK->setFocus();
}

void TFormPropertiesBase::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("Properties", nullptr);
}
