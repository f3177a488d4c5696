#include "RTreeCustomMenuDelegate.h"

#include "RCustomMenuRecord.h"
#include "RCustomMenuTree.h"

#include <QApplication>
#include <QPainter>

RTreeCustomMenuDelegate::RTreeCustomMenuDelegate(RCustomMenuTree* tree) : QStyledItemDelegate(tree) {}

void RTreeCustomMenuDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!item.text.startsWith(QLatin1String("Separator"))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect& rect = option.rect;
    const int y = rect.top() + rect.height() / 2;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    painter->drawLine(rect.left(), y, rect.right(), y);
    painter->restore();
    item.text.clear();
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
}

QSize RTreeCustomMenuDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const RCustomMenuRecord* record = RCustomMenuTree::RecordOf(index);
    if (record && record->name.startsWith(QLatin1String("Separator")))
        size.setHeight(kSeparatorHeight);
    return size;
}
