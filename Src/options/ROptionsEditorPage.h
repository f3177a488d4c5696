#pragma once

#include "ROptionsFormPage.h"

// The Editor page: scrolling, closing files, the caret, and the Edit As and File > New types of created files.
class ROptionsEditorPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
