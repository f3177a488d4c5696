#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 26, Cache: the memory limits of the file cache and the tree-sitter cache, and the limits of kept changes and
// auto-recovery files.
class ROptionsCachePage : public ROptionsPage
{
public:
    explicit ROptionsCachePage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
