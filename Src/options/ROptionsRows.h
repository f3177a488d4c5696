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

// One setting of a page shown by one widget of the form, as a row of the table its page walks. The widget's type
// gives the row's kind: a check box checked while its int setting is non-zero, a combo box whose index is the
// setting, a line edit holding the decimal text of an int setting (with the range check OK runs on it), a line edit
// showing a string setting unchanged. Each row carries what the page's reset shows.
struct ROptionsRow
{
    enum Kind : int
    {
        kCheck,
        kIndex,
        kNumber,
        kText,
    };

    constexpr ROptionsRow(QCheckBox* Ui_FormOptions::*box, int RConfig::*setting, int reset)
        : kind(kCheck), box(box), number(setting), reset(reset)
    {
    }
    constexpr ROptionsRow(QComboBox* Ui_FormOptions::*combo, int RConfig::*setting, int reset)
        : kind(kIndex), combo(combo), number(setting), reset(reset)
    {
    }
    // order is the check's place among the dialog's checks; message is what a value outside low to high shows.
    constexpr ROptionsRow(QLineEdit* Ui_FormOptions::*edit, int RConfig::*setting, int reset, int order, Rint64 low,
                          Rint64 high, const char* message)
        : kind(kNumber), edit(edit), number(setting), reset(reset), order(order), low(low), high(high), message(message)
    {
    }
    constexpr ROptionsRow(QLineEdit* Ui_FormOptions::*edit, QString RConfig::*setting, const char* reset)
        : kind(kText), edit(edit), text(setting), resetText(reset)
    {
    }

    Kind kind;
    QCheckBox* Ui_FormOptions::*box = nullptr;
    QComboBox* Ui_FormOptions::*combo = nullptr;
    QLineEdit* Ui_FormOptions::*edit = nullptr;
    int RConfig::*number = nullptr;
    QString RConfig::*text = nullptr;
    int reset = 0;
    const char* resetText = nullptr;
    int order = 0;
    Rint64 low = 0;
    Rint64 high = 0;
    const char* message = nullptr;
};

// The rows in table order: what Setup shows, what OK writes back, what the page's reset shows.
void R_LoadRows(Ui_FormOptions& form, const RConfig& config, std::span<const ROptionsRow> rows);
void R_StoreRows(const Ui_FormOptions& form, RConfig& config, std::span<const ROptionsRow> rows);
void R_ResetRows(Ui_FormOptions& form, std::span<const ROptionsRow> rows);
// A combo with count items, whose texts the caller sets.
void R_SetComboNumItems(QComboBox* combo, int count);

// The checks of the number rows, shown on the page when they fail.
void R_AddRowChecks(const Ui_FormOptions& form, int page, std::vector<ROptionsCheck>& checks,
                    std::span<const ROptionsRow> rows);
