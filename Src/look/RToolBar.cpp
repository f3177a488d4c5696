#include "RToolBar.h"

#include "RTheme.h"
#include "RThemeSlotNames.h"

#include <QPainter>

namespace {
constexpr int kNativeToolBar = 2;
}

RToolBar::RToolBar(QWidget* parent) : QToolBar(parent) {}

void RToolBar::paintEvent(QPaintEvent* event)
{
    if (gTheme->fNative & kNativeToolBar) {
        QToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), gTheme->GetQColor(RSlot::ToolBarBack));
    const QColor handle = gTheme->GetQColor(RSlot::ToolBarHandleFore);
    if (orientation() == Qt::Horizontal) {
        const int h = height();
        painter.fillRect(3, h / 2 - h / 6, 1, h / 3, handle);
    } else {
        const int w = width();
        painter.fillRect(w / 2 - w / 6, 3, w / 3, 1, handle);
    }
}
