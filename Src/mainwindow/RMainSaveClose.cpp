#include "RMainSaveClose.h"

#include "FormEdit.h"
#include "FormSelectBar.h"
#include "FormZyqEd.h"
#include "RBreakpoints.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RMainDocumentNew.h"
#include "RMainDocumentOpen.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RProject.h"
#include "RRecoveryHook.h"
#include "RRunControl.h"
#include "RStatusBar.h"
#include "RUndoStack.h"
#include "RWorkspaceCommands.h"

#include <QFileInfo>

namespace {

const char* const kSaveTitles[] = {"Save", "Save As", "Save a Copy", "Rename File", "Save Selection"};

QString DirectoryOf(const QString& name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? name.left(slash + 1) : QString();
}

QString ReadOnlyText(const QString& name)
{
    return QStringLiteral("File '") + name + QStringLiteral("' is marked as read only.");
}

// Removes through the I/O seam, so that a refused delete can be injected like any other failure.
bool DeleteThroughEngine(const QString& name)
{
    return R_GetFileIO()->Unlink(QFile::encodeName(name).constData()) == 0;
}

// Pushes a progress for one write and pops it on every way out.
class SaveProgress
{
public:
    explicit SaveProgress(Rint64 total) : fProgress(RProgress::StartProgress(total))
    {
        // The user waits for a save: a long one says so soon, with its Cancel.
        if (fProgress)
            fProgress->ShowBarSoon();
    }
    ~SaveProgress()
    {
        if (fProgress)
            fProgress->EndProgress();
    }
    SaveProgress(const SaveProgress&) = delete;
    SaveProgress& operator=(const SaveProgress&) = delete;
    RProgress* Get() const { return fProgress; }

private:
    RProgress* fProgress;
};

// Refuses every edit of the file being saved until the save has reopened it; released early when the save
// ends by closing the file.
class SaveEditLock
{
public:
    explicit SaveEditLock(RFile* file) : fFile(file) { fFile->LockEditsForOperation(RFile::kOperationSave); }
    ~SaveEditLock() { Release(); }
    SaveEditLock(const SaveEditLock&) = delete;
    SaveEditLock& operator=(const SaveEditLock&) = delete;
    void Release()
    {
        if (fFile)
            fFile->UnlockEditsForOperation(RFile::kOperationSave);
        fFile = nullptr;
    }

private:
    RFile* fFile;
};

} // namespace

int RMainSaveClose::SaveFile(TFormEdit* edit, int kind, Rint64 start, Rint64 size)
{
    if (!edit || !edit->GetFile() || kind < kSave || kind > kSaveSelection)
        return -1;
    RFile* file = edit->GetFile();
    if (RefuseWhileBusy(file, QStringLiteral("save")))
        return -1;
    const QString name = file->GetName();
    if (file->IsReadOnly() && kind == kSave) {
        R_ShowError(ReadOnlyText(name));
        return -1;
    }
    if (kind == kSave) {
        if (file->IsModified() && !file->IsNew() && !name.isEmpty())
            return SaveFile(edit, name, kSave, 0, 0);
        if (!file->IsNew())
            return 0;
    }

    QString filter;
    int dialogKind = 1;
    if (edit->IsScript()) {
        filter = RMainDocumentNew::GetScriptFilter();
        dialogKind = 7;
    } else if (edit->IsTemplate()) {
        filter = RMainDocumentNew::GetTemplateFilter();
        dialogKind = 5;
    } else {
        filter = RMainDocumentNew::GetFilter();
    }
    const QString folder = gConfig ? gConfig->GetLastDir(dialogKind, DirectoryOf(name)) : DirectoryOf(name);
    // Selection names show the start as the view's address, in the select bar's number format.
    const bool hex = kind == kSaveSelection && TFormSelectBar::GetUseHexFormat(edit);
    const QString proposed =
        folder + QFileInfo(kind == kSaveSelection
                               ? file->GetSaveAsSelectionFilename(edit->LocalToVirtualAddress(start), size, hex)
                               : file->GetSaveAsFilename())
                     .fileName();

    fWindow.SaveFocus();
    const QString chosen =
        RFileDialog::getSaveFileName(&fWindow, QString::fromLatin1(kSaveTitles[kind]), proposed, filter);
    if (chosen.isEmpty()) {
        fWindow.RestoreFocus(1);
        return -1;
    }
    if (gConfig)
        gConfig->SetLastDir(dialogKind, DirectoryOf(chosen));
    return SaveFile(edit, chosen, kind, start, size);
}

