#include "ROptionsRepositoryPage.h"

#include "FormOptions.h"
#include "ROptionsRows.h"

namespace {

const ROptionsCheckRow kChecks[] = {
    {&Ui_FormOptions::CheckRepositoryAskToInstall, &RConfig::fRepositoryAskInstall, 1},
    {&Ui_FormOptions::CheckRepositoryTermsUse, &RConfig::fRepositoryTermsUse, 0},
    {&Ui_FormOptions::CheckRepositoryTermsUpload, &RConfig::fRepositoryTermsUpload, 0},
    {&Ui_FormOptions::CheckRepositoryUpdates, &RConfig::fCheckRepository, 1},
};

const ROptionsNumberRow kNumbers[] = {
    {&Ui_FormOptions::EditRepositoryDays, &RConfig::fRepositoryDays, 3, 5, TFormOptions::kPageRepository, 1, 365,
     "Number of days between updates must be an integer between 1 and 365."},
};

} // namespace

void ROptionsRepositoryPage::Load(const RConfig& config)
{
    fDialog.fRepositoryRequest = 0;
    fDialog.fRepositoryRecord = -1;
    R_LoadRows(fDialog, config, kChecks, {});
    R_LoadRows(fDialog, config, kNumbers, {});
    fDialog.on_CheckRepositoryUpdates_clicked();
}

void ROptionsRepositoryPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    R_AddNumberChecks(fDialog, checks, kNumbers);
}

void ROptionsRepositoryPage::Store(RConfig& config)
{
    R_StoreRows(fDialog, config, kChecks, {});
    R_StoreRows(fDialog, config, kNumbers, {});
}

void ROptionsRepositoryPage::Reset()
{
    R_ResetRows(fDialog, kChecks, {});
    R_ResetRows(fDialog, kNumbers, {});
    fDialog.on_CheckRepositoryUpdates_clicked();
}
