#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;

// The Cache page: the memory limits of the file cache and the tree-sitter cache, and the limits of kept changes and
// auto-recovery files.
class ROptionsCachePage : public ROptionsPage
{
public:
    explicit ROptionsCachePage(Ui_FormOptions& form) : fForm(form) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
};
