// The Open Drive command: the drive dialog, then the chosen drive opens as a document, or the program restarts
// elevated to show the dialog again.

#include "FormOpenDrive.h"
#include "FormZyqEd.h"
#include "RDriveDialogFrame.h"
#include "RMainGlobals.h"
#include "RRecentSources.h"

void TFormZyqEd::on_ActionFileOpenDrive_triggered()
{
    if (!FormOpenDrive)
        FormOpenDrive = new TFormOpenDrive(GetFrameWindow(), RDriveDialogFrame::kWindowFlags);
    SaveFocus();
    FormOpenDrive->Setup();
    if (FormOpenDrive->exec() == QDialog::Accepted) {
        // Chosen from the drives there now: whatever was known of the name before no longer counts.
        RRecentSources::Forget(TFormOpenDrive::fSelectedDriveFilename);
        if (OpenFile(true, TFormOpenDrive::fSelectedDriveFilename, nullptr, TFormOpenDrive::fReadOnly, 0, true, true,
                     nullptr, -1, -1, -1, -1, 1, -1, nullptr, 0, 1) >= 0)
            return;
    } else if (FormOpenDrive->fRestart && PrepareToExit()) {
        gRestart = kRestartAdminDrive;
        TerminateApplication();
        return;
    }
    RestoreFocus(1);
}

void TFormZyqEd::On_ShowOpenDriveDialog()
{
    on_ActionFileOpenDrive_triggered();
}
