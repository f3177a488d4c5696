#include "FormEdit.h"
#include "FormFileList.h"
#include "FormFindBar.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RClipboard.h"
#include "RCompile.h"
#include "RConfig.h"
#include "REditPage.h"
#include "RFile.h"
#include "RMainDocumentNew.h"
#include "RMainDocumentOpen.h"
#include "RMainGlobals.h"
#include "RMainSaveClose.h"
#include "RMessages.h"
#include "RRecoveryHook.h"
#include "RRunControl.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RUtilFile.h"
#include "RUtilMail.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWorkspaceCommands.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kKeepForLaterSetting = 1;

// Modified documents in the order of the open-file list, leaving out calculators.
std::vector<RFile*> ModifiedDocuments()
{
    std::vector<RFile*> files;
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() != RFile::kDocument || !file->IsModified())
            continue;
        TFormEdit* first = TFormEdit::GetFirstFileView(file);
        if (first && !first->IsCalculator())
            files.push_back(file);
    }
    return files;
}

} // namespace

bool RMainSaveClose::RefuseWhileBusy(RFile* file, const QString& action)
{
    int id = 0;
    bool busy = false;
    if (file) {
        busy = file->AreEditsLockedForOperation(&id);
    } else {
        for (RFile* open : RFile::GetOpenFiles()) {
            if (open->AreEditsLockedForOperation(&id)) {
                busy = true;
                break;
            }
        }
    }
    if (!busy)
        return false;
    R_ShowStatusWarning(id == RFile::kOperationSave
                            ? QStringLiteral("Could not %1 file while it is being saved.").arg(action)
                            : QStringLiteral("Could not %1 file while operation %2 is running.")
                                  .arg(action, RFile::GetOperationName(id)));
    return true;
}

int RMainSaveClose::AskToSaveFile(TFormEdit* edit, int allowKeep)
{
    RFile* file = edit ? edit->GetFile() : nullptr;
    if (!file)
        return 0;
    if (!file->IsModified() || edit->IsCalculator()) {
        if (fWindow.fRecoveryManager)
            fWindow.fRecoveryManager->RemoveRecovery(file);
        return 0;
    }
    // Kept changes need somewhere to go.
    const bool keep = allowKeep && fWindow.fRecoveryManager;
    int check = 0;
    int answer = QMessageBox::AcceptRole;
    if (!keep || !gConfig || gConfig->fKeepForLater != kKeepForLaterSetting) {
        const QString text = QStringLiteral("Save changes to '") + file->GetName() + QStringLiteral("'?");
        if (keep) {
            // Ticked, only "Keep For Later" (button 2) may close the question.
            check = -2;
            answer = RMainDocumentOpen::fAsk(QMessageBox::Question, text, QStringLiteral("Always Keep for Later"),
                                             &check, QStringLiteral("&Save"), QMessageBox::YesRole,
                                             QStringLiteral("&Keep For Later"), QMessageBox::AcceptRole,
                                             QStringLiteral("&Discard"), QMessageBox::DestructiveRole,
                                             QStringLiteral("&Cancel"), QMessageBox::RejectRole);
        } else {
            answer =
                RMainDocumentOpen::fAsk(QMessageBox::Question, text, QString(), &check, QStringLiteral("&Save"),
                                        QMessageBox::YesRole, QStringLiteral("&Discard"), QMessageBox::DestructiveRole,
                                        QStringLiteral("&Cancel"), QMessageBox::RejectRole, QString(), -1);
        }
    }

    switch (answer) {
    case QMessageBox::RejectRole:
        return -1;
    case QMessageBox::DestructiveRole:
        if (fWindow.fRecoveryManager)
            fWindow.fRecoveryManager->RemoveRecovery(file);
        return 0;
    case QMessageBox::YesRole:
        // A write that failed or was cancelled has saved nothing: closing now would lose the edits.
        return SaveFile(edit, kSave, 0, 0) < 0 ? -1 : 1;
    case QMessageBox::AcceptRole:
        if (!keep)
            return 0;
        if (KeepChangesForLater(file) == -1)
            return -1;
        if (check == 1 && gConfig) {
            gConfig->fKeepForLater = kKeepForLaterSetting;
            fWindow.WriteConfig(0);
        }
        return 201;
    default:
        return 0;
    }
}

