#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RCache.h"
#include "RClipboard.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RProject.h"
#include "RRunControl.h"
#include "RUtilCore.h"

#include <QCloseEvent>

void TFormZyqEd::closeEvent(QCloseEvent* event)
{
    // A long operation on this thread is still on the stack: ending now would pull the ground from under it.
    if (RefuseWhileBusy(nullptr, QStringLiteral("close"))) {
        event->ignore();
        return;
    }
    if (gProgressMain && gProgressMain->depth > 0) {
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

int TFormZyqEd::PrepareToExit()
{
    if (RefuseWhileBusy(nullptr, QStringLiteral("close")))
        return 0;
    if (!gSafeMode && fRunControl)
        fRunControl->RunScriptOnShutdown();
    if (AskToSaveFiles() == -1)
        return 0;
    SaveAppWorkspace();
    if (gProject && AskToSaveProject(gProject) < 0)
        return 0;
    SaveProjectWorkspace(1);
    // A run that will not stop is left to the end of the process; the exit goes on.
    if (fRunControl)
        fRunControl->ForceStopExecute();
    for (TFormEdit* edit : gEditList)
        SaveLastUsedInterface(edit);
    if (fClipboard)
        fClipboard->CopyDataToClipboardOnExit();
    gShutdown = true;
    return 1;
}

void TFormZyqEd::TerminateApplication()
{
    gShutdown = true;
    if (gCache)
        gCache->CloseSwapFile();
    WriteConfig(0);
    // The new process waits with "-wait" until the single-instance lock is free.
    if (gApplication)
        gApplication->Deinitialize();
    RHelp::Deinitialize();
    if (gRestart != 0)
        RestartApplication(gRestart);
    R_ExitApplication(gExitCode);
}

void TFormZyqEd::on_ActionFileExit_triggered()
{
    if (PrepareToExit())
        TerminateApplication();
}
