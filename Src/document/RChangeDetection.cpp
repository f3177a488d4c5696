// Open documents checked against their files on disk: the questions, the lists of several files, the remembered
// choices, reloading and Delete File.

#include "RChangeDetection.h"

#include "FormEdit.h"
#include "RChangeDetectionHost.h"
#include "RFile.h"
#include "RFileListener.h"
#include "RListUInt64.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRecoveryHook.h"
#include "RUtilFile.h"

#include <QStringList>
#include <vector>

namespace {

const QString kChangedLinkedNote =
    QStringLiteral(" (Note that modifying files that were copied to other files within Zyq Editor may cause "
                   "corrupted data).");
const QString kDeletedLinkedNote =
    QStringLiteral(" (Note that deleting files that were copied to other files within Zyq Editor may cause "
                   "corrupted data).");

// A file seen before a question box, whose nested event loop may have closed it meanwhile.
struct SeenFile
{
    RFile* file;
    int id;

    bool IsOpen() const { return RFile::GetFileByID(id) == file; }
};

bool IsMainProgressRunning()
{
    return gProgressMain && gProgressMain->depth.load() > 0;
}

class DeleteCheckGuard
{
public:
    explicit DeleteCheckGuard(bool& flag) : fFlag(flag) { fFlag = true; }
    ~DeleteCheckGuard() { fFlag = false; }
    DeleteCheckGuard(const DeleteCheckGuard&) = delete;
    DeleteCheckGuard& operator=(const DeleteCheckGuard&) = delete;

private:
    bool& fFlag;
};

} // namespace

bool RChangeDetection::IsFileChanged(RFile* file)
{
    if (!file || file->GetType() != RFile::kDocument || file->GetIgnoreChanges() != 0)
        return false;
    return file->CheckForChange();
}

bool RChangeDetection::IsFileDeleted(RFile* file)
{
    if (!file || (file->GetType() != RFile::kDocument && file->GetType() != RFile::kTemporary))
        return false;
    // Grabbed first: a name that opens again clears the deletion-ignored flag.
    if (file->GrabHandle() >= 0)
        return false;
    return !file->IsNew() && !file->GetName().isEmpty() && !file->IsDeleted();
}

int RChangeDetection::CheckForChange(RFile* file, int force)
{
    // A save writing the file changes it on disk itself, and reads it back when done: no question over it.
    if (!file || file->AreEditsLockedForOperation(nullptr))
        return -1;
    if (force || IsFileChanged(file)) {
        QString text = QStringLiteral("Warning: File '") + file->GetName() +
                       QStringLiteral("' has been modified on disk.\n\nDo you wish to reload the file?");
        if (file->IsFileLinked())
            text += kChangedLinkedNote;
        const SeenFile seen{file, file->GetID()};
        // The message box tells buttons apart by role: "Always Reload" takes the yes role beside "Reload"'s accept.
        const int answer =
            R_MessageBox(QMessageBox::Question, text, QStringLiteral("&Reload"), QMessageBox::AcceptRole,
                         QStringLiteral(" &Always Reload "), QMessageBox::YesRole, QStringLiteral("&Ignore"),
                         QMessageBox::RejectRole, QStringLiteral(" A&lways Ignore "), QMessageBox::NoRole);
        if (!seen.IsOpen())
            return 0;
        if (answer == QMessageBox::YesRole || answer == QMessageBox::NoRole) {
            file->SetIgnoreChanges(answer == QMessageBox::YesRole ? 1 : 2);
            fHost.SetReloadingModifiedFiles(1);
        }
        if (answer == QMessageBox::AcceptRole || answer == QMessageBox::YesRole) {
            ReloadFile(file, 1, 0);
            return 1;
        }
        return 0;
    }
    if (file->GetIgnoreChanges() == 1 && file->CheckForChange()) {
        const SeenFile seen{file, file->GetID()};
        // Keeping unsaved changes (or a file that cannot be reverted) puts the file back into the asking mode.
        if (ReloadFile(file, 0, 1) == 0 && seen.IsOpen())
            file->SetIgnoreChanges(0);
        return 1;
    }
    return -1;
}

