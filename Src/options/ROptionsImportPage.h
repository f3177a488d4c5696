#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;

// The Import/Export page: the import byte, hex record addresses, drag-and-drop import and hex text export.
class ROptionsImportPage : public ROptionsPage
{
public:
    explicit ROptionsImportPage(Ui_FormOptions& form) : fForm(form) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
};
