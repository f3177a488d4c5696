#include "RCompareItemDelegate.h"

#include "FormOutputCompare.h"
#include "RCompareRecord.h"
#include "RTableView.h"
#include "RTheme.h"

#include <QPainter>

namespace {

// Theme slots: graph lines, match, difference and only-in sections.
constexpr int kGraphLine = 97;
constexpr int kKindSlots[4] = {98, 112, 113, 113};

} // namespace

RCompareItemDelegate::RCompareItemDelegate(RTableView* grid, TFormOutputCompare* panel)
    : RTableViewDelegate(grid, grid), fPanel(panel)
{
}

void RCompareItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    fKind = index.column() == 0 ? fPanel->GetRowKind(index.row()) : -1;
    RTableViewDelegate::paint(painter, option, index);
    fKind = -1;
}

void RCompareItemDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                       const QString& text) const
{
    if (fKind < RCompareRecord::kMatch || fKind > RCompareRecord::kOnlyInB || !gTheme) {
        RTableViewDelegate::drawDisplay(painter, option, rect, text);
        return;
    }
    const int side = std::max(option.rect.height() - 4, 1);
    const QRect swatch(rect.left() + 2, option.rect.top() + 2, side, side);
    painter->save();
    painter->setPen(gTheme->GetQColor(kGraphLine));
    painter->setBrush(gTheme->GetQColor(kKindSlots[fKind]));
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();
    RTableViewDelegate::drawDisplay(painter, option, rect.adjusted(rect.height(), 0, 0, 0), text);
}

void RCompareItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (fView && fView->SelectsCells())
        RTableViewDelegate::drawFocus(painter, option, rect);
}
