#include "RBreakpointItemDelegate.h"

void RBreakpointItemDelegate::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}
