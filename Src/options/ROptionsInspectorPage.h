#pragma once

#include "ROptionsFormPage.h"

// The Inspector/Tables page: the built-in inspector or a custom template, and how hex numbers, dates and times
// are written.
class ROptionsInspectorPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The custom template's field and buttons follow the choice of a custom template.
    static void CheckInspectorEnabledStates(Ui_FormOptions& form);
};
