#include "RDriveDialogFrame.h"

#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

void RDriveDialogFrame::Setup(QDialog* dialog, QAction* help, QDialogButtonBox* box, QPushButton* accept,
                              QPushButton* cancel, QPushButton* helpButton)
{
    dialog->addAction(help);
    R_SetupDialog(dialog);
    R_SetDialogDisplayPosition(dialog);
    box->clear();
    box->addButton(accept, QDialogButtonBox::AcceptRole);
    if (cancel)
        box->addButton(cancel, QDialogButtonBox::RejectRole);
    box->addButton(helpButton, QDialogButtonBox::HelpRole);
    QObject::disconnect(box, &QDialogButtonBox::accepted, nullptr, nullptr);
    accept->setDefault(true);
}
