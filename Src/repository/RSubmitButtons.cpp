#include "RSubmitButtons.h"

#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

RSubmitButtons R_PrepareSubmitForm(QDialog* dialog, QAction* helpAction, QDialogButtonBox* box)
{
    dialog->addAction(helpAction);
    R_SetDialogDisplayPosition(dialog);
    R_SetupDialog(dialog);
    box->clear();
    RSubmitButtons buttons;
    buttons.submit = new QPushButton(QDialog::tr("&Submit"), dialog);
    buttons.cancel = new QPushButton(QDialog::tr("&Cancel"), dialog);
    buttons.help = new QPushButton(QDialog::tr("&Help"), dialog);
    box->addButton(buttons.submit, QDialogButtonBox::AcceptRole);
    box->addButton(buttons.cancel, QDialogButtonBox::RejectRole);
    box->addButton(buttons.help, QDialogButtonBox::HelpRole);
    QObject::disconnect(box, &QDialogButtonBox::accepted, dialog, nullptr);
    buttons.submit->setDefault(true);
    return buttons;
}
