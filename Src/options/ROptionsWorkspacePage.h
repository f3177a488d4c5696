#pragma once

#include "ROptionsFormPage.h"

// The Workspace page: the sections, appearance and sort orders of the workspace panel.
class ROptionsWorkspacePage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
