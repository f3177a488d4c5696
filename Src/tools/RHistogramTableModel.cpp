#include "RHistogramTableModel.h"

#include "FormOutputHistogram.h"

RHistogramTableModel::RHistogramTableModel(TFormOutputHistogram* panel)
    : RPanelTableModel(
          panel, panel, {"Dec", "Hex", "Char", "Count", "Percent"},
          [](TFormOutputHistogram* p) { return p->GetRowCount(); },
          [](TFormOutputHistogram* p, int column, int row, int) -> QVariant {
              return p->GetHistogramCell(column, row);
          })
{
}
