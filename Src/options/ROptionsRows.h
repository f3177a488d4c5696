#pragma once

#include "RConfig.h"
#include "ROptionsPage.h"
#include "ui_FormOptions.h"

#include <span>

// Rows of a page that show one setting each, as tables the page walks: a check box checked while the setting is
// non-zero, a combo box whose index is the setting. Each row carries the value its page's reset gives.
struct ROptionsCheckRow
{
    QCheckBox* Ui_FormOptions::*box;
    int RConfig::*setting;
    int reset;
};

// A line edit holding the decimal text of its setting, with the check OK runs on it (order, range and message).
struct ROptionsNumberRow
{
    QLineEdit* Ui_FormOptions::*edit;
    int RConfig::*setting;
    int reset;
    int order;
    int page;
    Rint64 low;
    Rint64 high;
    const char* message;
};

// A line edit showing its string setting unchanged.
struct ROptionsTextRow
{
    QLineEdit* Ui_FormOptions::*edit;
    QString RConfig::*setting;
    const char* reset;
};

struct ROptionsIndexRow
{
    QComboBox* Ui_FormOptions::*combo;
    int RConfig::*setting;
    int reset;
};

inline void R_LoadRows(Ui_FormOptions& form, const RConfig& config, std::span<const ROptionsCheckRow> checks,
                       std::span<const ROptionsIndexRow> indexes)
{
    for (const ROptionsCheckRow& row : checks)
        (form.*row.box)->setChecked(config.*row.setting != 0);
    for (const ROptionsIndexRow& row : indexes)
        (form.*row.combo)->setCurrentIndex(config.*row.setting);
}

inline void R_StoreRows(Ui_FormOptions& form, RConfig& config, std::span<const ROptionsCheckRow> checks,
                        std::span<const ROptionsIndexRow> indexes)
{
    for (const ROptionsCheckRow& row : checks)
        config.*row.setting = (form.*row.box)->isChecked() ? 1 : 0;
    for (const ROptionsIndexRow& row : indexes)
        config.*row.setting = (form.*row.combo)->currentIndex();
}

inline void R_ResetRows(Ui_FormOptions& form, std::span<const ROptionsCheckRow> checks,
                        std::span<const ROptionsIndexRow> indexes)
{
    for (const ROptionsCheckRow& row : checks)
        (form.*row.box)->setChecked(row.reset != 0);
    for (const ROptionsIndexRow& row : indexes)
        (form.*row.combo)->setCurrentIndex(row.reset);
}

inline void R_LoadRows(Ui_FormOptions& form, const RConfig& config, std::span<const ROptionsNumberRow> numbers,
                       std::span<const ROptionsTextRow> texts)
{
    for (const ROptionsNumberRow& row : numbers)
        (form.*row.edit)->setText(QString::number(config.*row.setting));
    for (const ROptionsTextRow& row : texts)
        (form.*row.edit)->setText(config.*row.setting);
}

inline void R_StoreRows(Ui_FormOptions& form, RConfig& config, std::span<const ROptionsNumberRow> numbers,
                        std::span<const ROptionsTextRow> texts)
{
    for (const ROptionsNumberRow& row : numbers)
        config.*row.setting = int(R_ReadNumberField(form.*row.edit));
    for (const ROptionsTextRow& row : texts)
        config.*row.setting = (form.*row.edit)->text();
}

inline void R_ResetRows(Ui_FormOptions& form, std::span<const ROptionsNumberRow> numbers,
                        std::span<const ROptionsTextRow> texts)
{
    for (const ROptionsNumberRow& row : numbers)
        (form.*row.edit)->setText(QString::number(row.reset));
    for (const ROptionsTextRow& row : texts)
        (form.*row.edit)->setText(QString::fromLatin1(row.reset));
}

inline void R_AddNumberChecks(Ui_FormOptions& form, std::vector<ROptionsCheck>& checks,
                              std::span<const ROptionsNumberRow> numbers)
{
    for (const ROptionsNumberRow& row : numbers)
        checks.push_back(
            R_NumberCheck(row.order, row.page, form.*row.edit, row.low, row.high, QString::fromLatin1(row.message)));
}
