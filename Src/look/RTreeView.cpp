#include "RTreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

RTreeView::RTreeView(QWidget* parent) : QTreeView(parent)
{
    ApplyLook(this);
}

void RTreeView::ApplyLook(QTreeView* view)
{
    view->setMouseTracking(true);
    view->setAttribute(Qt::WA_MouseTracking);
    view->setAttribute(Qt::WA_Hover);
    view->setFocusPolicy(Qt::WheelFocus);
    // The delegate elides for itself, in the middle of each part.
    view->setTextElideMode(Qt::ElideNone);
    view->setRootIsDecorated(false);
    view->header()->setSectionsClickable(false);
}

RTreeView::~RTreeView() = default;

int RTreeView::IsMouseInResizeArea(const QPoint& point) const
{
    return point.x() >= fSplitPosition - kResizeSlack && point.x() <= fSplitPosition + kResizeSlack ? 1 : 0;
}

int RTreeView::ClampSplit(int split, int viewWidth)
{
    if (split <= kMinSplit - 1)
        split = kMinSplit;
    if (split >= viewWidth - kRightGap + 1)
        split = viewWidth - kRightGap;
    return split;
}

bool RTreeView::event(QEvent* event)
{
    if (event->type() != QEvent::HoverLeave)
        return QAbstractItemView::event(event);
    fHoverRow = -1;
    fHoverColumn = -1;
    fHoverX = 0;
    fHoverY = 0;
    if (cursor().shape() == Qt::SplitHCursor)
        unsetCursor();
    return true;
}

void RTreeView::mousePressEvent(QMouseEvent* event)
{
    // A press selects nothing: the click counts on release.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (IsMouseInResizeArea(point)) {
        fResizing = true;
        fLastX = point.x();
    }
}

void RTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !fResizing) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            emit leftClicked(index);
    }
    fResizing = false;
}

void RTreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (IsMouseInResizeArea(point))
        setCursor(Qt::SplitHCursor);
    else if (cursor().shape() == Qt::SplitHCursor)
        unsetCursor();
    if (!fResizing)
        return;
    fSplitPosition = ClampSplit(fSplitPosition + point.x() - fLastX, width());
    fLastX = point.x();
    viewport()->update();
}

void RTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && currentIndex().isValid()) {
        emit itemDeleted(currentIndex());
        // The owner's shortcuts see it too.
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}
