#include "RTitleBarTabs.h"

#include "RTabBar.h"
#include "RTabHost.h"
#include "RTabWidgetStack.h"

RTitleBarTabs::RTitleBarTabs(QWidget* parent) : QSplitter(parent)
{
    connect(this, &QSplitter::splitterMoved, this, &RTitleBarTabs::On_SplitterMoved);
    setAcceptDrops(true);
}

RTitleBarTabs::~RTitleBarTabs() = default;

void RTitleBarTabs::InsertTabs(int index, RTabBar* bar)
{
    insertWidget(index, bar);
}

void RTitleBarTabs::EnableTitleBarMasks(int on)
{
    for (int i = 0; i < count(); ++i) {
        auto* bar = qobject_cast<RTabBar*>(widget(i));
        if (!bar)
            continue;
        if (on)
            bar->UpdateTitleMaskWhenFinished();
        else
            bar->ClearTitleMask();
    }
}

void RTitleBarTabs::SynchronizeSplitterSizes(RTabWidgetStack* stack, int from)
{
    if (!stack)
        return;
    QSplitter* source = from ? stack->Splitter() : static_cast<QSplitter*>(this);
    QSplitter* destination = from ? static_cast<QSplitter*>(this) : stack->Splitter();
    QList<int> sizes = source->sizes();
    if (sizes.size() < 2)
        return;
    sizes[0] += source->mapToGlobal(QPoint(0, 0)).x() - destination->mapToGlobal(QPoint(0, 0)).x();
    int sum = 0;
    for (int i = 0; i < sizes.size() - 1; ++i)
        sum += sizes[i] + destination->handleWidth();
    sizes.last() = destination->width() - sum;
    destination->setSizes(sizes);
}

void RTitleBarTabs::On_SplitterMoved(int, int)
{
    if (fTabWidgetStack)
        SynchronizeSplitterSizes(fTabWidgetStack, 0);
}

void RTitleBarTabs::dragEnterEvent(QDragEnterEvent* event)
{
    if (RTabHost* host = R_GetTabHost())
        host->DragEnterEvent(event);
}

void RTitleBarTabs::dropEvent(QDropEvent* event)
{
    if (RTabHost* host = R_GetTabHost())
        host->DropEvent(event, fFloatingDockWidget);
}
