#pragma once

#include "ROptionsPage.h"

class TFormOptions;

// A page that edits one list of named entries (external programs, highlight rules, Edit As, character sets): Setup
// copies the
// configuration's list into the dialog's working list, OK checks the names (and the sizes of an Edit As) and puts
// copies of the working list back, Reset gives the built-in list. The entries themselves are edited by the dialog's
// list machinery.
class ROptionsListPage : public ROptionsPage
{
public:
    ROptionsListPage(TFormOptions& dialog, int kind) : fDialog(dialog), fKind(kind) {}

    void Load(const RConfig& config) override;
    // Every entry needs a name, and no two entries may share one (compared as stored).
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

private:
    // Clears the kind's selected entry, then fills the list widget and selects the first entry.
    void Refill();
    // The switch back on and the built-in definitions.
    void ResetSyntaxes();

    TFormOptions& fDialog;
    int fKind;
};
