#pragma once

#include "ROptionsFormPage.h"

// The Compiling page: compiler warnings and their mask, output panels, debugging and include folders.
class ROptionsCompilingPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
