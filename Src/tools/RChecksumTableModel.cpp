#include "RChecksumTableModel.h"

#include "FormOutputChecksum.h"

// The tool tip holds the whole text where a narrowed column cuts it.
RChecksumTableModel::RChecksumTableModel(TFormOutputChecksum* panel)
    : RPanelTableModel(
          panel, panel, {"Algorithm", "Checksum/Digest"}, [](TFormOutputChecksum* p) { return p->GetRowCount(); },
          [](TFormOutputChecksum* p, int column, int row, int) -> QVariant { return p->GetChecksumCell(column, row); },
          {Qt::DisplayRole, Qt::ToolTipRole})
{
}
