#include "RRepositoryCommands.h"

#include "FormRepository.h"
#include "FormStartup.h"
#include "RAppGlobals.h"
#include "RChangeRecord.h"
#include "RCompareVersions.h"
#include "RConfig.h"
#include "RRepository.h"
#include "RRepositoryCommandsHost.h"
#include "RRepositoryDocumentLink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

RRepositoryCommands::RRepositoryCommands(RRepositoryCommandsHost& host) : fHost(host) {}

RRepositoryCommands::~RRepositoryCommands()
{
    QObject::disconnect(fClosed);
    DestroyRepository();
}

void RRepositoryCommands::ShowDialog(int page, const RChangeRecord* record, int fromWelcome)
{
    if (!FormRepository)
        FormRepository =
            new TFormRepository(fHost.DialogParent(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                          Qt::WindowCloseButtonHint);
    // Once per opening, so that one close reaches DialogClosed once.
    QObject::disconnect(fClosed);
    fClosed = QObject::connect(FormRepository, &TFormRepository::closed, FormRepository, [this] { DialogClosed(); });
    fHost.SaveFocus();
    FormRepository->Setup(page, record, 1);
    FormRepository->SetReturnToWelcome(fromWelcome);
    FormRepository->show();
    FormRepository->raise();
    FormRepository->activateWindow();
}

void RRepositoryCommands::DialogClosed()
{
    QObject::disconnect(fClosed);
    if (FormRepository && FormRepository->GetReturnToWelcome()) {
        FormRepository->SetReturnToWelcome(0);
        fHost.ShowWelcomePageLater();
        return;
    }
    fHost.ReturnFocus(0);
}

void RRepositoryCommands::ShowFile(const QString& filename)
{
    if (!gRepository || filename.isEmpty())
        return;
    // Versions fetched for viewing lie in the temporary folder: read-only, never run.
    const QString temp = QDir::cleanPath(gRepository->GetRepositoryTempDir(0));
    const bool readOnly = QFileInfo(filename).absolutePath() == QFileInfo(temp).absoluteFilePath();
    fHost.OpenFile(filename, readOnly);
}

int RRepositoryCommands::CheckForUpdate(int force)
{
    if (gNoInterface || !gRepository || !gConfig)
        return -1;
    const QDateTime now = fHost.Now();
    if (!force) {
        if (!gConfig->fCheckRepository || gConfig->fRepositoryDays < 1)
            return 1;
        if (!gConfig->fLastRepositoryCheck.isValid()) {
            gConfig->fLastRepositoryCheck = now;
            return 1;
        }
        if (gConfig->fLastRepositoryCheck.secsTo(now) < qint64(gConfig->fRepositoryDays) * 86400)
            return 1;
    }
    gConfig->fLastRepositoryCheck = now;
    gConfig->fLatestRecord = gRepository->GetLatestID();
    gConfig->Write();
    return gRepository->UpdateRepository(force);
}

int RRepositoryCommands::CheckForNewRecords()
{
    if (!gRepository || !gConfig || !gConfig->fRepositoryUpdated)
        return 0;
    gConfig->fRepositoryUpdated = 0;
    const int known = gConfig->fLatestRecord;
    const int newest = gRepository->GetLatestID();
    int count = 0;
    if (known < newest) {
        for (int i = gRepository->GetNumChangeRecords() - 1; i >= 0 && gRepository->GetChangeRecord(i)->id > known; --i)
            ++count;
        gConfig->fPreviousLatestRecord = known;
        gConfig->fLatestRecord = newest;
        if (FormStartup)
            FormStartup->UpdateRepositoryNews();
    }
    gConfig->Write();
    return count;
}

void RRepositoryCommands::CreateRepository(RRepositoryFrame& frame, RRepositoryDialogHost& dialogHost)
{
    if (fRepository)
        return;
    fRepository = std::make_unique<RRepository>();
    gRepository = fRepository.get();
    // The configuration installs its built-in templates and scripts through the repository.
    RConfig::fInstallBuiltinFile = [](int type, const QString& name, RList* list, QStringList* changes, int update) {
        return gRepository ? gRepository->InstallBuiltinFile(type, name, list, changes, update) : -1;
    };
    fRepository->SetFrame(&frame);
    SetOffer(fRepository.get());
    fDialogHost = &dialogHost;
    TFormRepository::SetHost(&dialogHost);
    fDocumentLink = std::make_unique<RRepositoryDocumentLink>();
    R_SetDocumentRepositoryLink(fDocumentLink.get());
    R_SetCompareVersions(fRepository.get());
}

void RRepositoryCommands::ReadRepository()
{
    if (gRepository)
        gRepository->Read();
}

void RRepositoryCommands::DestroyRepository()
{
    if (fDialogHost && TFormRepository::GetHost() == fDialogHost)
        TFormRepository::SetHost(nullptr);
    fDialogHost = nullptr;
    if (fDocumentLink && R_GetDocumentRepositoryLink() == fDocumentLink.get())
        R_SetDocumentRepositoryLink(nullptr);
    fDocumentLink.reset();
    if (!fRepository)
        return;
    if (R_GetCompareVersions() == fRepository.get())
        R_SetCompareVersions(nullptr);
    if (fOffer == fRepository.get())
        fOffer = nullptr;
    RConfig::fInstallBuiltinFile = nullptr;
    fRepository.reset();
}

int RRepositoryCommands::OfferTemplates(TFormEdit* window, const QString& fileName, const unsigned char* bytes,
                                        int count)
{
    // Without a window nobody can answer the offer, and a batch run would wait on it for ever.
    if (!fOffer || gNoInterface)
        return 0;
    const QList<RRepositoryOffer::Record> matches = fOffer->MatchFilename(0, fileName, bytes, count);
    if (matches.isEmpty())
        return 0;
    fHost.SaveFocus();
    RRepositoryOffer::Record selected;
    const int answer = fOffer->AskToInstall(0, fileName, matches, &selected);
    if (answer == 1) {
        if (!gConfig->fRepositoryTermsUse) {
            // A refusal leaves the focus where the terms dialog put it.
            if (!fOffer->AskToAcceptTerms(1))
                return 0;
            gConfig->fRepositoryTermsUse = 1;
        }
        if (fOffer->Install(selected) == 0) {
            fHost.TemplatesInstalled();
            fOffer->RefreshDialog();
            gConfig->Write();
            if (RTemplate* record = gConfig->MatchTemplate(fileName, bytes, count)) {
                fHost.LoadTemplate(window, record);
                return 1;
            }
        }
    } else if (answer == 11) {
        // Every record of the offer, not only the selected one, so that none of them is offered again.
        for (const RRepositoryOffer::Record& match : matches)
            fOffer->Ignore(match, 1);
    }
    fHost.ReturnFocus(1);
    return 0;
}
