#pragma once

#include "ROptionsFormPage.h"

// The Import/Export page: the import byte, hex record addresses, drag-and-drop import and hex text export.
class ROptionsImportPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;
};
