#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;
struct ROptionsCopies;

// The Editor page: scrolling, closing files, the caret, and the Edit As and File > New types of created files.
class ROptionsEditorPage : public ROptionsPage
{
public:
    ROptionsEditorPage(Ui_FormOptions& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
    ROptionsCopies& fCopies;
};
