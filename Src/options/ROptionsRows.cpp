#include "ROptionsRows.h"

#include "RConfig.h"
#include "ui_FormOptions.h"

void R_LoadRows(Ui_FormOptions& form, const RConfig& config, std::span<const ROptionsRow> rows)
{
    for (const ROptionsRow& row : rows) {
        switch (row.kind) {
        case ROptionsRow::kCheck:
            (form.*row.box)->setChecked(config.*row.number != 0);
            break;
        case ROptionsRow::kIndex:
            (form.*row.combo)->setCurrentIndex(config.*row.number);
            break;
        case ROptionsRow::kNumber:
            (form.*row.edit)->setText(QString::number(config.*row.number));
            break;
        case ROptionsRow::kText:
            (form.*row.edit)->setText(config.*row.text);
            break;
        }
    }
}

void R_StoreRows(const Ui_FormOptions& form, RConfig& config, std::span<const ROptionsRow> rows)
{
    for (const ROptionsRow& row : rows) {
        switch (row.kind) {
        case ROptionsRow::kCheck:
            config.*row.number = (form.*row.box)->isChecked() ? 1 : 0;
            break;
        case ROptionsRow::kIndex:
            config.*row.number = (form.*row.combo)->currentIndex();
            break;
        case ROptionsRow::kNumber:
            config.*row.number = int(R_ReadNumberField(form.*row.edit));
            break;
        case ROptionsRow::kText:
            config.*row.text = (form.*row.edit)->text();
            break;
        }
    }
}

void R_ResetRows(Ui_FormOptions& form, std::span<const ROptionsRow> rows)
{
    for (const ROptionsRow& row : rows) {
        switch (row.kind) {
        case ROptionsRow::kCheck:
            (form.*row.box)->setChecked(row.reset != 0);
            break;
        case ROptionsRow::kIndex:
            (form.*row.combo)->setCurrentIndex(row.reset);
            break;
        case ROptionsRow::kNumber:
            (form.*row.edit)->setText(QString::number(row.reset));
            break;
        case ROptionsRow::kText:
            (form.*row.edit)->setText(QString::fromLatin1(row.resetText));
            break;
        }
    }
}

void R_AddRowChecks(const Ui_FormOptions& form, int page, std::vector<ROptionsCheck>& checks,
                    std::span<const ROptionsRow> rows)
{
    for (const ROptionsRow& row : rows) {
        if (row.kind == ROptionsRow::kNumber)
            checks.push_back(
                R_NumberCheck(row.order, page, form.*row.edit, row.low, row.high, QString::fromLatin1(row.message)));
    }
}

void R_SetComboNumItems(QComboBox* combo, int count)
{
    while (combo->count() < count)
        combo->addItem(QStringLiteral("test"));
    while (combo->count() > count)
        combo->removeItem(combo->count() - 1);
}
