#include "FormEdit.h"
#include "FormOptions.h"
#include "FormRepository.h"
#include "FormStartup.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RMainGlobals.h"
#include "RMainOptionsHost.h"
#include "RRepository.h"

void TFormZyqEd::RegisterOptionsDialog()
{
    TFormOptions::RegisterOptions(*gConfig);
    fHosts.fOptionsHost = std::make_unique<RMainOptionsHost>(this);
    TFormOptions::SetHost(fHosts.fOptionsHost.get());
    TFormOptions::SetThemeHost(fHosts.fOptionsHost.get());
    TFormRepository::SetInstalledRecordViewer(fHosts.fOptionsHost.get());
    fOptionsCommands = std::make_unique<ROptionsCommands>(*fHosts.fOptionsHost);
}

void TFormZyqEd::ShowOptions(int page, const QString& subgroup, const QString& highlighter, int highlighterFlags)
{
    if (!FormOptions) {
        QWidget* parent = FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : this;
        FormOptions =
            new TFormOptions(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    FormOptions->Setup();
    if (page != -1)
        FormOptions->ShowGroup(page);
    SaveFocus();
    if (!subgroup.isEmpty())
        FormOptions->SelectSubgroup(page, subgroup);
    if (!highlighter.isEmpty())
        FormOptions->AddHighlighter(highlighter, highlighterFlags);

    if (FormOptions->exec() == QDialog::Accepted)
        WriteConfig(1);
    else if (FormOptions->fThemeTouched)
        FormOptions->ResetTheme();
    ApplyOptions(0);
    if (FormStartup)
        FormStartup->Setup();

    const QString fileToOpen = FormOptions->fFileToOpen;
    if (!fileToOpen.isEmpty() && SelectFile(fileToOpen) == 0)
        MainDocumentOpen()->OpenFile(true, fileToOpen);

    const int restart = FormOptions->fRestartRequest;
    if (FormOptions->fRepositoryRequest) {
        const int id = FormOptions->fRepositoryRecord;
        const RChangeRecord* record = id > 0 && gRepository ? gRepository->FindChangeRecord(id, 0) : nullptr;
        if (id > 0)
            RepositoryCommands()->ShowDialog(-1, record, 0);
        else
            RepositoryCommands()->ShowDialog(-2, nullptr, 0);
        // The repository dialog keeps the focus.
        if (restart == TFormOptions::kRestartNone)
            return;
    } else if (FormRepository && FormRepository->isVisible()) {
        FormRepository->Refresh();
    }
    if (restart == TFormOptions::kRestartNone) {
        RestoreFocus(1);
        return;
    }
    if (fMainExit->PrepareToExit()) {
        gRestart = restart;
        fMainExit->TerminateApplication();
    }
}

void TFormZyqEd::on_ActionToolsOptions_triggered()
{
    ShowOptions(-1);
}
