#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 4, Opening Files/Tabs: the opening rules, what is remembered per file and where tabs go.
class ROptionsOpeningPage : public ROptionsPage
{
public:
    explicit ROptionsOpeningPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