int RMainSaveClose::KeepChangesForLater(RFile* file)
{
    if (!fWindow.fRecoveryManager || !file)
        return -1;
    const int fits = fWindow.fRecoveryManager->CheckFileTooBigToSave(file, 1);
    if (fits == -92)
        return 0;
    if (fits < 0)
        return -1;
    const int result = fWindow.fRecoveryManager->KeepChangesForLater(file);
    if (result >= 0)
        return 1;
    const QString folder = fWindow.fRecoveryManager->GetRecoveryDir();
    if (result == -102) {
        QString text = QStringLiteral("Failed writing recovery file for '%1'. The recovery disk may be full.")
                           .arg(R_GetBaseName(file->GetName()));
        const Ruint64 free = R_DiskFree(folder);
        if (free > 0 && free != ~Ruint64(0))
            text += QStringLiteral(" (%1 available)").arg(R_GetFileSizeShortStr(Rint64(free)));
        R_ShowError(text);
    } else if (result == -99) {
        R_ShowError(
            QStringLiteral("Could not write recovery file to '%1'. The recovery disk may be full.").arg(folder));
    }
    return -1;
}

int RMainSaveClose::AskToSaveFiles()
{
    // Everyone who asks is about to close every document.
    if (RefuseWhileBusy(nullptr, QStringLiteral("close")))
        return -1;
    const std::vector<RFile*> files = ModifiedDocuments();
    if (files.size() == 1)
        return AskToSaveFile(TFormEdit::GetFirstFileView(files.front()), 1);

    if (files.size() > 1) {
        QStringList names;
        for (RFile* file : files)
            names.append(file->GetName());
        TFormFileList* dialog = fWindow.AllocateFileListDialog();
        dialog->Setup(101, names, QString());
        dialog->SetKeepForLaterOffered(fWindow.fRecoveryManager != nullptr);
        auto keepAll = [&] {
            for (RFile* file : files) {
                if (KeepChangesForLater(file) == -1)
                    return false;
            }
            return true;
        };
        if (fWindow.fRecoveryManager && gConfig && gConfig->fKeepForLater == kKeepForLaterSetting) {
            if (!keepAll())
                return -1;
        } else {
            const int answer = dialog->exec();
            if (answer == 0)
                return -1;
            if (answer == TFormFileList::kKeepAllForLater && fWindow.fRecoveryManager) {
                if (!keepAll())
                    return -1;
                if (gConfig && gConfig->fKeepForLater != kKeepForLaterSetting && dialog->GetAlwaysKeepForLater()) {
                    gConfig->fKeepForLater = kKeepForLaterSetting;
                    fWindow.WriteConfig(0);
                }
            } else if (answer == TFormFileList::kDiscardAll) {
                if (fWindow.fRecoveryManager) {
                    for (RFile* file : files)
                        fWindow.fRecoveryManager->RemoveRecovery(file);
                }
            } else if (answer == 1) {
                for (const QString& name : dialog->GetSelectedFiles()) {
                    RFile* file = fWindow.FindFilePtr(name, RFile::kDocument);
                    TFormEdit* first = TFormEdit::GetFirstFileView(file);
                    // Whatever kept the changes from disk stops the close, so they are not lost with it.
                    if (first && SaveFile(first, kSave, 0, 0) < 0)
                        return -1;
                }
            }
        }
    }

    if (fWindow.fRecoveryManager) {
        for (RFile* file : RFile::GetOpenFiles()) {
            if (file->GetType() == RFile::kDocument && !file->IsModified())
                fWindow.fRecoveryManager->RemoveRecovery(file);
        }
    }
    return 0;
}

