// The Open Drive command: the drive dialog, then the chosen drive opens as a document.

#include "FormOpenDrive.h"
#include "FormZyqEd.h"

void TFormZyqEd::on_ActionFileOpenDrive_triggered()
{
    if (!FormOpenDrive) {
        if (!TFormOpenDrive::fFactory)
            return;
        FormOpenDrive = TFormOpenDrive::fFactory(GetFrameWindow());
        if (!FormOpenDrive)
            return;
    }
    SaveFocus();
    FormOpenDrive->Setup();
    if (FormOpenDrive->exec() == QDialog::Accepted &&
        OpenFile(true, TFormOpenDrive::fSelectedDriveFilename, nullptr, TFormOpenDrive::fReadOnly, 0, true, true,
                 nullptr, -1, -1, -1, -1, 1, -1, nullptr, 0, 1) >= 0)
        return;
    RestoreFocus(1);
}

void TFormZyqEd::On_ShowOpenDriveDialog()
{
    on_ActionFileOpenDrive_triggered();
}
