// The window's document opener: the one road from a name to a document window, shortcuts, the open dialog, the
// recent files' menus and the recovery dialogs of opening files. Processes are in RMainDocumentOpenProcess.cpp.

#include "RMainDocumentOpen.h"

#include "FormAsk.h"
#include "FormEdit.h"
#include "FormOpenProcess.h"
#include "FormOutputProcess.h"
#include "FormOutputProject.h"
#include "FormRecovery.h"
#include "FormStartup.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RAppGlobals.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RFileFactory.h"
#include "RFileProcess.h"
#include "RHistoryList.h"
#include "RListInt.h"
#include "RMainDocumentNew.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProcess.h"
#include "RRecentSources.h"
#include "RRecoveryHook.h"
#include "RRecoveryLink.h"
#include "RRecoveryManager.h"
#include "RStatusBar.h"
#include "RStringList.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilLnk.h"
#include "RUtilPath.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Button roles as the questions pass them.
constexpr int kAcceptRole = QMessageBox::AcceptRole;
constexpr int kRejectRole = QMessageBox::RejectRole;
constexpr int kYesRole = QMessageBox::YesRole;
constexpr int kNoRole = QMessageBox::NoRole;

const QString kAlwaysUse = QStringLiteral("Always use this option");

// A name the recent files may keep: no wildcard and none of the characters a file name cannot hold.
bool IsRecentName(const QString& name)
{
    static const QString kRefused = QStringLiteral("*?\"<>|\t\n\r");
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (kRefused.contains(c))
            return false;
    return true;
}

