#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 25, Menus: the working user menus, written back and rebuilt in the window on OK.
class ROptionsMenusPage : public ROptionsPage
{
public:
    explicit ROptionsMenusPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    // Changed built-in menus get their own entries back; menus of the user's stay.
    void Reset() override;

private:
    TFormOptions& fDialog;
};
