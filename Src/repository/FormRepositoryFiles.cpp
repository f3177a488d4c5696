#include "FormCompare.h"
#include "FormEdit.h"
#include "FormOutputCompare.h"
#include "FormRepository.h"
#include "FormRepositoryDelete.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RConfigBlocks.h"
#include "RFile.h"
#include "RInstalledRecordViewer.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RRepositoryDialogHost.h"
#include "RRepositoryFrame.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RUtilFile.h"
#include "RUtilInterface.h"
#include "RWindowPlacement.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr int kCancelled = -90;

} // namespace

void TFormRepository::RegisterOptions(RConfig& config)
{
    config.RegisterBlock(RConfigBlock::FormRepositoryOptions, R_OptionsBlock(fOptions));
}

QString TFormRepository::LocateInstalledFilename(int id, int* installedID) const
{
    if (installedID)
        *installedID = 0;
    const RChangeRecord* record = gRepository ? gRepository->FindChangeRecord(id, 0) : nullptr;
    if (!record || !gConfig)
        return QString();
    if (record->type == RChangeRecord::kTemplate) {
        if (RTemplate* entry = gConfig->FindTemplateByFilename(record->filename, 0, 1)) {
            if (installedID)
                *installedID = entry->fRepositoryID;
            return entry->GetFullFilename();
        }
    } else if (record->type == RChangeRecord::kScript) {
        if (RScript* entry = gConfig->FindScriptByFilename(record->filename, 0, 1)) {
            if (installedID)
                *installedID = entry->repositoryId;
            return entry->GetFullFilename();
        }
    }
    return QString();
}

int TFormRepository::FindFileToLoad(int id, QString& filename) const
{
    filename = LocateInstalledFilename(id);
    return filename.isEmpty() ? -1 : 0;
}

RFile* TFormRepository::OpenFileOf(const QString& filename, TFormEdit* view)
{
    if (view)
        return view->GetFile();
    RRepositoryFrame* frame = gRepository ? gRepository->GetFrame() : nullptr;
    return frame && !filename.isEmpty() ? frame->FindFilePtr(filename) : nullptr;
}

bool TFormRepository::IsModified(const QString& filename, const QString& hash, RFile* open)
{
    return !R_CheckFileSHA1(filename, hash) || (open && open->IsModified());
}

int TFormRepository::LocateInstalledCopy(int id, TFormEdit* view, InstalledCopy& copy) const
{
    int installedID = 0;
    copy.name = LocateInstalledFilename(id, &installedID);
    copy.installed = gRepository ? gRepository->FindChangeRecord(installedID, 0) : nullptr;
    copy.open = OpenFileOf(copy.name, view);
    if (copy.name.isEmpty() || !copy.installed) {
        R_ShowError(QStringLiteral("Could not determine modification status for this file."));
        return -1;
    }
    if (!R_FileExists(copy.name)) {
        R_ShowError(QStringLiteral("File '") + copy.name + QStringLiteral("' does not appear to exist."));
        return -1;
    }
    return 0;
}

int TFormRepository::CheckForModifications(int id, TFormEdit* view)
{
    InstalledCopy copy;
    if (LocateInstalledCopy(id, view, copy) < 0)
        return -1;
    R_ShowInfo(QStringLiteral("Modification status for file '") + copy.name + QStringLiteral("':\n\n") +
               (IsModified(copy.name, copy.installed->hash, copy.open) ? QStringLiteral("MODIFIED")
                                                                       : QStringLiteral("Unmodified")));
    return 1;
}