int RMainSaveClose::CloseFile(REditPage* page, bool unlink, bool ask, bool autoStart)
{
    if (!page)
        return -1;
    auto* edit = qobject_cast<TFormEdit*>(page);
    RFile* file = edit ? edit->GetFile() : nullptr;
    if (!file) {
        CloseEditWindow(page, autoStart ? 1 : 0);
        return 1;
    }
    // The running save or sort still uses this view and its file; the close neither asks nor goes on.
    if (RefuseWhileBusy(file, QStringLiteral("close")))
        return -1;
    // Other views keep the file and its changes.
    if (file->GetViews().size() > 1) {
        fWindow.fEditOrder = edit->RemoveFromList(fWindow.fEditOrder);
        CloseEditWindow(edit, autoStart ? 1 : 0);
        return 1;
    }

    if (ask && AskToSaveFile(edit, 1) == -1)
        return -1;
    if (unlink) {
        CloseInsertFile(file->GetName());
        R_ShowStatusMessage(QStringLiteral("Closing/unlinking file..."));
        const int unlinked = file->UnlinkFile(1);
        R_ClearStatusMessage();
        if (unlinked < 0)
            return -1;
    }
    // A cached template belongs to the cache and goes on serving other documents.
    RCompile* compiled = edit->GetTemplate();
    if (compiled && !compiled->cached && fWindow.fRunControl && fWindow.fRunControl->ForceStopExecute(compiled) < 0) {
        R_ShowError(QStringLiteral("Could not close file because template could not be stopped."));
        return -1;
    }
    compiled = edit->GetScript();
    if (compiled && fWindow.fRunControl && fWindow.fRunControl->ForceStopExecute(compiled) < 0) {
        R_ShowError(QStringLiteral("Could not close file because script could not be stopped."));
        return -1;
    }

    const QString nameWithUID = file->GetFilenameWithUID();
    const bool keptNew = file->IsNew() && file->HasRecovery();
    RMainDocumentNew::SaveLastUsedInterface(edit);
    fWindow.fEditOrder = edit->RemoveFromList(fWindow.fEditOrder);
    CloseEditWindow(edit, autoStart ? 1 : 0);
    delete file;

    // Kept changes of a document that was never saved are reached again through the recent list.
    if (keptNew && gConfig && gConfig->FindRecentFile(nameWithUID) < 0)
        gConfig->fRecentFiles.Add(nameWithUID);
    RMainDocumentOpen::UpdateRecentFile(nameWithUID);
    CloseUnusedInsertFiles();
    // The last document gone, not on the way out nor while a workspace replaces the documents.
    if (autoStart && gEditList.isEmpty() && !gShutdown && !fWindow.WorkspaceCommands()->IsLoading())
        fWindow.StartPageCommands()->ShowPageWhenAllClosed();
    return 1;
}

int RMainSaveClose::CloseFile(RFile* file, bool unlink, bool ask)
{
    if (!file)
        return 0;
    const std::vector<RFileViewBase*> views = file->GetViews();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        auto* edit = dynamic_cast<TFormEdit*>(*view);
        if (edit && CloseFile(edit, unlink, ask, true) == -1)
            return -1;
    }
    return 0;
}

void RMainSaveClose::CloseEditWindow(REditPage* page, int floatMode)
{
    if (!page)
        return;
    RTabWidget* group = page->GetTabWidget();
    const int index = page->CalculateTabIndex();
    const bool wasCurrent = group && index >= 0 && group->currentIndex() == index;
    if (group && index >= 0) {
        group->removeTab(index);
        if (RTabBar* linked = group->tabBar()->fLinkedBar; linked && index < linked->count())
            linked->removeTab(index);
    }

    auto* edit = qobject_cast<TFormEdit*>(page);
    RFile* file = edit ? edit->GetFile() : nullptr;
    if (edit) {
        // A Find in Files reading this document stops before the document goes.
        if (FormFindBar)
            FormFindBar->AboutToDelete(edit);
        if (FormWorkspace && edit->GetWorkspaceIndex() != -1)
            FormWorkspace->RemoveFromOpenedList(edit->GetWorkspaceIndex());
        R_EditListRemove(edit);
        if (file)
            file->RemoveView(edit);
        if (fWindow.fClipboard)
            fWindow.fClipboard->RemoveEdit(edit);
        ClearEditReferences(edit);
    } else {
        // The start page is shown again later.
        page->hide();
        page->setParent(nullptr);
        page->SetTabWidget(nullptr);
    }

    if (page == gEditPage && !fWindow.SelectFirstVisibleWindow(page, group, index))
        fWindow.SelectFile(static_cast<REditPage*>(nullptr), 0);
    // The numbers ":n" of the remaining views may change.
    if (file)
        file->UpdateAllTitles();
    if (gEdit == edit)
        gEdit = nullptr;

    delete edit;
    if (group)
        fWindow.MainTabGroups()->DeleteOrHideTabWidgetIfEmpty(group, wasCurrent ? 1 : 0, floatMode);
    if (edit)
        fWindow.ShowTitle();
}

void RMainSaveClose::ClearEditReferences(TFormEdit* edit)
{
    if (!edit)
        return;
    for (TFormEdit* other : gEditList) {
        if (other->GetFileTarget() == edit)
            other->SetFileTarget(nullptr);
        for (RCompile* compile : {other->GetTemplate(), other->GetScript()}) {
            if (!compile)
                continue;
            if (compile->targetDocument == edit)
                compile->targetDocument = nullptr;
            if (compile->templateDocument == edit)
                compile->templateDocument = nullptr;
        }
    }
}

