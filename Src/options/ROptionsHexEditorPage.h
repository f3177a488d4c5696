#pragma once

#include "ROptionsFormPage.h"

// The Hex Editor page: hex digits, inserting and deleting blocks, highlighting, addresses, the separator, template
// variables and resizing of the character area.
class ROptionsHexEditorPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
