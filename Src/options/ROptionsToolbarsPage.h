#pragma once

#include "ROptionsPage.h"

class Ui_FormOptionsToolbars;
struct ROptionsCopies;

// The Toolbars page: the working toolbar layouts, written back and applied to the window on OK.
class ROptionsToolbarsPage : public ROptionsPage
{
public:
    ROptionsToolbarsPage(Ui_FormOptionsToolbars& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    // User toolbars are marked deleted, changed built-in ones get their own entries back.
    void Reset() override;

private:
    Ui_FormOptionsToolbars& fForm;
    ROptionsCopies& fCopies;
};
