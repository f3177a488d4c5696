#pragma once

#include "ROptionsFormPage.h"

// The Opening Files/Tabs page: the opening rules, what is remembered per file and where tabs go.
class ROptionsOpeningPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    void Reset() override;

private:
    // Asks at the restart question when the floating tab group style moves to or from the sub window.
    void CheckTabGroupStyleChanged();
};
