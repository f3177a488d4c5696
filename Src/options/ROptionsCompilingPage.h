#pragma once

#include "ROptionsPage.h"

class Ui_FormOptions;
struct ROptionsCopies;

// The Compiling page: compiler warnings and their mask, output panels, debugging and include folders.
class ROptionsCompilingPage : public ROptionsPage
{
public:
    ROptionsCompilingPage(Ui_FormOptions& form, ROptionsCopies& copies) : fForm(form), fCopies(copies) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    Ui_FormOptions& fForm;
    ROptionsCopies& fCopies;
};
