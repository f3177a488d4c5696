#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// The Keyboard (shortcuts) page: the working shortcut records, their checks on OK and their write-back to the commands.
class ROptionsKeyboardPage : public ROptionsPage
{
public:
    explicit ROptionsKeyboardPage(TFormOptions& dialog) : fDialog(dialog) {}

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    // Empties the tree before its records change, so that no item outlives its record.
    void ClearTree();

    TFormOptions& fDialog;
};
