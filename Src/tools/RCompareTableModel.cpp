#include "RCompareTableModel.h"

#include "FormOutputCompare.h"

RCompareTableModel::RCompareTableModel(TFormOutputCompare* panel)
    : RPanelTableModel(
          panel, panel, {"Result", "Address A", "Size A", "Address B", "Size B"},
          [](TFormOutputCompare* p) { return p->GetRowCount(); },
          [](TFormOutputCompare* p, int column, int row, int) -> QVariant { return p->GetCompareCell(column, row); })
{
}
