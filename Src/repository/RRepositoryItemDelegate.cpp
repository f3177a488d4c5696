#include "RRepositoryItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

RRepositoryItemDelegate::RRepositoryItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QStyleOptionViewItem RRepositoryItemDelegate::PrepareOption(const QStyleOptionViewItem& option,
                                                            const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    if (!widget || !widget->isActiveWindow())
        item.state &= ~QStyle::State_Selected;
    return item;
}

void RRepositoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QStyleOptionViewItem item = PrepareOption(option, index);
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
}
