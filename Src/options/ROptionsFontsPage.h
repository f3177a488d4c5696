#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 7, Fonts: the nine fonts and the line spacings of the two editors, kept in the dialog until OK.
class ROptionsFontsPage : public ROptionsPage
{
public:
    explicit ROptionsFontsPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