int RMainSaveClose::SaveFile(TFormEdit* edit, const QString& name, int kind, Rint64 start, Rint64 size)
{
    if (!edit || !edit->GetFile() || kind < kSave || kind > kSaveSelection)
        return -1;
    RFile* file = edit->GetFile();
    // A second write of a file whose first write is still on the stack would write under it.
    if (RefuseWhileBusy(file, QStringLiteral("save")))
        return -1;
    const QString oldName = file->GetName();
    const bool sameName = name == oldName;

    if (kind != kSave || file->IsNew() || name.isEmpty()) {
        // Writing a selection over its own document would replace the document by part of itself.
        const bool openElsewhere = !sameName && fWindow.FindFile(name, 0) >= 0;
        if (openElsewhere || (sameName && kind == kSaveSelection && !file->IsNew())) {
            R_ShowError(QStringLiteral("Could not write to file '") + name +
                        QStringLiteral("' because the file is already open in the editor."));
            fWindow.RestoreFocus(1);
            return -1;
        }
        if (gConfig)
            gConfig->fRecentFiles.Add(name);
    }

    // A file held open only for its bytes must not be written over while it is open.
    CloseInsertFile(name);
    SaveEditLock editLock(file);
    fWindow.Status()->fSaveCancel = 1;
    struct ClearOnExit
    {
        int& flag;
        ~ClearOnExit() { flag = 0; }
    } clearSaveCancel{fWindow.Status()->fSaveCancel};
    const QString saving = QStringLiteral("Saving '") + name + QStringLiteral("'...");
    ShowSaveStatus(saving);
    int result = 0;
    if (file->IsNew() && kind != kSaveSelection) {
        SaveProgress progress(file->GetSize());
        result = file->SaveFile(name, progress.Get());
    } else if (sameName && kind != kSaveSelection) {
        if (kind == kRenameFile) {
            R_ClearStatusMessage();
            fWindow.RestoreFocus(1);
            return -2;
        }
        if (kind == kSave && file->IsReadOnly()) {
            R_ShowError(ReadOnlyText(name));
            fWindow.RestoreFocus(1);
            return -1;
        }
        const QString backup = gConfig ? gConfig->GetBackupFile(file) : QString();
        const Rint64 moved = file->BytesForQuickSave();
        SaveProgress progress(file->GetSize() + file->BytesToUnlinkFile() + moved +
                              (backup.isEmpty() ? 0 : file->GetSizeAtOpen()));
        R_ShowStatusMessage(QStringLiteral("Preparing to save file..."));
        if (file->UnlinkFile(1) < 0) {
            R_ClearStatusMessage();
            fWindow.RestoreFocus(1);
            return -1;
        }
        if (!backup.isEmpty() && file->GetSourceKind() == 0) {
            R_ShowStatusMessage(QStringLiteral("Saving backup file..."));
            if (backup == name) {
                R_ShowStatusWarning(
                    QStringLiteral("No backup saved since backup and original file names were identical."));
            } else if (file->SaveOriginalToFile(backup, nullptr) < 0) {
                int check = 0;
                const int answer = RMainDocumentOpen::fAsk(
                    QMessageBox::Question,
                    QStringLiteral("Could not save backup file '") + backup +
                        QStringLiteral("'. Would you like to continue saving or cancel?"),
                    QString(), &check, QStringLiteral("&Continue"), QMessageBox::AcceptRole, QStringLiteral("Can&cel"),
                    QMessageBox::RejectRole, QString(), -1, QString(), -1);
                if (answer != QMessageBox::AcceptRole) {
                    DeleteThroughEngine(backup);
                    R_ClearStatusMessage();
                    fWindow.RestoreFocus(1);
                    return -1;
                }
            }
        }
        QString temp;
        if (moved > 0) {
            // Room for what the save writes: a sparse file's holes need none.
            temp = gConfig ? gConfig->GetTempFile(name, file->DataBytesForSave()) : QString();
            if (temp.isEmpty())
                result = -2;
        }
        ShowSaveStatus(saving);
        // The engine makes its own journal; the name only picks the folder that has room.
        if (result == 0)
            result = file->QuickSave(temp, progress.Get());
    } else if (kind == kSaveAs) {
        SaveProgress progress(file->GetSize() + file->BytesToUnlinkFile());
        if (file->UnlinkFile(1) < 0) {
            R_ClearStatusMessage();
            fWindow.RestoreFocus(1);
            return -1;
        }
        result = file->SaveFile(name, progress.Get());
    } else if (kind == kSaveCopy) {
        SaveProgress progress(file->GetSize());
        result = file->SaveFile(name, progress.Get());
    } else if (kind == kRenameFile) {
        if (file->Rename(name) != 0) {
            {
                SaveProgress progress(file->GetSize());
                result = file->SaveOriginalToFile(name, progress.Get());
            }
            if (result == 0) {
                if (!DeleteThroughEngine(oldName))
                    R_ShowError(
                        QStringLiteral("File was copied to a new file, but the old file could not be deleted."));
                file->SetName(name);
            }
        }
    } else if (kind == kSaveSelection) {
        RFile* range = RFileFactory::NewFile(4, 0);
        if (!range) {
            result = -98;
        } else {
            if (file->CopyToFile(start, size, range, 1) != size) {
                result = -101;
            } else {
                SaveProgress progress(file->GetSize());
                result = range->SaveFile(name, progress.Get());
            }
            delete range;
        }
    }

    fWindow.Status()->fSaveCancel = 0;
    R_ClearStatusMessage();
    if (result != 0 && result != -90)
        ShowSaveError(file, name, result);

    bool closed = false;
    if (result == 0 && (kind == kSave || kind == kSaveAs || kind == kRenameFile)) {
        const bool nameChanged = name != oldName;
        if (nameChanged) {
            if (fWindow.fRunControl)
                fWindow.fRunControl->UpdateActiveScriptTemplate(oldName, name);
            if (RBreakpoints* breakpoints = edit->GetBreakpoints())
                breakpoints->SetName(name);
        }
        file->ClearEditStack();
        if (fWindow.fRecoveryManager)
            fWindow.fRecoveryManager->RemoveRecovery(file);
        file->SetName(name);
        if (RUndoStack* history = file->GetUndoStack())
            history->MarkSaved();
        file->SetModified(0);
        file->SetNew(0);
        file->ClearUID();
        // Kept changes may wait under the new name too.
        if (nameChanged && fWindow.fRecoveryManager && fWindow.fRecoveryManager->LocateEntry(file, 0))
            fWindow.fRecoveryManager->RemoveRecovery(file);
        if (kind != kRenameFile) {
            if (RFileFactory::DetermineFileSource(name) != file->GetSourceKind()) {
                R_ShowInfo(QStringLiteral("The file has been saved successfully. The file must be closed and "
                                          "reopened for editing to continue."));
                editLock.Release();
                CloseFile(file, true, true);
                fWindow.MainDocumentOpen()->OpenFile(true, name);
                closed = true;
            } else if (file->ReopenFile(0) < 0) {
                // Reading the new bytes back from disk keeps the undo history (only the edit journal went).
                R_ShowError(QStringLiteral("Error opening file '") + name +
                            QStringLiteral("' after save. File will be closed."));
                editLock.Release();
                CloseFile(file, true, true);
                closed = true;
            }
        } else {
            // What now lies under the new name (a copy, when the move fell back to one) is no change from outside.
            file->CheckForChange();
        }
    }
    editLock.Release();
    if (!closed) {
        file->UpdateAllRepositoryIDs();
        file->UpdateAllTitles();
    }
    fWindow.ShowTitle();
    fWindow.Status()->UpdateStatusBar();
    fWindow.RestoreFocus(1);
    RMainDocumentOpen::UpdateRecentFiles();
    if (gProject && gProject->fFilename == name)
        fWindow.ProjectCommands()->CheckForChange(gProject);
    if (result == 0 && kind != kRenameFile)
        ShowSaveStatus(QStringLiteral("Saved '") + name + QStringLiteral("'."));
    else if (result == -90)
        ShowSaveStatus(QStringLiteral("Save cancelled."));
    return result;
}

