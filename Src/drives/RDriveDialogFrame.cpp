#include "RDriveDialogFrame.h"

#include "RDialogButtons.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QDialog>

QPushButton* RDriveDialogFrame::Setup(QDialog* dialog, QAction* help, QDialogButtonBox* box, const QString& acceptText,
                                      QPushButton** cancel, QPushButton** helpButton)
{
    dialog->addAction(help);
    R_SetupDialog(dialog);
    R_SetDialogDisplayPosition(dialog);
    return R_ReplaceDialogButtons(dialog, box, acceptText, cancel, helpButton);
}
