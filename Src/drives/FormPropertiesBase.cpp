#include "FormPropertiesBase.h"

#include "RHelp.h"

#include <QPushButton>

TFormPropertiesBase::TFormPropertiesBase(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void TFormPropertiesBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fButtonOK->setFocus();
}

void TFormPropertiesBase::on_ActionHelp_triggered(bool)
{
    RHelp::ShowTopic("Properties", nullptr);
}
