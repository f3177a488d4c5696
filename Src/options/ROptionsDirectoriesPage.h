#pragma once

#include "ROptionsFormPage.h"

// The Directories page: the program's own folders, shown and stored with their path variables.
class ROptionsDirectoriesPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
