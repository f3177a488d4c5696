#include "RTreeWidget.h"

#include <QHeaderView>
#include <QKeyEvent>

RTreeWidget::RTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::WheelFocus);
    setTextElideMode(Qt::ElideNone);
    setRootIsDecorated(false);
    header()->setSectionsClickable(false);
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
