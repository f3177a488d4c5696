#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;

// The Hex Editor page: hex digits, inserting and deleting blocks, highlighting, addresses, the separator, template
// variables and resizing of the character area.
class ROptionsHexEditorPage : public ROptionsPage
{
public:
    explicit ROptionsHexEditorPage(Ui_FormOptions& form) : fForm(form) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
};
