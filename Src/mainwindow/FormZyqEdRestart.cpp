#include "FormZyqEd.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RUtilProcess.h"

void TFormZyqEd::RestartApplication(int code)
{
    // A list, never a shell line: nothing of the arguments or the path is interpreted again.
    QStringList arguments{QStringLiteral("-wait")};
    if (code == kRestartReset)
        arguments << QStringLiteral("-resetall");
    else if (code == kRestartAdminDrive)
        arguments << QStringLiteral("-opendrive");
    const bool elevate = code == kRestartAdmin || code == kRestartAdminDrive;
    const int result = R_ShellExecute(RApplication::GetApplicationFilePath(), arguments,
                                      RStandardPaths::GetCurrentDir(true), 0, nullptr, elevate ? 1 : 0);
    if (result < 0) {
        QString text = QStringLiteral("Could not restart application.");
        if (elevate)
            text += QStringLiteral(" Ensure that 'pkexec' is installed.");
        R_ShowError(text);
    }
}

void TFormZyqEd::on_ActionFileRestartAsAdmin_triggered()
{
    if (!PrepareToExit())
        return;
    gRestart = kRestartAdmin;
    TerminateApplication();
}

void TFormZyqEd::On_RestartAsAdmin()
{
    on_ActionFileRestartAsAdmin_triggered();
}
