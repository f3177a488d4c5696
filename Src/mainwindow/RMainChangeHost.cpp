#include "RMainChangeHost.h"

#include "FormFileList.h"
#include "FormModified.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RMainGlobals.h"
#include "RStatusBar.h"

static_assert(int(TFormModified::kReloadAlways) == RChangeDetectionHost::kReloadAlways &&
                  int(TFormModified::kIgnoreAlways) == RChangeDetectionHost::kIgnoreAlways &&
                  int(TFormModified::kReloadOnce) == RChangeDetectionHost::kReloadOnce &&
                  int(TFormModified::kIgnoreOnce) == RChangeDetectionHost::kIgnoreOnce,
              "the modified-files list gives the checks' choice codes");

RFile* RMainChangeHost::FindDocument(const QString& name)
{
    return fWindow->FindFilePtr(name, RFile::kDocument);
}

int RMainChangeHost::CloseDocument(RFile* file)
{
    return fWindow->MainSaveClose()->CloseFile(file, true, false);
}

bool RMainChangeHost::RefuseWhileBusy(RFile* file, const QString& action)
{
    return fWindow->MainSaveClose()->RefuseWhileBusy(file, action);
}

void RMainChangeHost::AskChangedFiles(const QStringList& names, RListUInt64* choices, const QString& note)
{
    TFormModified* dialog = fWindow->AllocateModifiedDialog();
    dialog->Setup(100, names, choices, note);
    const int accepted = dialog->exec();
    dialog->GetStatus(choices, accepted == 0 ? 1 : 0);
}

QStringList RMainChangeHost::AskDeletedFiles(const QStringList& names, const QString& note)
{
    TFormFileList* dialog = fWindow->AllocateFileListDialog();
    dialog->Setup(105, names, note);
    return dialog->exec() == 1 ? dialog->GetSelectedFiles() : QStringList();
}

void RMainChangeHost::CheckProjectForChange()
{
    if (gProject)
        fWindow->ProjectCommands()->CheckForChange(gProject);
}

void RMainChangeHost::SetReloadingModifiedFiles(int on)
{
    fWindow->Status()->SetReloadingModifiedFiles(on);
}

void RMainChangeHost::CheckValidInterface(TFormEdit* view)
{
    fWindow->MainDocumentNew()->CheckValidInterface(view);
}

void RMainChangeHost::UpdateUndoMenu()
{
    fWindow->UpdateMenuEditUndo();
}

void RMainChangeHost::UpdateStatusBar(RFile* file)
{
    if (file == gFile)
        fWindow->Status()->UpdateStatusBar();
}

RRecoveryHook* RMainChangeHost::Recovery()
{
    return fWindow->fRecoveryManager;
}