int RChangeDetection::CheckForChanges()
{
    QStringList names;
    RListUInt64 status;
    RFile* last = nullptr;
    bool linked = false;
    RFile::ForEachOpenFile([&](RFile* file) {
        if (IsFileChanged(file)) {
            names << file->GetName();
            status.Add(RChangeDetectionHost::kReloadOnce);
            last = file;
            linked = linked || file->IsFileLinked();
        }
        return true;
    });
    if (names.size() == 1)
        return CheckForChange(last, 1);

    if (names.size() > 1) {
        fHost.AskChangedFiles(names, &status, linked ? kChangedLinkedNote : QString());
        for (int i = 0; i < names.size() && i < status.GetCount(); ++i) {
            RFile* file = fHost.FindDocument(names[i]);
            if (!file)
                continue;
            const int code = int(status.Get(i));
            if (code == RChangeDetectionHost::kReloadAlways || code == RChangeDetectionHost::kIgnoreAlways) {
                file->SetIgnoreChanges(uint8_t(code));
                fHost.SetReloadingModifiedFiles(1);
            }
            if (code == RChangeDetectionHost::kReloadAlways || code == RChangeDetectionHost::kReloadOnce)
                ReloadFile(file, 1, 0);
        }
    }
    fHost.CheckProjectForChange();
    return 0;
}

void RChangeDetection::On_CheckChangeTimer_timeout()
{
    if (IsMainProgressRunning())
        return;
    std::vector<SeenFile> remembered;
    RFile::ForEachOpenFile([&](RFile* file) {
        if (file->GetType() == RFile::kDocument && (file->GetIgnoreChanges() == 1 || file->GetIgnoreChanges() == 2))
            remembered.push_back({file, file->GetID()});
        return true;
    });
    for (const SeenFile& seen : remembered) {
        // A reload may ask, and the question may let another file close.
        if (seen.IsOpen() && seen.file->GetIgnoreChanges() == 1)
            CheckForChange(seen.file, 0);
    }
    if (remembered.empty())
        fHost.SetReloadingModifiedFiles(0);
}

int RChangeDetection::CheckForDelete(RFile* file)
{
    if (fCheckingForDelete)
        return -1;
    DeleteCheckGuard guard(fCheckingForDelete);
    if (!IsFileDeleted(file))
        return -1;
    QString text = QStringLiteral("Warning: File '") + file->GetName() +
                   QStringLiteral("' has been deleted on disk.\n\nDo you wish to close the file?");
    if (file->IsFileLinked())
        text += kDeletedLinkedNote;
    const SeenFile seen{file, file->GetID()};
    const int answer = R_MessageBox(QMessageBox::Question, text, QStringLiteral("&Close"), QMessageBox::AcceptRole,
                                    QStringLiteral("&Ignore"), QMessageBox::RejectRole);
    if (!seen.IsOpen())
        return 1;
    if (answer == QMessageBox::AcceptRole) {
        fHost.CloseDocument(file);
        return 1;
    }
    file->SetDeleted(1);
    return 0;
}

int RChangeDetection::CheckForDeletes()
{
    QStringList names;
    RFile* last = nullptr;
    bool linked = false;
    RFile::ForEachOpenFile([&](RFile* file) {
        if (IsFileDeleted(file)) {
            names << file->GetName();
            last = file;
            linked = linked || file->IsFileLinked();
        }
        return true;
    });
    if (names.size() == 1)
        return CheckForDelete(last);
    if (fCheckingForDelete)
        return -1;
    DeleteCheckGuard guard(fCheckingForDelete);
    if (names.size() > 1) {
        const QStringList ticked = fHost.AskDeletedFiles(names, linked ? kDeletedLinkedNote : QString());
        for (const QString& name : names) {
            RFile* file = fHost.FindDocument(name);
            if (!file)
                continue;
            if (ticked.contains(name, Qt::CaseSensitive))
                fHost.CloseDocument(file);
            else
                file->SetDeleted(1);
        }
    }
    return 0;
}