void RMainSaveClose::ShowSaveStatus(const QString& text)
{
    // The user waits on the save: what it does and that it is done outrank a hold, also one that an edit refused
    // meanwhile started. A replace shows through any hold; the message is no warning.
    fWindow.Status()->ReplaceWithPlainMessage(text);
}

void RMainSaveClose::ShowSaveError(RFile* file, const QString& name, int result)
{
    const QString code = QStringLiteral(" (") + QString::number(-result) + QLatin1Char(')');
    const int source = file->GetSourceKind();
    QString text;
    if (result == -98) {
        text = QStringLiteral("This operation is not currently supported on your platform.");
    } else if (source == 1 || source == 2) {
        text = QStringLiteral("A problem occurred writing to the drive '") + name +
               (result == -107 ? QStringLiteral("'. Could not lock the drive volume for writing. The drive must not "
                                                "be mounted or in use by another program.")
                               : QStringLiteral("'. Drive may be read only or another program may be accessing this "
                                                "drive.") +
                                     code);
    } else if (source == 3) {
        text = QStringLiteral("A problem occurred writing to the process '") + name +
               QStringLiteral("'. You may be trying to write to a read-only area of the process, or the process may "
                              "have changed.") +
               code;
    } else {
        const QString head =
            QStringLiteral("A problem occurred writing the file '") + name + QStringLiteral("' to disk.");
        if (result == -104)
            text = head + QStringLiteral(" The file may be read-only or the disk may be full.") + code;
        else if (result == -101)
            text = head + QStringLiteral(" The file was changed on disk by another program.") + code;
        else
            text = head + QStringLiteral(" The disk may be full.") + code;
    }
    R_ShowError(text);
}

