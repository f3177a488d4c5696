#include "RFindTableModel.h"

#include "FormOutputFind.h"
#include "RFindRanges.h"
#include "RTableView.h"

namespace {

RFindRanges* FindResultRanges()
{
    return FormOutputFind ? FormOutputFind->GetFindRanges() : nullptr;
}

} // namespace

// The grid always has a row to put its current cell in.
RFindTableModel::RFindTableModel(QObject* parent)
    : RPanelTableModel(
          parent, parent, {"Address", "Size", "Value"},
          [](QObject*) {
              RFindRanges* ranges = FindResultRanges();
              const int rows = ranges ? ranges->GetNumFindViews() : 0;
              return rows > 0 ? rows : 1;
          },
          [](QObject*, int column, int row, int role) -> QVariant {
              if (role == RTableView::kFindStringRole)
                  return TFormOutputFind::GetFindCellEncoded(FindResultRanges(), column, row, 1);
              return TFormOutputFind::GetFindCell(FindResultRanges(), column, row, 1,
                                                  role == RTableView::kExportRole ? 1 : 0);
          },
          {Qt::DisplayRole, RTableView::kExportRole, RTableView::kFindStringRole})
{
}
