#include "ROptionsInspectorPage.h"

#include "RConfig.h"
#include "RMessages.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "RRepository.h"
#include "RUtilFile.h"
#include "ui_FormOptions.h"

namespace {

const char* const kDefaultInspectorTemplate = "($TEMPLATE_REPOS_DIR)/Inspector.bt";
const char* const kInspectorFile = "Inspector.bt";

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::EditInspectorCustom, &RConfig::fInspectorTemplate, kDefaultInspectorTemplate},
    {&Ui_FormOptions::ComboHexDisplayFormat, &RConfig::hexDisplayFormat, 0},
};

// Offers to put back a modified installed Inspector.bt; silent without a repository copy to compare with.
void ResetInspectorTemplate()
{
    if (!gRepository)
        return;
    RChangeRecord* record = gRepository->FindChangeRecord(0, QLatin1String(kInspectorFile), QString(), 0, 0, 0);
    if (!record)
        return;
    QString original;
    if (gRepository->CheckFileDownloaded(record, original, 1, 0) < 0)
        return;
    const QString installed = gConfig->GetTemplateReposDir(1) + QLatin1String(kInspectorFile);
    if (R_FileExists(original) && !R_CompareFiles(installed, original)) {
        const int role = R_MessageBox(QMessageBox::Warning,
                                      QStringLiteral("The template file '") + installed +
                                          QStringLiteral("' has been modified. Would you like to reset this file "
                                                         "to its original state?"),
                                      QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                      QMessageBox::RejectRole);
        if (role == QMessageBox::AcceptRole)
            R_CopyFile(original, installed, 0);
    }
    R_DeleteFile(original);
}

} // namespace

void ROptionsInspectorPage::CheckInspectorEnabledStates(Ui_FormOptions& form)
{
    const bool custom = form.RadioInspectorCustom->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{form.EditInspectorCustom, form.ButtonInspectorCustomBrowse,
                                                           form.ButtonInspectorCustomEdit})
        widget->setEnabled(custom);
}

void ROptionsInspectorPage::Load(const RConfig& config)
{
    fForm.RadioInspectorAuto->setChecked(config.fCustomInspector == 0);
    fForm.RadioInspectorCustom->setChecked(config.fCustomInspector != 0);
    R_LoadRows(fForm, config, kRows);
    CheckInspectorEnabledStates(fForm);
    fCopies.fFileToOpen.clear();
    fForm.ComboDateFormat->setCurrentText(config.GetDefaultDateFormat());
    fForm.ComboTimeFormat->setCurrentText(config.GetDefaultTimeFormat());
}

void ROptionsInspectorPage::AddChecks(std::vector<ROptionsCheck>&) {}

void ROptionsInspectorPage::Store(RConfig& config)
{
    config.fCustomInspector = fForm.RadioInspectorCustom->isChecked() ? 1 : 0;
    R_StoreRows(fForm, config, kRows);
    config.SetDefaultDateFormat(fForm.ComboDateFormat->currentText());
    config.SetDefaultTimeFormat(fForm.ComboTimeFormat->currentText());
}

void ROptionsInspectorPage::Reset()
{
    fForm.RadioInspectorAuto->setChecked(true);
    fForm.RadioInspectorCustom->setChecked(false);
    R_ResetRows(fForm, kRows);
    CheckInspectorEnabledStates(fForm);
    ResetInspectorTemplate();
    fForm.ComboDateFormat->setCurrentText(QStringLiteral("MM/dd/yyyy"));
    fForm.ComboTimeFormat->setCurrentText(QStringLiteral("hh:mm:ss"));
}
