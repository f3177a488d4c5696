#include "RTreeToolbarDelegate.h"

#include "RToolBarList.h"
#include "RToolBarTree.h"

#include <QApplication>
#include <QPainter>

namespace {

RToolBarInfo* LayoutOf(const RToolBarTree* tree, const QModelIndex& index)
{
    const RToolBarList* list = tree->toolBars;
    return list && index.isValid() && index.row() < list->GetCount() ? list->Get(index.row()) : nullptr;
}

} // namespace

RTreeToolbarDelegate::RTreeToolbarDelegate(RToolBarTree* tree) : QStyledItemDelegate(tree), fTree(tree) {}

QSize RTreeToolbarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    RToolBarInfo* layout = LayoutOf(fTree, index);
    if (!layout)
        return QSize(-1, -1);
    return QSize(layout->CalculateWidth(option.font) + fTree->textWidth + 4, layout->CalculateHeight());
}

void RTreeToolbarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    RToolBarInfo* layout = LayoutOf(fTree, index);
    if (!layout)
        return;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text = layout->name + u':';
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    layout->Paint(painter, option, option.font, option.rect.left() + fTree->textWidth, option.rect.top() + 1);
}
