#include "RTableViewDelegate.h"

#include "RTableView.h"

#include <QPainter>

RTableViewDelegate::RTableViewDelegate(RTableView* view, QObject* parent)
    : QItemDelegate(parent ? parent : view), fView(view)
{
}

void RTableViewDelegate::drawBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    if (fView && fView->DrawHoveredRow(painter, option, index))
        return;
    QItemDelegate::drawBackground(painter, option, index);
}

void RTableViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = setOptions(index, option);
    painter->save();

    QRect checkRect;
    Qt::CheckState checkState = Qt::Unchecked;
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        checkState = static_cast<Qt::CheckState>(check.toInt());
        checkRect = doCheck(opt, opt.rect, check);
    }
    // Icons are never drawn in the grids.
    QRect decorationRect;
    QRect displayRect = opt.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    doLayout(opt, &checkRect, &decorationRect, &displayRect, false);

    drawBackground(painter, opt, index);
    if (check.isValid())
        drawCheck(painter, opt, checkRect, checkState);
    drawDecoration(painter, opt, decorationRect, QPixmap());
    drawDisplay(painter, opt, displayRect, text);
    drawFocus(painter, opt, displayRect);

    painter->restore();
}
