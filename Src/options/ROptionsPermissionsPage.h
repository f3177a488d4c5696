#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 20, Permissions: the three denials for every template and the per-template Allow/Deny/Ask table, edited on
// the dialog's working copy of the permission records.
class ROptionsPermissionsPage : public ROptionsPage
{
public:
    explicit ROptionsPermissionsPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    // Every record needs a template file.
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
