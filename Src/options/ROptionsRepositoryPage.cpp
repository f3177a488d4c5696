#include "ROptionsRepositoryPage.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "ROptionsRows.h"

namespace {

const ROptionsRow kRows[] = {
    R_CheckRow(&Ui_FormOptions::CheckRepositoryAskToInstall, &RConfig::fRepositoryAskInstall, 1),
    R_CheckRow(&Ui_FormOptions::CheckRepositoryTermsUse, &RConfig::fRepositoryTermsUse, 0),
    R_CheckRow(&Ui_FormOptions::CheckRepositoryTermsUpload, &RConfig::fRepositoryTermsUpload, 0),
    R_CheckRow(&Ui_FormOptions::CheckRepositoryUpdates, &RConfig::fCheckRepository, 1),
    R_NumberRow(&Ui_FormOptions::EditRepositoryDays, &RConfig::fRepositoryDays, 3, 5, 1, 365,
                "Number of days between updates must be an integer between 1 and 365."),
};

} // namespace

void ROptionsRepositoryPage::Load(const RConfig& config)
{
    fDialog.fRepositoryRequest = 0;
    fDialog.fRepositoryRecord = -1;
    R_LoadRows(fDialog, config, kRows);
    fDialog.on_CheckRepositoryUpdates_clicked();
}

void ROptionsRepositoryPage::AddChecks(std::vector<ROptionsCheck>& checks)
{
    R_AddRowChecks(fDialog, TFormOptions::kPageRepository, checks, kRows);
}

void ROptionsRepositoryPage::Store(RConfig& config)
{
    R_StoreRows(fDialog, config, kRows);
}

void ROptionsRepositoryPage::Reset()
{
    R_ResetRows(fDialog, kRows);
    fDialog.on_CheckRepositoryUpdates_clicked();
}
