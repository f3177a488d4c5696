#include "RCallStackTableModel.h"

#include "FormCallStack.h"
#include "FormEdit.h"

RCallStackTableModel::RCallStackTableModel(TFormCallStack* panel)
    : RPanelTableModel(
          panel, panel, {"Name"}, [](TFormCallStack* p) { return p->GetRowCount(); },
          [](TFormCallStack* p, int column, int row, int) -> QVariant {
              return gEdit ? QVariant(p->GetCallStackCell(column, row)) : QVariant();
          })
{
}
