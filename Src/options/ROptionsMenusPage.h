#pragma once

#include "ROptionsPage.h"

class Ui_FormOptionsMenus;
struct ROptionsCopies;

// The Menus page: the working user menus, written back and rebuilt in the window on OK.
class ROptionsMenusPage : public ROptionsPage
{
public:
    ROptionsMenusPage(Ui_FormOptionsMenus& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    // Changed built-in menus get their own entries back; menus of the user's stay.
    void Reset() override;

private:
    Ui_FormOptionsMenus& fForm;
    ROptionsCopies& fCopies;
};
