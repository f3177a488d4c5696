#include "RProcessItemDelegate.h"

#include "FormOutputProcess.h"
#include "RProcess.h"
#include "RTableView.h"
#include "RTheme.h"

#include <QPainter>

namespace {

constexpr int kFlagsColumn = 3;

} // namespace

RProcessItemDelegate::RProcessItemDelegate(RTableView* grid, TFormOutputProcess* panel)
    : RTableViewDelegate(grid, grid), fPanel(panel)
{
}

int RProcessItemDelegate::SquareSlot(int flags)
{
    if (flags & (RProcessHeap::kWrite | RProcessHeap::kWriteCopy))
        return 102;
    if (flags & RProcessHeap::kRead)
        return 101;
    return 0;
}

void RProcessItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The plain item painting; drawDisplay needs the cell, which it is not told.
    fIndex = index;
    QItemDelegate::paint(painter, option, index);
    fIndex = QModelIndex();
}

void RProcessItemDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                       const QString& text) const
{
    const RProcess* process = fPanel ? fPanel->GetCurrentProcess() : nullptr;
    int slot = 0;
    if (process && fIndex.isValid() && fIndex.column() == kFlagsColumn && fIndex.row() < process->GetNumHeaps())
        slot = SquareSlot(process->GetHeap(fIndex.row())->flags);
    if (!slot || !gTheme) {
        QItemDelegate::drawDisplay(painter, option, rect, text);
        return;
    }
    const int h = option.rect.height();
    painter->save();
    painter->setPen(QPen(gTheme->GetQColor(97), 1));
    painter->setBrush(gTheme->GetQColor(slot));
    painter->drawRect(QRect(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + h - 3, rect.top() + h - 3))
                          .adjusted(0, 0, -1, -1));
    painter->restore();
    QItemDelegate::drawDisplay(painter, option, rect.adjusted(rect.height(), 0, 0, 0), text);
}

void RProcessItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (fView && fView->SelectsCells())
        QItemDelegate::drawFocus(painter, option, rect);
}
