#include "RRepositoryCommands.h"

#include "FormRepository.h"
#include "FormStartup.h"
#include "RAppGlobals.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RRepository.h"
#include "RRepositoryCommandsHost.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

RRepositoryCommands::~RRepositoryCommands()
{
    QObject::disconnect(fClosed);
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
    fHost.ReturnFocus();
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