// The first 8 bytes of a shortcut: the header size 76 and the start of the shortcut class id. Read without
// blocking and only from a regular file, so that a FIFO or device under a ".lnk" name cannot hold the caller.
bool HasLnkHeader(const QString& name)
{
    static const unsigned char kHeader[8] = {0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02, 0x00};
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info = {};
    unsigned char head[8] = {};
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::read(fd, head, 8) == 8 &&
                    std::memcmp(head, kHeader, 8) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// A question without a check box is a plain message box.
RMainDocumentOpen::AskFunction RMainDocumentOpen::fAsk =
    [](QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check, const QString& label1,
       int role1, const QString& label2, int role2, const QString& label3, int role3, const QString& label4,
       int role4) {
        if (checkText.isEmpty())
            return R_MessageBox(icon, text, label1, role1, label2, role2, label3, role3, label4, role4);
        return TFormAsk::MessageBox(icon, text, checkText, check, label1, role1, label2, role2, label3, role3, label4,
                                    role4);
    };

int RMainDocumentOpen::OpenFile(bool select, QString fileName, RList* recoveryList, bool readOnly, int fileKind,
                                bool runTemplates, bool runScripts, RProcess* process, int stackIndex, int groupIndex,
                                int duplicateMode, int revertMode, int showErrors, int linkMode, TFormEdit** editOut,
                                int askToCreate, int addToRecent, int appendTab)
{
    const QString requested = fileName;
    // The process record is the document's once its file is made; on every other way out it goes.
    std::unique_ptr<RProcess> ownedProcess(process);
    if (editOut)
        *editOut = nullptr;
    if (gConfig && gConfig->fForceReadOnly)
        readOnly = true;

    // Shortcuts.
    QString target;
    if (linkMode != 0) {
        const int link = DereferenceLnkFile(linkMode, fileName, target);
        if (link < 0)
            return -90;
        if (link == 1 && R_DirectoryExists(fileName)) {
            OpenFileDialog(0, fileName);
            return -1;
        }
        if (fileName != target && !R_FileExists(fileName) && R_FileExists(target))
            fileName = target;
    }

    if (fileName.left(8) == QLatin1String("Process:") && !ownedProcess)
        return OpenProcess(select, QString(), -1, fileName, readOnly, runTemplates, runScripts, -1, stackIndex,
                           groupIndex, duplicateMode, revertMode, showErrors, editOut);

    // A drive opened before opens only while the same device is behind its name, and read-only when it was.
    const int sourceKind = RFileFactory::DetermineFileSource(fileName, nullptr);
    const bool isDrive = sourceKind == RFile::kLogicalDrive || sourceKind == RFile::kPhysicalDrive;
    RRecentSources::Record driveRecord;
    if (isDrive && !fWindow.FindFilePtr(fileName, 0) && RRecentSources::Find(fileName, &driveRecord)) {
        if (RRecentSources::DriveIdentity(fileName) != driveRecord.identity) {
            ReportSourceGone(QStringLiteral("The drive '") + fileName + QStringLiteral("' is no longer attached."),
                             fileName);
            return -1;
        }
        readOnly = readOnly || driveRecord.readOnly;
    }

    // A document that was never saved, re-created under its id. An import is named after its source with the
    // folder, so a name with a folder counts too when no file of the whole name exists.
    QUuid uid;
    const bool hasUID = RFile::ContainsUID(fileName) ||
                        (RFile::ParseUID(fileName, &uid) != fileName && !uid.isNull() && !R_FileExists(fileName));
    if (hasUID)
        fileName = RFile::ParseUID(fileName, &uid);

    // Before opening: a name that then fails stays in the list.
    if (addToRecent && gConfig && IsRecentName(fileName))
        gConfig->fRecentFiles.Add(requested);

    // Already open.
    if (RFile* open = fWindow.FindFilePtr(fileName, 0)) {
        TFormEdit* first = TFormEdit::GetFirstFileView(open);
        if (editOut)
            *editOut = first;
        if (open->IsModified()) {
            if (select && first)
                fWindow.SelectFile(first, 0);
            int answer = revertMode == 1 ? kAcceptRole : kRejectRole;
            if (revertMode == -1)
                answer = R_MessageBox(QMessageBox::Question,
                                      QStringLiteral("File '") + fileName +
                                          QStringLiteral("' is already open and has been modified. Would you like "
                                                         "to revert to this copy of the file?"),
                                      QStringLiteral("&Revert"), kAcceptRole, QStringLiteral("&Cancel"), kRejectRole);
            if (answer == kAcceptRole) {
                if (fWindow.ChangeDetection()->ReloadFile(open, 1, 0) < 0)
                    return -3;
                if (gFile != open && select && first)
                    fWindow.SelectFile(first, 1);
            }
            return 0;
        }

        if (select && first)
            fWindow.SelectFile(first, 0);
        bool duplicate = duplicateMode == 1;
        if (duplicateMode == -1) {
            const int choice = gConfig ? gConfig->fOpenDuplicate : 0;
            if (choice == 0) {
                int check = 0;
                const int answer =
                    fAsk(QMessageBox::Question,
                         QStringLiteral("File '") + fileName +
                             QStringLiteral("' is already open. Would you like to duplicate the window or view the "
                                            "file?"),
                         kAlwaysUse, &check, QStringLiteral("&View"), kYesRole, QStringLiteral("&Duplicate"), kNoRole,
                         QString(), -1, QString(), -1);
                duplicate = answer == kNoRole;
                // A question closed without a button stores nothing.
                if (check > 0 && answer != kRejectRole && gConfig)
                    gConfig->fOpenDuplicate = duplicate ? 1 : 2;
            } else {
                duplicate = choice == 1;
            }
        }
        if (duplicate) {
            if (TFormEdit* window = fWindow.CreateEditWindow(open, select, 0, false, stackIndex, groupIndex, false)) {
                if (editOut)
                    *editOut = window;
                R_ShowStatusMessage(QStringLiteral("Duplicated file '") + fileName + QStringLiteral("'."), 0);
                return 0;
            }
        }
        R_ShowStatusMessage(QStringLiteral("File '") + fileName + QStringLiteral("' is already open."), 0);
        fWindow.RestoreFocus(1);
        return 200;
    }

    RFile* file = RFileFactory::NewFile(RFile::kDocument, RFileFactory::DetermineFileSource(fileName, nullptr));
    if (!file) {
        R_ShowError(QStringLiteral("This operation is not currently supported on your platform."));
        return -1;
    }
    RProcess* documentProcess = nullptr;
    if (auto* processFile = dynamic_cast<RFileProcess*>(file)) {
        processFile->SetProcess(std::move(ownedProcess));
        documentProcess = processFile->GetProcess();
    }

    int result = 0;
    bool create = hasUID;
    bool showOpenError = true;
    if (!hasUID) {
        result = file->Open(fileName, readOnly ? 1 : 0);
        if (result < 0 && askToCreate && !R_FileExists(fileName)) {
            int choice = gConfig ? gConfig->fCreateFile : 0;
            if (choice == 0) {
                int check = 0;
                const int answer = fAsk(QMessageBox::Question,
                                        QStringLiteral("File '") + fileName +
                                            QStringLiteral("' does not exist. Would you like to create the file?"),
                                        kAlwaysUse, &check, QStringLiteral("&Create"), kAcceptRole,
                                        QStringLiteral("&Ignore"), kRejectRole, QString(), -1, QString(), -1);
                choice = answer == kAcceptRole ? 1 : 2;
                if (check > 0 && gConfig)
                    gConfig->fCreateFile = choice;
                // Ignoring now is an answer, not a failure to report.
                if (choice != 1)
                    showOpenError = false;
            }
            create = choice == 1;
        }
    }
    if (create) {
        // A never-saved document lives in memory only until it is saved; a plain name is made on disk at once.
        result = file->Create(fileName, hasUID ? 0 : 1);
        if (result >= 0 && !hasUID) {
            result = file->SaveFile(fileName, nullptr);
            // The save put a new file under the name: the document reads that one, and its time is the one known.
            if (result >= 0)
                result = file->ReopenFile(1);
        }
        if (result < 0) {
            R_ShowError(QStringLiteral("The file '") + fileName + QStringLiteral("' could not be created."));
            delete file;
            R_ClearStatusMessage();
            return -1;
        }
        if (hasUID) {
            file->SetUID(uid);
            // Recovered edits bring the header back with the rest; a second one would stand before them.
            const RRecoveryLink* recovery =
                fWindow.fRecoveryManager ? fWindow.fRecoveryManager->LocateEntry(file, 0) : nullptr;
            if (!recovery || !recovery->fHasRecovery)
                RMainDocumentNew::InsertHeader(file, RMainDocumentNew::CalculateFileTypeFromFilename(fileName));
        }
    }

    if (result < 0) {
        if (showErrors && showOpenError) {
            if (!target.isEmpty() && target != file->GetName())
                file->SetSecondName(target);
            // The user chose to restart with administrator rights: the File menu's command does it (a command
            // without its handler is disabled and ignores the trigger).
            if (file->DisplayOpenError(result) == -99)
                QTimer::singleShot(10, fWindow.ActionFileRestartAsAdmin, &QAction::trigger);
        }
        delete file;
        R_ClearStatusMessage();
        return -1;
    }

    if (documentProcess)
        RRecentSources::Remember(file->GetName(), {RRecentSources::ProcessIdentity(*documentProcess), readOnly});
    else if (isDrive)
        RRecentSources::Remember(fileName, {RRecentSources::DriveIdentity(fileName), readOnly});
    UpdateRecentFile(requested);
    TFormEdit* window = fWindow.CreateEditWindow(file, select, fileKind, false, stackIndex, groupIndex, appendTab != 0);
    if (editOut)
        *editOut = window;
    fWindow.SaveFocus();
    const int recovered = fWindow.fRecoveryManager ? fWindow.fRecoveryManager->RecoverChanges(file, 0) : 0;
    if (recovered == -93) {
        if (recoveryList) {
            recoveryList->Add(file);
        } else {
            RList single;
            single.Add(file);
            ShowRecoveryDialog(&single);
        }
    } else if (recovered > 0) {
        fWindow.UpdateMenuEditUndo();
    }
    fWindow.DebugCommands()->LoadBreakpointsForFile(window, 0);
    if (documentProcess && window)
        window->BuildAddresMapForProcess(documentProcess);
    if (window && !gSafeMode) {
        if (runTemplates)
            fWindow.TemplateCommands()->LoadTemplateForFile(window, fileName);
        if (runScripts)
            fWindow.TemplateCommands()->LoadScriptForFile(window, fileName);
    }
    if (file->GetLastLockVolumeFailed())
        R_ShowStatusWarning(QStringLiteral("Could not lock '") + fileName +
                                QStringLiteral("' for writing. All open file handles on the drive must be closed."),
                            -1, 0);
    else
        R_ShowStatusMessage((create ? QStringLiteral("Created file '") : QStringLiteral("Opened file '")) + fileName +
                                QStringLiteral("'."),
                            0);
    return result;
}

int RMainDocumentOpen::DereferenceLnkFile(int linkMode, QString& name, QString& target)
{
    if (linkMode == 0)
        return 0;
    const int choice = gConfig ? gConfig->fLinkFiles : 0;
    if (linkMode == -1 && choice == 2)
        return 0;
    // 2, 3. Recognised by the exact extension and the header bytes.
    if (R_GetExtension(name) != QLatin1String(".lnk") || !HasLnkHeader(name))
        return 0;

    if (linkMode == -1 && choice == 0) {
        int check = 0;
        const int answer =
            fAsk(QMessageBox::Question,
                 QStringLiteral("You are opening the Windows shortcut LNK file '") + R_GetBaseName(name) +
                     QStringLiteral("'. Would you like to open the target of the shortcut or the LNK "
                                    "file?"),
                 kAlwaysUse, &check, QStringLiteral("Open &Target"), kAcceptRole, QStringLiteral("Open &LNK"), kNoRole,
                 QStringLiteral("&Cancel"), kRejectRole, QString(), -1);
        if (answer == kRejectRole)
            return -1;
        if (answer == kNoRole) {
            if (check > 0 && gConfig)
                gConfig->fLinkFiles = 2;
            return 0;
        }
        if (answer == kAcceptRole && check > 0 && gConfig)
            gConfig->fLinkFiles = 1;
    }

    // An unreadable shortcut is opened as the file it is.
    const QString link = name;
    if (R_DereferenceLnkFile(name, target) < 0)
        R_ShowStatusWarning(
            QStringLiteral("Target could not be extracted from '") + R_GetBaseName(link) + QStringLiteral("'."), -1, 0);
    return 1;
}

int RMainDocumentOpen::OpenFileDialog(int kind, const QString& folder)
{
    QString current;
    if (gEdit && gEdit->GetFile())
        current = R_GetPathName(gEdit->GetFile()->GetName(), true);

    QString title = QStringLiteral("Open File");
    QString filter = RMainDocumentNew::GetFilter();
    int slot = 0;
    if (kind == 1) {
        title = QStringLiteral("Open Script");
        filter = RMainDocumentNew::GetScriptFilter();
        slot = 6;
    } else if (kind == 2) {
        title = QStringLiteral("Open Template");
        filter = RMainDocumentNew::GetTemplateFilter();
        slot = 4;
    }

    // 3, 4.
    fWindow.SaveFocus();
    const QString start = !folder.isEmpty() ? folder : (gConfig ? gConfig->GetLastDir(slot, current) : current);
    const QStringList names = RFileDialog::getOpenFileNames(&fWindow, title, start, filter);

    if (names.isEmpty()) {
        fWindow.RestoreFocus(1);
        return -1;
    }

    // This platform has no read-only choice in its dialog.
    RList recoveryList;
    for (int i = 0; i < names.size(); ++i)
        OpenFile(i == names.size() - 1, names[i], &recoveryList, false, kind, true, true, nullptr, -1, -1, -1, -1, 1,
                 -1, nullptr, 0, 1, 0);
    ShowRecoveryDialog(&recoveryList);
    if (gConfig)
        gConfig->SetLastDir(slot, R_GetPathName(names.first(), true));
    fWindow.RestoreFocus(1);
    return 0;
}

void RMainDocumentOpen::UpdateRecentFile(const QString& name)
{
    if (FormWorkspace)
        FormWorkspace->UpdateRecentFile(name);
    if (FormStartup)
        FormStartup->UpdateRecentFiles();
}

void RMainDocumentOpen::UpdateRecentFiles()
{
    if (FormWorkspace)
        FormWorkspace->UpdateRecentFiles();
    if (FormStartup)
        FormStartup->UpdateRecentFiles();
}

void RMainDocumentOpen::UpdateRecentProjects()
{
    if (FormWorkspace)
        FormWorkspace->UpdateRecentProjects();
    if (FormOutputProject)
        FormOutputProject->UpdateRecentProjects();
}

void RMainDocumentOpen::ClearRecentFiles()
{
    if (R_MessageBox(QMessageBox::Question,
                     QStringLiteral("Are you sure you want to clear all files from the Recent Files list?"),
                     QStringLiteral("&Clear"), kAcceptRole, QStringLiteral("Can&cel"), kRejectRole) != kAcceptRole)
        return;
    if (gConfig)
        gConfig->fRecentFiles.Clear();
    UpdateRecentFiles();
}

void RMainDocumentOpen::ShowFile(const QString& name)
{
    if (TFormEdit* window = TFormEdit::GetFirstFileView(fWindow.FindFilePtr(name, 0)))
        fWindow.SelectFile(window, 1);
    else
        OpenFile(true, name);
}

// Parented by the frame, over which it is centred each time it comes up: at start-up the frame has only just been
// placed.
static TFormRecovery* RecoveryDialog(QWidget* frame)
{
    if (!FormRecovery)
        FormRecovery = new TFormRecovery(frame, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint);
    R_SetDialogDisplayPosition(FormRecovery);
    return FormRecovery;
}

void RMainDocumentOpen::ShowRecoveryDialog(RList* files)
{
    RRecoveryManager* manager = fWindow.fRecoveryOwner.get();
    if (!files || files->GetCount() == 0 || !manager || fWindow.fRecoveryManager != manager)
        return;
    TFormRecovery* dialog = RecoveryDialog(fWindow.GetFrameWindow());
    dialog->Setup(TFormRecovery::kModeRecover, manager, files, gFile);
    const int result = dialog->exec();
    if (result == 1) {
        RListInt selection;
        dialog->GetSelectedFiles(&selection);
        manager->RecoverFileList(files, &selection);
    } else if (result == TFormRecovery::kResultDiscardAll) {
        manager->RecoverFileList(files, nullptr);
    }
    fWindow.UpdateMenuEditUndo();
    fWindow.Status()->UpdateStatusBarRecovery();
    R_ClearStatusMessage();
}

void RMainDocumentOpen::ShowManageRecoveryDialog(int mode)
{
    RRecoveryManager* manager = fWindow.fRecoveryOwner.get();
    if (!manager)
        return;
    TFormRecovery* dialog = RecoveryDialog(fWindow.GetFrameWindow());
    manager->PauseAutoRecovery();
    manager->SortRecordsByTime();
    dialog->Setup(mode, manager, nullptr, gFile);
    const int result = dialog->exec();
    const QStringList names = result == TFormRecovery::kResultOpen ? dialog->GetSelectedFilenames() : QStringList();
    manager->UnpauseAutoRecovery();
    // The recorded names carry the unique id of never-saved documents; those have no file to open.
    QStringList paths;
    for (const QString& name : names) {
        if (!RFile::ContainsUID(name))
            paths << name;
    }
    if (!paths.isEmpty())
        fWindow.CommandLine()->OpenFiles(paths);
    fWindow.Status()->UpdateStatusBarRecovery();
}

namespace {

// The names of the list, as many as the recent-list size allows, as entries from the menu's second place on.
void FillRecentMenu(QMenu* menu, QAction* none, const RHistoryList& recent, TFormZyqEd* window,
                    TFormZyqEd::MenuSlot slot)
{
    RStringList names;
    for (int i = 0; i < recent.GetCount(); ++i)
        names.Add(recent.Get(i));
    // A damaged configuration may hold a negative count: it lists nothing.
    const int count = std::clamp(gConfig->fRecentListSize, 0, recent.GetCount());
    TFormZyqEd::FillMenu(menu, 1, &names, window, slot, count, nullptr, true, nullptr, 0, nullptr, nullptr, 1);
    none->setVisible(recent.GetCount() == 0);
}

} // namespace

void RMainDocumentOpen::FillRecentFilesMenu()
{
    if (gConfig)
        FillRecentMenu(fWindow.MenuOpenRecent, fWindow.ActionOpenRecentNone, gConfig->fRecentFiles, &fWindow,
                       &TFormZyqEd::On_ActionOpenRecent_triggered);
}

void RMainDocumentOpen::FillRecentProjectsMenu()
{
    if (gConfig)
        FillRecentMenu(fWindow.MenuOpenRecentProjects, fWindow.ActionOpenRecentProjectNone, gConfig->fRecentProjects,
                       &fWindow, &TFormZyqEd::On_ActionOpenRecentProject_triggered);
}