int RMainSaveClose::SaveAll()
{
    int first = 0;
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() != 0 || file->IsReadOnly())
            continue;
        const std::vector<RFileViewBase*> views = file->GetViews();
        auto* edit = views.empty() ? nullptr : dynamic_cast<TFormEdit*>(views.front());
        if (!edit || edit->IsCalculator())
            continue;
        const int result = SaveFile(edit, kSave, 0, 0);
        if (result == -1 || result == -90)
            return result;
        if (result < 0 && first == 0)
            first = result;
    }
    fWindow.WriteConfig(1);
    fWindow.WorkspaceCommands()->SaveProjectWorkspace(0);
    return first;
}

void RMainSaveClose::SaveActive(int kind)
{
    if (gEdit)
        SaveFile(gEdit, kind, 0, 0);
}

void RMainSaveClose::SaveActiveSelection()
{
    if (!gEdit)
        return;
    if (gEdit->GetSelSize() <= 0) {
        R_ShowError(QStringLiteral("File could not be saved since no bytes were selected."));
        return;
    }
    SaveFile(gEdit, kSaveSelection, gEdit->GetSelStart(), gEdit->GetSelSize());
}

void RMainSaveClose::RenameActive()
{
    if (!gEdit || !gEdit->GetFile())
        return;
    RFile* file = gEdit->GetFile();
    if (file->IsNew()) {
        R_ShowError(QStringLiteral("Cannot rename file because the file has not been saved on disk."));
        return;
    }
    if (file->GetSourceKind() == 1 || file->GetSourceKind() == 2) {
        R_ShowError(QStringLiteral("Cannot rename a drive."));
        return;
    }
    if (file->GetSourceKind() == 3) {
        R_ShowError(QStringLiteral("Cannot rename a process."));
        return;
    }
    if (file->IsModified()) {
        int check = 0;
        const int answer =
            RMainDocumentOpen::fAsk(QMessageBox::Question,
                                    QStringLiteral("File must be saved before it can be renamed. Save changes to '") +
                                        file->GetName() + QStringLiteral("'?"),
                                    QString(), &check, QStringLiteral("&Save"), QMessageBox::AcceptRole,
                                    QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1, QString(), -1);
        // Any failed save leaves the changes unsaved, so the rename must not go on.
        if (answer != QMessageBox::AcceptRole || SaveFile(gEdit, kSave, 0, 0) < 0)
            return;
    }
    SaveFile(gEdit, kRenameFile, 0, 0);
}

void RMainSaveClose::RevertActive()
{
    if (!gEdit || !gEdit->GetFile())
        return;
    RFile* file = gEdit->GetFile();
    const bool hadChanges = file->GetSourceKind() == RFile::kDiskFile && file->IsModified();
    const QString name = file->GetName();
    // The reload asks before it drops unsaved changes.
    if (fWindow.ChangeDetection()->ReloadFile(file, 0, 0) > 0)
        R_ShowStatusMessage((hadChanges ? QStringLiteral("Reloaded '") : QStringLiteral("Refreshed '")) + name +
                            QStringLiteral("'."));
}
