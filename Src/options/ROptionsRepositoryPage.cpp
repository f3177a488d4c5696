#include "ROptionsRepositoryPage.h"

#include "RConfig.h"
#include "ROptionsCopies.h"
#include "ROptionsPageIndex.h"
#include "ROptionsRows.h"
#include "ui_FormOptions.h"

namespace {

const ROptionsRow kRows[] = {
    {&Ui_FormOptions::CheckRepositoryAskToInstall, &RConfig::fRepositoryAskInstall, 1},
    {&Ui_FormOptions::CheckRepositoryTermsUse, &RConfig::fRepositoryTermsUse, 0},
    {&Ui_FormOptions::CheckRepositoryTermsUpload, &RConfig::fRepositoryTermsUpload, 0},
    {&Ui_FormOptions::CheckRepositoryUpdates, &RConfig::fCheckRepository, 1},
    {&Ui_FormOptions::EditRepositoryDays, &RConfig::fRepositoryDays, 3, 5, 1, 365,
     "Number of days between updates must be an integer between 1 and 365."},
};

} // namespace

void ROptionsRepositoryPage::UpdateDaysEnabled(Ui_FormOptions& form)
{
    form.EditRepositoryDays->setEnabled(form.CheckRepositoryUpdates->isChecked());
}

void ROptionsRepositoryPage::Load(const RConfig& config)
{
    fCopies.fRepositoryRequest = 0;
    fCopies.fRepositoryRecord = -1;
    R_LoadRows(fForm, config, kRows);
    UpdateDaysEnabled(fForm);
}

void ROptionsRepositoryPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    R_AddRowChecks(fForm, ROptionsPageIndex::kPageRepository, checks, kRows);
}

void ROptionsRepositoryPage::Store(RConfig& config)
{
    R_StoreRows(fForm, config, kRows);
}

void ROptionsRepositoryPage::Reset()
{
    R_ResetRows(fForm, kRows);
    UpdateDaysEnabled(fForm);
}
