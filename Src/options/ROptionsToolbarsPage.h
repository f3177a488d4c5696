#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 24, Toolbars: the working toolbar layouts, written back and applied to the window on OK.
class ROptionsToolbarsPage : public ROptionsPage
{
public:
    explicit ROptionsToolbarsPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    // User toolbars are marked deleted, changed built-in ones get their own entries back.
    void Reset() override;

private:
    TFormOptions& fDialog;
};
