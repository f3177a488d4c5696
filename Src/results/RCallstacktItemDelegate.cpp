#include "RCallstacktItemDelegate.h"

void RCallstacktItemDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}
