#include "RFindInFilesTableModel.h"

#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RFindRanges.h"
#include "RTableView.h"

namespace {

RFindRanges* FindInFilesRanges()
{
    return FormOutputFindInFiles ? FormOutputFindInFiles->GetFindRanges() : nullptr;
}

} // namespace

// The grid always has a row to put its current cell in.
RFindInFilesTableModel::RFindInFilesTableModel(QObject* parent)
    : RPanelTableModel(
          parent, parent, {"File", "Address", "Size", "Value"},
          [](QObject*) {
              RFindRanges* ranges = FindInFilesRanges();
              const int rows = ranges ? ranges->GetNumFindViews() : 0;
              return rows > 0 ? rows : 1;
          },
          [](QObject*, int column, int row, int role) -> QVariant {
              if (role == RTableView::kFindStringRole)
                  return TFormOutputFind::GetFindCellEncoded(FindInFilesRanges(), column, row, 2);
              return TFormOutputFind::GetFindCell(FindInFilesRanges(), column, row, 2,
                                                  role == RTableView::kExportRole ? 1 : 0);
          },
          {Qt::DisplayRole, RTableView::kExportRole, RTableView::kFindStringRole})
{
}
