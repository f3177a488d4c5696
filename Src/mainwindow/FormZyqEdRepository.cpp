#include "FormRepository.h"
#include "FormStartup.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RRepository.h"
#include "RUtilFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

void TFormZyqEd::ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome)
{
    if (!FormRepository) {
        QWidget* parent = FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(this);
        FormRepository = new TFormRepository(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                         Qt::WindowCloseButtonHint);
    }
    // Once per opening, so that one close reaches the slot once.
    disconnect(FormRepository, &TFormRepository::closed, this, &TFormZyqEd::On_FormRepository_closed);
    connect(FormRepository, &TFormRepository::closed, this, &TFormZyqEd::On_FormRepository_closed);
    SaveFocus();
    FormRepository->Setup(page, record, 1);
    FormRepository->SetReturnToWelcome(fromWelcome);
    FormRepository->show();
    FormRepository->raise();
    FormRepository->activateWindow();
}

void TFormZyqEd::On_FormRepository_closed()
{
    if (FormRepository)
        disconnect(FormRepository, &TFormRepository::closed, this, &TFormZyqEd::On_FormRepository_closed);
    if (FormRepository && FormRepository->GetReturnToWelcome()) {
        FormRepository->SetReturnToWelcome(0);
        QTimer::singleShot(5, this, &TFormZyqEd::On_ActionViewWelcomePageLast_triggered);
        return;
    }
    RestoreFocus(0);
}

void TFormZyqEd::on_ActionTemplateRepository_triggered()
{
    ShowRepositoryDialog(0, nullptr, 0);
}

void TFormZyqEd::on_ActionScriptRepository_triggered()
{
    ShowRepositoryDialog(1, nullptr, 0);
}

void TFormZyqEd::ShowRepositoryFile(const QString& filename)
{
    if (!gRepository || filename.isEmpty())
        return;
    // Versions fetched for viewing lie in the temporary folder: read-only, never run.
    const QString temp = QDir::cleanPath(gRepository->GetRepositoryTempDir(0));
    const bool readOnly = QFileInfo(filename).absolutePath() == QFileInfo(temp).absoluteFilePath();
    OpenFile(true, filename, nullptr, readOnly, 0, !readOnly, !readOnly);
}

int TFormZyqEd::CheckForRepositoryUpdate(int force)
{
    if (gNoInterface || !gRepository || !gConfig)
        return -1;
    const QDateTime now = UpdateNow();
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

int TFormZyqEd::CheckForRepositoryNewRecords()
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
