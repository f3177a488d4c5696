#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 16, Compiling: compiler warnings and their mask, output panels, debugging and include folders.
class ROptionsCompilingPage : public ROptionsPage
{
public:
    explicit ROptionsCompilingPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
