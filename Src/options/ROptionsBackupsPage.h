#pragma once

#include "ROptionsFormPage.h"

// The Backups page: auto-recovery of unsaved changes and the backup copy made on save.
class ROptionsBackupsPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The recovery time follows its check box.
    static void UpdateRecoveryEnabled(Ui_FormOptions& form);
};
