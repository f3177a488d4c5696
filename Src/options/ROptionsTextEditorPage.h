#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;
struct ROptionsCopies;

// The Text Editor page: cursor keys, line numbers, insert formats, line highlighting, line length and the whitespace
// display with its ten symbols.
class ROptionsTextEditorPage : public ROptionsPage
{
public:
    ROptionsTextEditorPage(Ui_FormOptions& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
    ROptionsCopies& fCopies;
};
