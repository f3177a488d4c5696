#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 9, Backups: auto-recovery of unsaved changes and the backup copy made on save.
class ROptionsBackupsPage : public ROptionsPage
{
public:
    explicit ROptionsBackupsPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
