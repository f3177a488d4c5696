#pragma once

#include "RConfig.h"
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
