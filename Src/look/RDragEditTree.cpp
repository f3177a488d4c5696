#include "RDragEditTree.h"

#include <QDataStream>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>

namespace {

constexpr int kScrollMs = 50;
constexpr int kScrollZone = 16;

} // namespace

RDragEditTree::RDragEditTree(QWidget* parent) : QTreeView(parent) {}

void RDragEditTree::StartAutoScroll()
{
    scrollTimer.start(kScrollMs, this);
    scrollSteps = 0;
}

void RDragEditTree::StopAutoScroll()
{
    scrollTimer.stop();
    scrollSteps = 0;
}

void RDragEditTree::DoAutoScroll()
{
    const int s = ++scrollSteps;
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const int oldV = vertical->value();
    const int oldH = horizontal->value();
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const int w = viewport()->width();
    const int h = viewport()->height();
    if (at.y() < kScrollZone)
        vertical->setValue(oldV - s);
    else if (h - 1 - at.y() < kScrollZone)
        vertical->setValue(oldV + s);
    if (at.x() < kScrollZone)
        horizontal->setValue(oldH - 2 * s);
    else if (w - 1 - at.x() < kScrollZone)
        horizontal->setValue(oldH + 2 * s);
    if (vertical->value() == oldV && horizontal->value() == oldH)
        StopAutoScroll();
    else
        viewport()->update();
}

QString RDragEditTree::ItemModelName(const QMimeData* data)
{
    if (!data || !data->hasFormat(QLatin1String(kItemModelMime)))
        return QString();
    QByteArray bytes = data->data(QLatin1String(kItemModelMime));
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    int row = 0;
    int column = 0;
    QMap<int, QVariant> roles;
    stream >> row >> column >> roles;
    if (stream.status() != QDataStream::Ok)
        return QString();
    return roles.value(Qt::WhatsThisRole).toString();
}

void RDragEditTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressPos = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void RDragEditTree::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == scrollTimer.timerId())
        DoAutoScroll();
    else
        QTreeView::timerEvent(event);
}
