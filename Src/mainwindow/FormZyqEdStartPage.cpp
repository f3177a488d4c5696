// The start-up sequence: the last project and layout, the start page, the welcome wizard and the first update
// check. The start page's places are RStartPageCommands' (Src/repository).

#include "FormEdit.h"
#include "FormFileList.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RWorkspaceCommands.h"

void TFormZyqEd::ShowStartupPage()
{
    // A run without a window has no page to show nor a layout to bring back.
    if (gNoInterface || !gConfig)
        return;
    if (gConfig->fRememberLastProject && !gConfig->fLastProject.isEmpty() && !gSafeMode)
        ProjectCommands()->Open(gConfig->fLastProject);
    if (!gSafeMode) {
        switch (gConfig->fStartupAction) {
        case 0:
            StartPageCommands()->StartPage();
            break;
        case 1:
            on_ActionFileNew_triggered();
            break;
        case 3:
            WorkspaceCommands()->RestoreAppWorkspace();
            if (gEditList.isEmpty())
                StartPageCommands()->StartPage();
            break;
        case 4:
            WorkspaceCommands()->RestoreAppWorkspace();
            StartPageCommands()->StartPage();
            break;
        default:
            break;
        }
    }
    // Shown once, safe mode or not: the user's old copies stay where they were and only this says so.
    if (!gConfig->fUpdatedBuiltinFiles.isEmpty()) {
        TFormFileList* dialog = AllocateFileListDialog();
        dialog->Setup(103, gConfig->fUpdatedBuiltinFiles, QString());
        dialog->exec();
        gConfig->fUpdatedBuiltinFiles.clear();
    }
    const bool welcome = gConfig->fFirstRun || gConfig->fWelcomeAtStartup || gConfig->fAfterUpgradeWelcome;
    if (!welcome) {
        if (!gSafeMode)
            UpdateCommands()->TimerRun();
        return;
    }
    if (gSafeMode)
        return;
    // The new file and the start page are what the wizard opens over.
    if (gEditList.isEmpty()) {
        on_ActionFileNew_triggered();
        StartPageCommands()->StartPage();
    }
    StartPageCommands()->ShowWelcome(gConfig->fAfterUpgradeWelcome ? 1 : 0);
    if (gConfig->fFirstRun) {
        gConfig->fFirstRun = 0;
        gConfig->Write();
    }
    gConfig->fAfterUpgradeWelcome = 0;
}