int TFormRepository::RevertFile(int id, TFormEdit* view)
{
    InstalledCopy copy;
    if (LocateInstalledCopy(id, view, copy) < 0)
        return -1;
    const QString& name = copy.name;
    RChangeRecord* installed = copy.installed;
    RFile* open = copy.open;
    if (!IsModified(name, installed->hash, open)) {
        R_ShowInfo(QStringLiteral("The file '") + name +
                   QStringLiteral("' was not reverted because no modifications were found."));
        return -1;
    }
    if (R_MessageBox(QMessageBox::Information,
                     QStringLiteral("Would you like to revert file '") + name + QStringLiteral("' to version ") +
                         installed->version + QStringLiteral("? All modifications will be lost."),
                     QStringLiteral("&Revert"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                     QMessageBox::RejectRole) != QMessageBox::AcceptRole)
        return kCancelled;
    QString cached;
    if (gRepository->CheckFileDownloaded(installed, cached, 0, 1) < 0)
        return -1;
    if (open) {
        open->ReleaseHandle();
        open->UnlinkFile(0);
    }
    if (!R_CopyFile(cached, name, 0)) {
        // The copy kept the old bytes: the document takes its file back rather than being left without one.
        if (open)
            open->GrabHandle();
        R_ShowError(QStringLiteral("Could not write to file '") + name +
                    QStringLiteral("'. The file could not be reverted."));
        return -1;
    }
    // A failed reload may close the document, so the ids are refreshed through the frame, not the file.
    if (RRepositoryFrame* frame = gRepository->GetFrame(); open && frame) {
        frame->ReloadFile(open);
        frame->UpdateAllRepositoryIDs();
    }
    if (gConfig)
        gConfig->RemoveRepositoryConflict(name);
    return 0;
}

int TFormRepository::ShowDiffDialog(int idA, int idB, const QString& filename)
{
    if (fHost)
        fHost->AllocateCompareDialog();
    if (!FormCompare)
        return -1;
    FormCompare->Setup(filename, QString(), idA, idB);
    return FormCompare->exec() == QDialog::Accepted ? 0 : -1;
}

int TFormRepository::Diff(int idA, int idB, const QString& filename)
{
    if (ShowDiffDialog(idA, idB, filename) == 0 && CloseDialog(1) == 0)
        PerformDiff();
    return 0;
}

int TFormRepository::PerformDiff()
{
    if (FormCompare)
        FormCompare->PerformComparison();
    if (FormOutputCompare)
        FormOutputCompare->FocusGrid();
    return 0;
}

void TFormRepository::on_ActionEdit_triggered()
{
    QString filename;
    if (FindFileToLoad(GetCurrentID(), filename) == 0 && CloseDialog(1) == 0 && fHost)
        fHost->ShowRepositoryFile(filename);
}

void TFormRepository::on_ActionViewInstalled_triggered()
{
    QString filename;
    if (fViewer && FindFileToLoad(GetCurrentID(), filename) == 0 && CloseDialog(1) == 0)
        fViewer->ShowInstalledRecord(GetCurrentType(), filename);
}

void TFormRepository::on_ActionCheckModifications_triggered()
{
    CheckForModifications(GetCurrentID(), nullptr);
}

void TFormRepository::on_ActionRevert_triggered()
{
    RevertFile(GetCurrentID(), nullptr);
}

void TFormRepository::on_ActionDiff_triggered()
{
    int installedID = 0;
    const QString name = LocateInstalledFilename(GetCurrentID(), &installedID);
    Diff(-1, installedID, name);
}

void TFormRepository::on_ActionDiffVersion_triggered()
{
    if (!fMenuItem)
        return;
    Diff(-1, GetRepositoryIDFromItem(fMenuItem), LocateInstalledFilename(GetCurrentID()));
}

void TFormRepository::on_ActionDiffPrevious_triggered()
{
    if (!fMenuItem || fMenuItem->parent())
        return;
    QTreeWidget* tree = fMenuItem->treeWidget();
    const int index = tree ? tree->indexOfTopLevelItem(fMenuItem) : -1;
    if (index < 0 || index + 1 >= tree->topLevelItemCount())
        return;
    const int older = GetRepositoryIDFromItem(tree->topLevelItem(index + 1));
    if (older > 0)
        Diff(GetRepositoryIDFromItem(fMenuItem), older, QString());
}

void TFormRepository::on_ActionDelete_triggered()
{
    RequestDeletion();
}

void TFormRepository::RequestDeletion()
{
    if (!FormRepositoryDelete)
        FormRepositoryDelete = new TFormRepositoryDelete(
            DialogParent(), Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const int id = GetCurrentID();
    const RChangeRecord* record = gRepository ? gRepository->FindChangeRecord(id, 0) : nullptr;
    if (!record) {
        R_ShowError(QStringLiteral("Could not locate repository ID '") + QString::number(id) + QStringLiteral("'."));
        return;
    }
    const int type = GetCurrentType();
    FormRepositoryDelete->Setup(type, record->filename);
    if (FormRepositoryDelete->exec() == 1)
        gRepository->RequestDelete(type, FormRepositoryDelete->GetFields());
}

void TFormRepository::ResetRepository()
{
    if (R_MessageBox(QMessageBox::Information, QStringLiteral("Are you sure you wish to reset the repository?"),
                     QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                     QMessageBox::RejectRole) != QMessageBox::AcceptRole ||
        !gRepository)
        return;
    const QString path = gRepository->GetRepositoryChangeFile(1);
    if (!R_FileExists(path))
        return;
    if (!R_DeleteFile(path)) {
        R_ShowError(QStringLiteral("Could not delete file '") + path +
                    QStringLiteral("'. The repository could not be reset."));
        return;
    }
    // The shipped database takes over; the trees hold ids only and are rebuilt from it.
    fMenuItem = nullptr;
    gRepository->Read();
    if (gConfig) {
        gConfig->fLastRepositoryUpdate = QDateTime();
        gConfig->fLatestRecord = -1;
        gConfig->Write();
    }
    Setup(-2, nullptr, 1);
}

void TFormRepository::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.fWidth = width();
    fOptions.fHeight = height();
    fOptions.fTemplateShow = ComboTemplateShow->currentIndex();
    fOptions.fTemplateSort = ComboTemplateSort->currentIndex();
    fOptions.fScriptShow = ComboScriptShow->currentIndex();
    fOptions.fScriptSort = ComboScriptSort->currentIndex();
    if (fTemplatesShown) {
        R_SaveSplitterWidths(SplitterTemplate, fOptions.fTemplateSplitter, 2);
        R_SaveSplitterWidths(SplitterTemplateVersions, fOptions.fTemplateVersionsSplitter, 2);
        R_SaveHeaderWidths(TreeTemplateVersions->header(), fOptions.fTemplateVersionWidths, 8);
    }
    if (fScriptsShown) {
        R_SaveSplitterWidths(SplitterScript, fOptions.fScriptSplitter, 2);
        R_SaveSplitterWidths(SplitterScriptVersions, fOptions.fScriptVersionsSplitter, 2);
        R_SaveHeaderWidths(TreeScriptVersions->header(), fOptions.fScriptVersionWidths, 8);
    }
    if (fHistoryShown)
        R_SaveHeaderWidths(TreeHistory->header(), fOptions.fHistoryWidths, 8);
}
