#pragma once

#include "ROptionsFormPage.h"

// The Permissions page: the three denials for every template and the per-template Allow/Deny/Ask table, edited on
// the working copy of the permission records.
class ROptionsPermissionsPage : public ROptionsFormPage
{
public:
    using ROptionsFormPage::ROptionsFormPage;

    void Load(const RConfig& config) override;
    // Every record needs a template file.
    void AddChecks(std::vector<ROptionsCheck>& checks) override;
    void Store(RConfig& config) override;
    void Reset() override;

    // The table's columns after the file's: read, write, execute.
    static constexpr int kColumns = 3;
    // The table from the working records: the file and a word per column.
    static void FillTable(Ui_FormOptions& form, const ROptionsCopies& copies);
    // Selects the row (an index outside a non-empty table selects row 0).
    static void SelectRow(Ui_FormOptions& form, int index);
    // The first selected row, -1 for none.
    static int SelectedRow(const Ui_FormOptions& form);
    // The table's rows back into the working records: the words become bits, anything but Allow or Deny is ask.
    static void RetrieveTable(const Ui_FormOptions& form, ROptionsCopies& copies);
};
