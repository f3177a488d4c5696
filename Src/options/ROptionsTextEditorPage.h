#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// Page 2, Text Editor: cursor keys, line numbers, insert formats, line highlighting, line length and the whitespace
// display with its ten symbols.
class ROptionsTextEditorPage : public ROptionsPage
{
public:
    explicit ROptionsTextEditorPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    TFormOptions& fDialog;
};
