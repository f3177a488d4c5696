#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 10, Directories: the program's own folders, shown and stored with their path variables.
class ROptionsDirectoriesPage : public ROptionsPage
{
public:
    explicit ROptionsDirectoriesPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
