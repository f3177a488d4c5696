#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 1, Editor: scrolling, closing files, the caret, and the Edit As and File > New types of created files.
class ROptionsEditorPage : public ROptionsPage
{
public:
    explicit ROptionsEditorPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
