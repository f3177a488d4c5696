#include "RMainDriveHost.h"

#include "FormZyqEd.h"
#include "RMainGlobals.h"

QWidget* RMainDriveHost::DialogParent()
{
    return fWindow->GetFrameWindow();
}

void RMainDriveHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainDriveHost::RestoreFocus()
{
    fWindow->RestoreFocus(1);
}

int RMainDriveHost::OpenDrive(const QString& name, bool readOnly)
{
    return fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, readOnly, 0, true, true, nullptr, -1, -1, -1, -1,
                                                 1, -1, nullptr, 0, 1);
}

bool RMainDriveHost::RestartElevated()
{
    if (!fWindow->MainExit()->PrepareToExit())
        return false;
    gRestart = kRestartAdminDrive;
    fWindow->MainExit()->TerminateApplication();
    return true;
}
