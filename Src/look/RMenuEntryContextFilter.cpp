#include "RMenuEntryContextFilter.h"

#include <QContextMenuEvent>
#include <QMenu>

RMenuEntryContextFilter::RMenuEntryContextFilter(QMenu* menu, Handler handler)
    : QObject(menu), fHandler(std::move(handler))
{
    menu->installEventFilter(this);
}

bool RMenuEntryContextFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || watched != parent())
        return QObject::eventFilter(watched, event);
    fHandler(static_cast<QContextMenuEvent*>(event)->pos());
    return true;
}
