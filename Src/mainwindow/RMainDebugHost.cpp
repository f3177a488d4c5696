#include "RMainDebugHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RCompileThread.h"

#include <QMessageBox>

TFormEdit* RMainDebugHost::ActiveDocument()
{
    return gEdit;
}

RCompile* RMainDebugHost::CurrentRun()
{
    RCompileThread* thread = fWindow->GetCompileThread();
    return thread ? thread->compile : nullptr;
}

bool RMainDebugHost::IsRunning()
{
    return fWindow->IsCompileRunning() != 0;
}

RProgress* RMainDebugHost::RunProgress()
{
    RCompileThread* thread = fWindow->GetCompileThread();
    return thread ? thread->GetProgress() : nullptr;
}

void RMainDebugHost::RunSource(int kind, int stepMode)
{
    if (kind == 1)
        fWindow->RunScript(1, stepMode);
    else
        fWindow->RunTemplate(1, stepMode);
}

TFormEdit* RMainDebugHost::FindDocument(const QString& fileName)
{
    return fWindow->FindEditPtrFromFilename(fileName, 0);
}

int RMainDebugHost::OpenFile(const QString& fileName, int kind)
{
    return fWindow->MainDocumentOpen()->OpenFile(true, fileName, nullptr, false, kind, true, false);
}

void RMainDebugHost::SelectDocument(TFormEdit* document, int force)
{
    fWindow->SelectFile(static_cast<REditPage*>(document), force);
}

int RMainDebugHost::IsDebugEnabled()
{
    return fWindow->fDebugEnabled;
}

void RMainDebugHost::SetDebugEnabled(int enabled)
{
    fWindow->fDebugEnabled = enabled;
}

void RMainDebugHost::UpdateDebugMenu()
{
    fWindow->UpdateMenuDebug(0);
}

void RMainDebugHost::UpdateRunMenus()
{
    fWindow->UpdateMenuDebug(0);
    fWindow->UpdateMenuScripts(0);
    fWindow->UpdateMenuTemplates(0);
}

void RMainDebugHost::UpdateFloatingFileBars()
{
    fWindow->UpdateAllFloatingFileBars();
}

void RMainDebugHost::RefreshVariables()
{
    fWindow->RefreshVariables();
}

void RMainDebugHost::RefreshBreakpoints()
{
    fWindow->RefreshBreakpoints();
}

void RMainDebugHost::RefreshDebugPanels(RCompile* stopped)
{
    fWindow->MainDocks()->Panels().RefreshDebugPanels(stopped);
}

bool RMainDebugHost::AskDeleteAllBreakpoints()
{
    int check = 0;
    return RMainDocumentOpen::fAsk(
               QMessageBox::Question, QStringLiteral("Do you want to delete breakpoints for all files?"), QString(),
               &check, QStringLiteral("&Delete All"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
               QMessageBox::RejectRole, QString(), -1, QString(), -1) == QMessageBox::AcceptRole;
}

void RMainDebugHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
    fWindow->update();
}
