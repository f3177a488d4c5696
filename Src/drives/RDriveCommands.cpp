#include "RDriveCommands.h"

#include "FormOpenDrive.h"
#include "RDriveCommandsHost.h"
#include "RDriveDialogFrame.h"
#include "RRecentSources.h"

void RDriveCommands::OpenDrive()
{
    if (!FormOpenDrive)
        FormOpenDrive = new TFormOpenDrive(fHost.DialogParent(), RDriveDialogFrame::kWindowFlags);
    fHost.SaveFocus();
    FormOpenDrive->Setup();
    if (FormOpenDrive->exec() == QDialog::Accepted) {
        // Chosen from the drives there now: whatever was known of the name before no longer counts.
        RRecentSources::Forget(TFormOpenDrive::fSelectedDriveFilename);
        if (fHost.OpenDrive(TFormOpenDrive::fSelectedDriveFilename, TFormOpenDrive::fReadOnly) >= 0)
            return;
    } else if (FormOpenDrive->fRestart && fHost.RestartElevated()) {
        return;
    }
    fHost.RestoreFocus();
}
