#include "RProcessOpenItemDelegate.h"

#include "RTheme.h"

#include <QPainter>

namespace {

constexpr int kFlagsColumn = 2;
constexpr int kSlotOutline = 97;
constexpr int kSlotRead = 101;
constexpr int kSlotReadWrite = 102;

} // namespace

int RProcessOpenItemDelegate::SquareSlot(const QString& text)
{
    if (text == QLatin1String("Read"))
        return kSlotRead;
    if (text.startsWith(QLatin1String("Read")))
        return kSlotReadWrite;
    return 0;
}

void RProcessOpenItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // drawDisplay is told no index: the column it paints is kept for it here.
    fColumn = index.column();
    QItemDelegate::paint(painter, option, index);
    fColumn = -1;
}

void RProcessOpenItemDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                           const QString& text) const
{
    const int slot = fColumn == kFlagsColumn ? SquareSlot(text) : 0;
    if (!slot || !gTheme) {
        QItemDelegate::drawDisplay(painter, option, rect, text);
        return;
    }
    const int side = option.rect.height() - 4;
    if (side > 0) {
        painter->save();
        painter->setPen(QPen(gTheme->GetQColor(kSlotOutline), 1));
        painter->setBrush(gTheme->GetQColor(slot));
        painter->drawRect(rect.left() + 2, rect.top() + 2, side - 1, side - 1);
        painter->restore();
    }
    QItemDelegate::drawDisplay(painter, option, rect.adjusted(rect.height(), 0, 0, 0), text);
}
