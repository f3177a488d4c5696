#include "RBreakpointTableModel.h"

#include "FormBreakpoints.h"
#include "FormEdit.h"
#include "RBreakpoints.h"

RBreakpointTableModel::RBreakpointTableModel(TFormBreakpoints* panel)
    : RPanelTableModel(
          panel, panel, {"Line Number"},
          [](TFormBreakpoints*) {
              RBreakpoints* breakpoints = TFormBreakpoints::ActiveBreakpoints();
              return breakpoints ? breakpoints->GetNumBreakpoints() : 1;
          },
          [](TFormBreakpoints* p, int column, int row, int) -> QVariant {
              return gEdit ? QVariant(p->GetBreakpointCell(column, row)) : QVariant();
          })
{
}
