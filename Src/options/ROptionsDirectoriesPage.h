#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;

// The Directories page: the program's own folders, shown and stored with their path variables.
class ROptionsDirectoriesPage : public ROptionsPage
{
public:
    explicit ROptionsDirectoriesPage(Ui_FormOptions& form) : fForm(form) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
};
