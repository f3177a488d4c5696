#include "RSubmitButtons.h"

#include "RDialogButtons.h"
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
    RSubmitButtons buttons;
    buttons.submit = R_ReplaceDialogButtons(dialog, box, QDialog::tr("&Submit"), &buttons.cancel, &buttons.help);
    return buttons;
}
