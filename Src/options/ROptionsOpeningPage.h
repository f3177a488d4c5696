#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;
struct ROptionsCopies;

// The Opening Files/Tabs page: the opening rules, what is remembered per file and where tabs go.
class ROptionsOpeningPage : public ROptionsPage
{
public:
    ROptionsOpeningPage(Ui_FormOptions& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    void Reset() override;

private:
    // Asks at the restart question when the floating tab group style moves to or from the sub window.
    void CheckTabGroupStyleChanged();

    Ui_FormOptions& fForm;
    ROptionsCopies& fCopies;
};
