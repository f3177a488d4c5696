#include "RMainCommandLineHost.h"

#include "FormEdit.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RCompileConnectBase.h"
#include "RCompileThread.h"
#include "RMainGlobals.h"
#include "RRunControl.h"
#include "RRunEngine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

TFormEdit* RMainCommandLineHost::ActiveDocument()
{
    return gEdit;
}

int RMainCommandLineHost::OpenFile(const QString& path, bool select, int kind, bool runScripts, int askToCreate,
                                   RList* recovery)
{
    return fWindow->MainDocumentOpen()->OpenFile(select, path, recovery, false, kind, true, runScripts, nullptr, -1, -1,
                                                 -1, -1, 1, -1, nullptr, askToCreate, 1);
}

bool RMainCommandLineHost::IsOpen(const QString& name)
{
    return fWindow->FindFilePtr(name, 0) != nullptr;
}

void RMainCommandLineHost::AskRecovery(RList* files)
{
    fWindow->MainDocumentOpen()->ShowRecoveryDialog(files);
}

void RMainCommandLineHost::SelectFile(const QString& name)
{
    fWindow->SelectFile(name);
}

void RMainCommandLineHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

int RMainCommandLineHost::OpenProcess(const QString& name, int id)
{
    TFormEdit* opened = nullptr;
    return fWindow->MainDocumentOpen()->OpenProcess(true, name, id, QString(), false, true, true, -1, -1, -1, -1, -1, 1,
                                                    &opened);
}

int RMainCommandLineHost::ImportFile(const QString& path, int type)
{
    return fWindow->ImportFile(path, type, 1, nullptr);
}

int RMainCommandLineHost::OpenProject(const QString& path)
{
    return fWindow->ProjectOpen(path);
}

int RMainCommandLineHost::DropFile(const QString& name)
{
    return fWindow->FileDrop()->DropFile(name, nullptr);
}

void RMainCommandLineHost::ShowOpenDriveDialogLater()
{
    QTimer::singleShot(10, fWindow, [window = fWindow] { window->DriveCommands()->OpenDrive(); });
}

int RMainCommandLineHost::CloseDocument(TFormEdit* document)
{
    return fWindow->MainSaveClose()->CloseFile(document, true, true, true);
}

int RMainCommandLineHost::SaveDocumentAs(TFormEdit* document)
{
    return fWindow->MainSaveClose()->SaveFile(document, RMainSaveClose::kSaveAs, 0, 0);
}

int RMainCommandLineHost::SaveDocument(TFormEdit* document, const QString& name)
{
    return fWindow->MainSaveClose()->SaveFile(document, name, RMainSaveClose::kSaveAs, 0, 0);
}

void RMainCommandLineHost::SaveAll()
{
    fWindow->MainSaveClose()->SaveAll();
}

int RMainCommandLineHost::Run(int kind, const QString& path, const QString& arguments)
{
    return fWindow->RunEngine()->Execute(kind, gEdit, path, 0, arguments, 1, nullptr, 1, -1, -1, 0);
}

bool RMainCommandLineHost::RunsPending()
{
    return fWindow->IsCompileQueued() || fWindow->IsCompileRunning();
}

QString RMainCommandLineHost::RunOutput()
{
    // The interpreter posts its output; what it posted so far lands first.
    if (RCompileThread* thread = fWindow->GetCompileThread())
        QCoreApplication::sendPostedEvents(thread->GetReceiver(), QEvent::MetaCall);
    return FormOutput ? FormOutput->GetRunOutput() : QString();
}

RFindCommands& RMainCommandLineHost::FindCommands()
{
    return *fWindow->FindCommands();
}

RToolsCommands& RMainCommandLineHost::ToolsCommands()
{
    return *fWindow->ToolsCommands();
}

void RMainCommandLineHost::UpdateMenus()
{
    fWindow->UpdateMenuEdit();
}

void RMainCommandLineHost::ApplyStartingAddress()
{
    fWindow->ApplyStartingAddress();
}

void RMainCommandLineHost::Raise()
{
    if (!FormZyqEdWindow)
        return;
    if (FormZyqEdWindow->isMinimized())
        FormZyqEdWindow->showNormal();
    FormZyqEdWindow->raise();
    FormZyqEdWindow->activateWindow();
}

void RMainCommandLineHost::Exit()
{
    if (!gSafeMode && fWindow->fRunControl)
        fWindow->fRunControl->RunScriptOnShutdown();
    gShutdown = true;
    fWindow->MainExit()->TerminateApplication();
}
