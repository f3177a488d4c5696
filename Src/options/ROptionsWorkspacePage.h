#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;

// The Workspace page: the sections, appearance and sort orders of the workspace panel.
class ROptionsWorkspacePage : public ROptionsPage
{
public:
    explicit ROptionsWorkspacePage(Ui_FormOptions& form) : fForm(form) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
};
