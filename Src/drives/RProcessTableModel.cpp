#include "RProcessTableModel.h"

#include "FormEdit.h"
#include "FormOutputProcess.h"
#include "RProcess.h"

RProcessTableModel::RProcessTableModel(TFormOutputProcess* panel)
    : RPanelTableModel(
          panel, panel, {"Heap Address", "Heap Size", "Local Start", "Flags", "State", "Type", "Module"},
          [](TFormOutputProcess* p) {
              const RProcess* process = p->GetCurrentProcess();
              return process && process->GetNumHeaps() > 0 ? process->GetNumHeaps() : 1;
          },
          [](TFormOutputProcess* p, int column, int row, int) -> QVariant {
              return gEdit ? QVariant(p->GetProcessCell(column, row)) : QVariant();
          })
{
}
