#include "RRepositoryAskItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void RRepositoryAskItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.state &= ~QStyle::State_Selected;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (index.row() > 0) {
        painter->save();
        painter->setPen(QColor(235, 235, 235));
        painter->drawRect(QRect(option.rect.left(), option.rect.top(), option.rect.width() - 1, 0));
        painter->restore();
    }
}
