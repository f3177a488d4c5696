#include "RRepositoryDocumentLink.h"

#include "FormRepository.h"
#include "FormRepositoryDelete.h"
#include "FormRepositorySubmit.h"
#include "FormRepositoryTerms.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RInstalledRecordViewer.h"
#include "RRepository.h"
#include "RRepositoryDialogHost.h"
#include "RRepositoryFrame.h"

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QWidget* DialogParent()
{
    RRepositoryFrame* frame = gRepository ? gRepository->GetFrame() : nullptr;
    return frame ? frame->GetDialogParent() : nullptr;
}

} // namespace

TFormRepository* RRepositoryDocumentLink::Dialog()
{
    if (!FormRepository)
        FormRepository = new TFormRepository(DialogParent(), Qt::Dialog | kDialogFlags);
    return FormRepository;
}

bool RRepositoryDocumentLink::FindRecord(int id, int skipExcluded, Record* record)
{
    const RChangeRecord* found = gRepository ? gRepository->FindChangeRecord(id, skipExcluded) : nullptr;
    if (!found)
        return false;
    record->name = found->filename;
    record->version = found->version;
    record->hash = found->hash;
    record->newest = (found->flags & RChangeRecord::kLatest) != 0;
    return true;
}

int RRepositoryDocumentLink::FindMostRecentID(int id)
{
    return gRepository ? gRepository->FindMostRecentID(id) : -1;
}

int RRepositoryDocumentLink::Install(int id)
{
    if (!gRepository)
        return -1;
    const int result = gRepository->Install(id, 1, 1, nullptr);
    if (gConfig)
        gConfig->Write();
    // The documents of a file that was not open, or not reloaded, learn their new id too.
    if (RRepositoryFrame* frame = gRepository->GetFrame())
        frame->UpdateAllRepositoryIDs();
    if (FormRepository && FormRepository->isVisible())
        FormRepository->Refresh();
    return result;
}

void RRepositoryDocumentLink::CheckForModifications(int id, TFormEdit* document)
{
    Dialog()->CheckForModifications(id, document);
}

void RRepositoryDocumentLink::Diff(int id, const QString& filename)
{
    if (Dialog()->ShowDiffDialog(-1, id, filename) == 0)
        FormRepository->PerformDiff();
}

void RRepositoryDocumentLink::RevertFile(int id, TFormEdit* document)
{
    Dialog()->RevertFile(id, document);
}

void RRepositoryDocumentLink::RequestDelete(int type, const QString& name)
{
    if (!FormRepositoryDelete)
        FormRepositoryDelete = new TFormRepositoryDelete(DialogParent(), kDialogFlags);
    FormRepositoryDelete->Setup(type, name);
    if (FormRepositoryDelete->exec() == QDialog::Accepted && gRepository)
        gRepository->RequestDelete(type, FormRepositoryDelete->GetFields());
}

void RRepositoryDocumentLink::Submit(int type, TFormEdit* document)
{
    TFormRepositorySubmit* dialog = TFormRepositorySubmit::Instance();
    dialog->Setup(type, document);
    if (dialog->exec() != QDialog::Accepted)
        return;
    if (gConfig && !gConfig->fRepositoryTermsUpload) {
        if (!TFormRepositoryTerms::AskToAcceptTerms(1, DialogParent()))
            return;
        gConfig->fRepositoryTermsUpload = 1;
        gConfig->Write();
    }
    if (gRepository)
        gRepository->UploadFile(type, dialog->GetHeaderValues(), document);
}

void RRepositoryDocumentLink::ShowRepositoryDialog(int type, int id)
{
    RRepositoryDialogHost* host = TFormRepository::GetHost();
    if (!host)
        return;
    const RChangeRecord* record = id > 0 && gRepository ? gRepository->FindChangeRecord(id, 0) : nullptr;
    host->ShowRepositoryDialog(record ? int(record->type) : type, record);
}

bool RRepositoryDocumentLink::CanViewInstalled()
{
    return TFormRepository::GetInstalledRecordViewer() != nullptr;
}

void RRepositoryDocumentLink::ViewInstalled(int type, const QString& filename)
{
    if (RInstalledRecordViewer* viewer = TFormRepository::GetInstalledRecordViewer())
        viewer->ShowInstalledRecord(type, filename);
}
