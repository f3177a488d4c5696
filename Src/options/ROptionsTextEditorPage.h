#pragma once

#include "ROptionsFormPage.h"

// The Text Editor page: cursor keys, line numbers, insert formats, line highlighting, line length and the whitespace
// display with its ten symbols.
class ROptionsTextEditorPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
