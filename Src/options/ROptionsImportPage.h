#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 21, Import/Export: the import byte, hex record addresses, drag-and-drop import and hex text export.
class ROptionsImportPage : public ROptionsPage
{
public:
    explicit ROptionsImportPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
