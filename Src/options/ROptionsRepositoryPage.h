#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;
struct ROptionsCopies;

// The Repository page: the periodic update check, the install offer and the two terms accepted.
class ROptionsRepositoryPage : public ROptionsPage
{
public:
    ROptionsRepositoryPage(Ui_FormOptions& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The days between updates follow their check box.
    static void UpdateDaysEnabled(Ui_FormOptions& form);

private:
    Ui_FormOptions& fForm;
    ROptionsCopies& fCopies;
};
