// The start page's places (a tab among the documents or the whole main area), the start-up sequence and the
// welcome and tutorial commands it leads to.

#include "FormEdit.h"
#include "FormFileList.h"
#include "FormStartup.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RProject.h"
#include "RTabWidgetStack.h"
#include "RWorkspace.h"

#include <QStackedWidget>

namespace {

constexpr char kStartupCaption[] = "Startup";

} // namespace

TFormStartup* TFormZyqEd::GetStartupPage()
{
    if (!FormStartup) {
        FormStartup = new TFormStartup(this);
        FormStartup->SetCaption(QLatin1String(kStartupCaption));
        FormStartup->hide();
    }
    return FormStartup;
}

void TFormZyqEd::ShowStartup(int select, int stackIndex, int groupIndex)
{
    TFormStartup* page = GetStartupPage();
    page->Setup();
    REditPage* tab = FindEditPage(QLatin1String(kStartupCaption));
    if (AreTabsInTitleBar()) {
        if (tab)
            CloseFile(tab, true, true, true);
        if (fCentralStack->count() < 2)
            fCentralStack->addWidget(page);
        fCentralStack->setCurrentIndex(1);
        page->show();
        if (select)
            SelectFile(static_cast<REditPage*>(nullptr), 0);
        return;
    }
    fCentralStack->setCurrentIndex(0);
    if (tab) {
        SelectFile(tab, 0);
        return;
    }
    RTabWidgetStack* stack = stackIndex > 0 ? GetFloatingTabWidgetStack(stackIndex - 1) : fTabWidgetStack;
    InsertEditWindow(stack ? stack : fTabWidgetStack, page, select != 0, groupIndex, 0);
}

void TFormZyqEd::AutoShowStartupPage()
{
    if (gConfig && gConfig->fStartPageAllClosed && gEditList.isEmpty() && !gShutdown && !fLoadingWorkspace)
        ShowStartup(1, 0, 0);
}

void TFormZyqEd::UpdateStartupPageLocation()
{
    if (!FormStartup || !fCentralStack)
        return;
    if (AreTabsInTitleBar()) {
        REditPage* tab = FindEditPage(QLatin1String(kStartupCaption));
        if (!tab)
            return;
        const bool current = tab == gEditPage;
        CloseFile(tab, true, true, true);
        if (current)
            ShowStartup(1, 0, 0);
    } else if (fCentralStack->currentIndex() == 1) {
        ShowStartup(1, 0, 0);
    }
}

void TFormZyqEd::on_ActionViewStartupPage_triggered()
{
    ShowStartup(1, 0, 0);
}

void TFormZyqEd::On_TitleBarButtonClicked()
{
    ShowStartup(1, 0, 0);
}

void TFormZyqEd::ShowStartupPage()
{
    // A run without a window has no page to show nor a layout to bring back.
    if (gNoInterface || !gConfig)
        return;
    if (gConfig->fRememberLastProject && !gConfig->fLastProject.isEmpty() && !gSafeMode)
        ProjectOpen(gConfig->fLastProject);
    if (!gSafeMode) {
        switch (gConfig->fStartupAction) {
        case 0:
            ShowStartup(1, 0, 0);
            break;
        case 1:
            on_ActionFileNew_triggered();
            break;
        case 3:
            RestoreAppWorkspace();
            if (gEditList.isEmpty())
                ShowStartup(1, 0, 0);
            break;
        case 4:
            RestoreAppWorkspace();
            ShowStartup(1, 0, 0);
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
            On_AppUpdateTimer_timeout();
        return;
    }
    if (gSafeMode)
        return;
    // The new file and the start page are what the wizard opens over.
    if (gEditList.isEmpty()) {
        on_ActionFileNew_triggered();
        ShowStartup(1, 0, 0);
    }
    ShowWelcomeDialog(gConfig->fAfterUpgradeWelcome ? 1 : 0);
    if (gConfig->fFirstRun) {
        gConfig->fFirstRun = 0;
        gConfig->Write();
    }
    gConfig->fAfterUpgradeWelcome = 0;
}

void TFormZyqEd::RestoreAppWorkspace()
{
    // A project that brings its own layout keeps it.
    if (gProject && gProject->fIncludeWorkspace)
        return;
    // An empty layout has nothing to rebuild; the window shows it as it stands.
    if (fAppWorkspace->GetNumFiles() == 0)
        fAppWorkspaceShown = 1;
    else
        LoadWorkspace(fAppWorkspace.get());
}
