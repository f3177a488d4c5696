#include "RCenterElideDelegate.h"

void RCenterElideDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    copy.textElideMode = elideMiddle ? Qt::ElideMiddle : Qt::ElideRight;
    QStyledItemDelegate::paint(painter, copy, index);
}
