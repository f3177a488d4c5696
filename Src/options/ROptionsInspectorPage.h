#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 23, Inspector/Tables: the built-in inspector or a custom template, and how hex numbers, dates and times
// are written.
class ROptionsInspectorPage : public ROptionsPage
{
public:
    explicit ROptionsInspectorPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