int RChangeDetection::ReloadFile(RFile* file, int noAsk, int quiet)
{
    if (!file || fHost.RefuseWhileBusy(file, QStringLiteral("revert")))
        return 0;
    if (file->IsNew()) {
        R_ShowStatusMessage(QStringLiteral("Cannot revert file."));
        return 0;
    }
    const QString name = file->GetName();
    const bool diskChanges = file->GetSourceKind() == RFile::kDiskFile && file->IsModified();
    const SeenFile seen{file, file->GetID()};
    if (diskChanges && !noAsk) {
        const int answer = R_MessageBox(
            QMessageBox::Question, QStringLiteral("Reloading file '") + name + QStringLiteral("'. Discard changes?"),
            QStringLiteral("&Discard"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        if (answer != QMessageBox::AcceptRole || !seen.IsOpen())
            return 0;
    }
    R_ShowStatusMessage(diskChanges ? QStringLiteral("Reverting file...") : QStringLiteral("Refreshing file..."));
    // Other files may still read bytes from this file's source, which the reopen gives up.
    const int unlinked = file->UnlinkFile(quiet ? 0 : 1);
    R_ClearStatusMessage();
    if (unlinked < 0 || !seen.IsOpen())
        return -1;
    if (RRecoveryHook* recovery = fHost.Recovery())
        recovery->RemoveRecovery(file);

    if (file->ReopenFile(1) < 0) {
        R_ShowError(QStringLiteral("An error occurred reverting the file '") + name +
                    QStringLiteral("'. The file may have been deleted."));
        // The failed reopen left the document empty: a save question could only write that over the name.
        if (seen.IsOpen())
            fHost.CloseDocument(file);
        return -1;
    }
    for (TFormEdit* view : TFormEdit::GetFileViews(file)) {
        view->ReloadLinefeeds();
        view->LocateRepositoryID();
        fHost.CheckValidInterface(view);
    }
    fHost.UpdateUndoMenu();
    file->UpdateEditors(RFileListener::kEditChange, 0, file->GetSize());
    file->UpdateAllTitles();
    fHost.UpdateStatusBar(file);
    return 1;
}

void RChangeDetection::DeleteFile()
{
    if (!gEdit || !gEdit->GetFile())
        return;
    RFile* file = gEdit->GetFile();
    const int kind = file->GetSourceKind();
    if (kind == RFile::kLogicalDrive || kind == RFile::kPhysicalDrive) {
        R_ShowError(QStringLiteral("Cannot delete a drive."));
        return;
    }
    if (kind == RFile::kProcess) {
        R_ShowError(QStringLiteral("Cannot delete a process."));
        return;
    }
    if (fHost.RefuseWhileBusy(file, QStringLiteral("delete")))
        return;
    const QString name = file->GetName();
    const bool isNew = file->IsNew();
    const SeenFile seen{file, file->GetID()};
    const int answer = R_MessageBox(QMessageBox::Warning,
                                    QStringLiteral("Warning: The file '") + name +
                                        QStringLiteral("' will be deleted from disk. Are you sure you want to "
                                                       "delete the file?"),
                                    QStringLiteral("&Delete"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                    QMessageBox::RejectRole);
    if (answer != QMessageBox::AcceptRole || !seen.IsOpen())
        return;
    if (fHost.CloseDocument(file) == -1)
        return;
    if (!isNew && !R_DeleteFile(name))
        R_ShowError(QStringLiteral("Could not delete file from disk. Another program may be accessing this file or "
                                   "file may be read-only."));
}
