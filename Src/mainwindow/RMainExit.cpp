#include "RMainExit.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RCache.h"
#include "RClipboard.h"
#include "RConfig.h"
#include "RFile.h"
#include "RHelp.h"
#include "RMainDocumentNew.h"
#include "RMainGlobals.h"
#include "RMainSaveClose.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RProject.h"
#include "RRunControl.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"
#include "RUtilProcess.h"
#include "RWorkspaceCommands.h"

#include <QCloseEvent>

namespace {

// The document whose save is writing now, or null.
RFile* SavingFile()
{
    for (RFile* open : RFile::GetOpenFiles()) {
        int id = 0;
        if (open->AreEditsLockedForOperation(&id) && id == RFile::kOperationSave)
            return open;
    }
    return nullptr;
}

} // namespace

bool RMainExit::DeferExitWhileSaving()
{
    RFile* saving = SavingFile();
    if (!saving)
        return false;
    const QString waiting = QStringLiteral("Zyq Editor will exit once the save has finished.");
    if (fExitAfterSave.isActive()) {
        R_ShowStatusMessage(waiting);
        return true;
    }
    const int role = R_MessageBox(QMessageBox::Information,
                                  QStringLiteral("File '") + saving->GetName() +
                                      QStringLiteral("' is being saved. The save must finish before Zyq Editor can "
                                                     "exit."),
                                  QStringLiteral("&Exit After Saving"), QMessageBox::AcceptRole,
                                  QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return true;
    R_ShowStatusMessage(waiting);
    if (fExitAfterSave.interval() == 0) {
        fExitAfterSave.setInterval(50);
        QObject::connect(&fExitAfterSave, &QTimer::timeout, &fExitAfterSave, [this] {
            // Inside the save's own event loop the file is still on the stack.
            if (SavingFile() || (gProgressMain && gProgressMain->depth > 0))
                return;
            fExitAfterSave.stop();
            Exit();
        });
    }
    fExitAfterSave.start();
    return true;
}

void RMainExit::CloseEvent(QCloseEvent* event)
{
    if (DeferExitWhileSaving()) {
        event->ignore();
        return;
    }
    // A long operation on this thread is still on the stack: ending now would pull the ground from under it.
    if (fDocuments.RefuseWhileBusy(nullptr, QStringLiteral("close"))) {
        event->ignore();
        return;
    }
    if (gProgressMain && gProgressMain->depth > 0) {
        R_ShowStatusWarning(QStringLiteral("Could not exit while an operation is running."));
        event->ignore();
        return;
    }
    if (!PrepareToExit()) {
        event->ignore();
        return;
    }
    TerminateApplication();
    event->accept();
}

int RMainExit::PrepareToExit()
{
    if (fDocuments.RefuseWhileBusy(nullptr, QStringLiteral("close")))
        return 0;
    if (!gSafeMode && fWindow.fRunControl)
        fWindow.fRunControl->RunScriptOnShutdown();
    if (fDocuments.AskToSaveFiles() == -1)
        return 0;
    fWindow.WorkspaceCommands()->SaveAppWorkspace();
    if (gProject && fWindow.ProjectCommands()->AskToSave(gProject) < 0)
        return 0;
    fWindow.WorkspaceCommands()->SaveProjectWorkspace(1);
    // A run that will not stop is left to the end of the process; the exit goes on.
    if (fWindow.fRunControl)
        fWindow.fRunControl->ForceStopExecute();
    for (TFormEdit* edit : gEditList)
        RMainDocumentNew::SaveLastUsedInterface(edit);
    if (fWindow.fClipboard)
        fWindow.fClipboard->CopyDataToClipboardOnExit();
    gShutdown = true;
    return 1;
}

void RMainExit::TerminateApplication()
{
    gShutdown = true;
    if (gCache)
        gCache->CloseSwapFile();
    fWindow.WriteConfig(0);
    // The new process waits with "-wait" until the single-instance lock is free.
    if (gApplication)
        gApplication->Deinitialize();
    RHelp::Deinitialize();
    if (gRestart != 0)
        RestartApplication(gRestart);
    R_ExitApplication(gExitCode);
}

void RMainExit::Exit()
{
    if (DeferExitWhileSaving())
        return;
    if (PrepareToExit())
        TerminateApplication();
}

void RMainExit::RestartApplication(int code)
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

void RMainExit::RestartAsAdmin()
{
    if (!PrepareToExit())
        return;
    gRestart = kRestartAdmin;
    TerminateApplication();
}
