#include "FormEdit.h"
#include "FormFileBarList.h"
#include "FormFindBar.h"
#include "FormHotkeyList.h"
#include "FormOptions.h"
#include "FormRepository.h"
#include "FormStartup.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RConfig.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RMainOptionsHost.h"
#include "RMessages.h"
#include "RRepository.h"

void TFormZyqEd::RegisterOptionsDialog()
{
    TFormOptions::RegisterOptions(*gConfig);
    fOptionsHost = std::make_unique<RMainOptionsHost>(this);
    TFormOptions::SetHost(fOptionsHost.get());
    TFormOptions::SetThemeHost(fOptionsHost.get());
    TFormRepository::SetInstalledRecordViewer(fOptionsHost.get());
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
        OpenFile(true, fileToOpen);

    const int restart = FormOptions->fRestartRequest;
    if (FormOptions->fRepositoryRequest) {
        const int id = FormOptions->fRepositoryRecord;
        const RChangeRecord* record = id > 0 && gRepository ? gRepository->FindChangeRecord(id, 0) : nullptr;
        if (id > 0)
            ShowRepositoryDialog(-1, record, 0);
        else
            ShowRepositoryDialog(-2, nullptr, 0);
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
    if (PrepareToExit()) {
        gRestart = restart;
        TerminateApplication();
    }
}

void TFormZyqEd::on_ActionToolsOptions_triggered()
{
    ShowOptions(-1);
}

void TFormZyqEd::on_ActionViewHighlightEdit_triggered()
{
    ShowOptions(TFormOptions::kPageHighlights);
}

void TFormZyqEd::on_ActionViewInterfacesEdit_triggered()
{
    if (FormFileBarList)
        FormFileBarList->hide();
    const RInterface* profile = gEdit ? gEdit->GetInterface() : nullptr;
    ShowOptions(TFormOptions::kPageInterfaces, profile ? profile->fName : QString());
}

void TFormZyqEd::on_ActionTemplateEditList_triggered()
{
    if (FormFileBarList)
        FormFileBarList->hide();
    ShowOptions(TFormOptions::kPageTemplates);
}

void TFormZyqEd::on_ActionViewSyntaxList_triggered()
{
    ShowOptions(TFormOptions::kPageSyntax);
}

void TFormZyqEd::on_ActionViewSyntaxTemplatesList_triggered()
{
    on_ActionTemplateEditList_triggered();
}

void TFormZyqEd::on_ActionScriptEditList_triggered()
{
    if (FormFileBarList)
        FormFileBarList->hide();
    ShowOptions(TFormOptions::kPageScripts);
}

void TFormZyqEd::ShowInstalledRecord(int script, const QString& fileName)
{
    ShowOptions(script ? TFormOptions::kPageScripts : TFormOptions::kPageTemplates, fileName);
}

void TFormZyqEd::on_ActionViewThemeCustomize_triggered()
{
    ShowOptions(TFormOptions::kPageColors);
}

void TFormZyqEd::on_ActionViewCharSetCustomize_triggered()
{
    ShowOptions(TFormOptions::kPageCharacterSets);
}

void TFormZyqEd::on_ActionCustomizeToolBar_triggered()
{
    ShowOptions(TFormOptions::kPageToolbars);
}

void TFormZyqEd::on_ActionCustomizeEditorMenu_triggered()
{
    ShowOptions(TFormOptions::kPageMenus);
}

void TFormZyqEd::on_ActionHelpHotkeyList_triggered()
{
    TFormHotkeyList* list = TFormHotkeyList::Instance(FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : this);
    list->Setup(gConfig->fHotkeys, 1);
    if (list->exec() == TFormHotkeyList::kResultEdit)
        ShowOptions(TFormOptions::kPageKeyboard);
}

void TFormZyqEd::on_ActionViewHighlightAdd_triggered()
{
    const QString noValue = QStringLiteral("Could not create a highlighter. Please enter a value to find.");
    if (!FormFindBar) {
        R_ShowError(noValue);
        return;
    }
    int possible = 0;
    int flags = 0;
    const QString expression = FormFindBar->BuildRegExForHighlighter(&possible, &flags);
    if (!possible) {
        R_ShowError(QStringLiteral("Cannot generate a highlighter for variable names or values."));
        return;
    }
    if (expression.isEmpty()) {
        R_ShowError(noValue);
        FormFindBar->EditFindValue->setFocus(Qt::OtherFocusReason);
        return;
    }
    const RHighlight* newest = gConfig->FindNewestHighlight();
    const int newestID = newest ? newest->fID : -1;
    ShowOptions(TFormOptions::kPageHighlights, QString(), expression, flags);
    // The user kept the new rule: it is on in the current document.
    const RHighlight* now = gConfig->FindNewestHighlight();
    if (now && now->fID != newestID)
        ActivateHighlight(now->fName);
}
