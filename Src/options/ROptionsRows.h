#pragma once

#include "ROptionsPage.h"
#include "RTypes.h"

#include <QString>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class RConfig;
class Ui_FormOptions;

// One setting of a page shown by one widget of the form, as a row of the table its page walks. The four kinds:
// a check box checked while its int setting is non-zero, a combo box whose index is the setting, a line edit
// holding the decimal text of an int setting (with the range check OK runs on it), a line edit showing a string
// setting unchanged. Each row carries what the page's reset shows. Build rows with the functions below.
struct ROptionsRow
{
    enum Kind : int
    {
        kCheck,
        kIndex,
        kNumber,
        kText,
    };

    Kind kind = kCheck;
    QCheckBox* Ui_FormOptions::*box = nullptr;
    QComboBox* Ui_FormOptions::*combo = nullptr;
    QLineEdit* Ui_FormOptions::*edit = nullptr;
    int RConfig::*number = nullptr;
    QString RConfig::*text = nullptr;
    int reset = 0;
    const char* resetText = nullptr;
    // Number rows: the check's order among the dialog's checks, the range and the message when it fails.
    int order = 0;
    Rint64 low = 0;
    Rint64 high = 0;
    const char* message = nullptr;
};

constexpr ROptionsRow R_CheckRow(QCheckBox* Ui_FormOptions::*box, int RConfig::*setting, int reset)
{
    ROptionsRow row;
    row.kind = ROptionsRow::kCheck;
    row.box = box;
    row.number = setting;
    row.reset = reset;
    return row;
}

constexpr ROptionsRow R_IndexRow(QComboBox* Ui_FormOptions::*combo, int RConfig::*setting, int reset)
{
    ROptionsRow row;
    row.kind = ROptionsRow::kIndex;
    row.combo = combo;
    row.number = setting;
    row.reset = reset;
    return row;
}

constexpr ROptionsRow R_NumberRow(QLineEdit* Ui_FormOptions::*edit, int RConfig::*setting, int reset, int order,
                                  Rint64 low, Rint64 high, const char* message)
{
    ROptionsRow row;
    row.kind = ROptionsRow::kNumber;
    row.edit = edit;
    row.number = setting;
    row.reset = reset;
    row.order = order;
    row.low = low;
    row.high = high;
    row.message = message;
    return row;
}

constexpr ROptionsRow R_TextRow(QLineEdit* Ui_FormOptions::*edit, QString RConfig::*setting, const char* reset)
{
    ROptionsRow row;
    row.kind = ROptionsRow::kText;
    row.edit = edit;
    row.text = setting;
    row.resetText = reset;
    return row;
}

// The rows in table order: what Setup shows, what OK writes back, what the page's reset shows.
void R_LoadRows(Ui_FormOptions& form, const RConfig& config, std::span<const ROptionsRow> rows);
void R_StoreRows(const Ui_FormOptions& form, RConfig& config, std::span<const ROptionsRow> rows);
void R_ResetRows(Ui_FormOptions& form, std::span<const ROptionsRow> rows);
// A combo with count items, whose texts the caller sets.
void R_SetComboNumItems(QComboBox* combo, int count);

// The checks of the number rows, shown on the page when they fail.
void R_AddRowChecks(const Ui_FormOptions& form, int page, std::vector<ROptionsCheck>& checks,
                    std::span<const ROptionsRow> rows);
