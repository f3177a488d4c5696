#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 22, Workspace: the sections, appearance and sort orders of the workspace panel.
class ROptionsWorkspacePage : public ROptionsPage
{
public:
    explicit ROptionsWorkspacePage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
