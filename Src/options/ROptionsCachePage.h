#pragma once

#include "ROptionsFormPage.h"

// The Cache page: the memory limits of the file cache and the tree-sitter cache, and the limits of kept changes and
// auto-recovery files.
class ROptionsCachePage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
