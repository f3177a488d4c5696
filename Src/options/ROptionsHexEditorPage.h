#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 3, Hex Editor: hex digits, inserting and deleting blocks, highlighting, addresses, the separator, template
// variables and resizing of the character area.
class ROptionsHexEditorPage : public ROptionsPage
{
public:
    explicit ROptionsHexEditorPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
