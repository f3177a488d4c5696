#pragma once

#include "ROptionsFormPage.h"

// The Repository page: the periodic update check, the install offer and the two terms accepted.
class ROptionsRepositoryPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The days between updates follow their check box.
    static void UpdateDaysEnabled(Ui_FormOptions& form);
};