void RMainSaveClose::ReleaseDocuments()
{
    const QList<TFormEdit*> documents = gEditList;
    // The window is going: neither the documents nor their groups, which choose another current page as pages
    // go, may call back into it.
    for (TFormEdit* edit : documents) {
        QObject::disconnect(edit, nullptr, &fWindow, nullptr);
        if (RTabWidget* group = edit->GetTabWidget())
            fWindow.MainTabGroups()->DetachGroup(group);
    }
    fWindow.fEditOrder = nullptr;
    gEdit = nullptr;
    gEditPage = nullptr;
    gFile = nullptr;
    std::vector<RFile*> files;
    for (TFormEdit* edit : documents) {
        if (RFile* file = edit->GetFile()) {
            file->RemoveView(edit);
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
        if (fWindow.fClipboard)
            fWindow.fClipboard->RemoveEdit(edit);
        R_EditListRemove(edit);
        delete edit;
    }
    for (RFile* file : files) {
        if (file->GetViews().empty())
            delete file;
    }
}

int RMainSaveClose::CloseAll(int ask)
{
    if (RefuseWhileBusy(nullptr, QStringLiteral("close")))
        return -1;
    if (ask && AskToSaveFiles() == -1)
        return -1;
    RClipboard::UnlinkClipboards();
    // One rebuild of the recent files at the end instead of one step per file.
    if (FormWorkspace)
        FormWorkspace->SetRecentLocked(1);
    for (qsizetype i = gEditList.size() - 1; i >= 0; --i) {
        if (i < gEditList.size())
            CloseFile(gEditList[i], false, false, true);
    }
    if (FormWorkspace) {
        FormWorkspace->SetRecentLocked(0);
        FormWorkspace->UpdateRecentFiles();
    }
    gEdit = nullptr;
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() == RFile::kTemporary)
            delete file;
    }
    return 0;
}

int RMainSaveClose::CloseInsertFile(const QString& name)
{
    RFile* file = fWindow.FindFilePtr(name, RFile::kTemporary);
    if (!file)
        return -1;
    R_ShowStatusMessage(QStringLiteral("Closing/unlinking file..."));
    file->UnlinkFile(1);
    R_ClearStatusMessage();
    delete file;
    return 0;
}

int RMainSaveClose::CloseUnusedInsertFiles()
{
    for (RFile* file : RFile::GetOpenFiles()) {
        if (file->GetType() == RFile::kTemporary && !file->IsFileLinked()) {
            file->UnlinkFile(1);
            delete file;
        }
    }
    return 0;
}

void RMainSaveClose::CloseTab(RTabWidget* group, int index)
{
    if (!group || index == -1)
        return;
    if (auto* page = qobject_cast<REditPage*>(group->widget(index)))
        CloseFile(page, true, true, true);
}

void RMainSaveClose::CloseActive()
{
    if (gEditPage)
        CloseFile(gEditPage, true, true, true);
}

void RMainSaveClose::CloseAllExceptActive()
{
    TFormEdit* keep = gEdit;
    for (qsizetype i = gEditList.size() - 1; i >= 0; --i) {
        if (i >= gEditList.size() || gEditList[i] == keep)
            continue;
        if (CloseFile(gEditList[i], true, true, true) == -1)
            return;
    }
}

void RMainSaveClose::EmailActive()
{
    if (!gEdit || !gEdit->GetFile())
        return;
    if (AskToSaveFile(gEdit, 0) == -1)
        return;
    const QString name = gEdit->GetFile()->GetName();
    if (!R_FileExists(name)) {
        R_ShowError(QStringLiteral("File could not be e-mailed since it does not exist on disk."));
        return;
    }
    const QByteArray body =
        (QStringLiteral("See attached file '") + R_GetBaseName(name) + QLatin1Char('\'')).toLatin1().left(255);
    const int result = R_SendEmail(QByteArray(), QByteArray(), QByteArray(), body, QByteArray(), name.toLatin1());
    if (result != 0)
        R_ShowError(QStringLiteral("Could not send email message. Your system may not be configured correctly to use "
                                   "this command. (") +
                    QString::number(result) + QLatin1Char(')'));
}
