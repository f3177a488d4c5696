#include "RTreeWidget.h"

#include "RTreeView.h"

#include <QKeyEvent>

RTreeWidget::RTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    RTreeView::ApplyLook(this);
    setIndentation(10);
}

RTreeWidget::~RTreeWidget() = default;

void RTreeWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && currentItem()) {
        emit itemDeleted(currentItem());
        event->ignore();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
