#include "RDragTab.h"

#include "RMessages.h"
#include "RSettings.h"
#include "RTabBar.h"
#include "RTabHost.h"
#include "RTabWidget.h"

#include <QApplication>
#include <QCursor>

RDragTab::RDragTab(QWidget* source, const QPixmap& pixmap, int startX, int dragX)
    : fSource(source), fPixmap(pixmap), fStartX(startX), fDragX(dragX), fTearOffAllowed(gSettings->tabTearOff)
{
    QApplication::setOverrideCursor(QCursor(fPixmap));
    fCursorSet = 1;
    R_EnableTitleBarMasks(false);
}

RDragTab::~RDragTab()
{
    if (fCursorSet) {
        QApplication::restoreOverrideCursor();
        fCursorSet = 0;
    }
    R_EnableTitleBarMasks(true);
}

namespace {

template <typename T> T* FindUp(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* found = qobject_cast<T*>(widget))
            return found;
    }
    return nullptr;
}

} // namespace

int RDragTab::MouseMove(const QPoint& globalPos)
{
    if (fSource && fSource->rect().contains(fSource->mapFromGlobal(globalPos))) {
        ClearTargetWidget();
        return 1;
    }
    QWidget* under = QApplication::widgetAt(globalPos);
    if (auto* group = FindUp<RTabWidget>(under)) {
        const QPoint local = group->mapFromGlobal(globalPos);
        if (group == fTargetTabWidget) {
            group->DragMoveEvent(local, IsStartingWidget(group));
        } else {
            ClearTargetWidget();
            fTargetTabWidget = group;
            group->DragEnterEvent(local, IsStartingWidget(group), fPixmap);
        }
    } else if (auto* bar = FindUp<RTabBar>(under)) {
        const QPoint local = bar->mapFromGlobal(globalPos);
        if (bar == fTargetTabBar) {
            bar->DragMoveEvent(local, IsStartingWidget(bar));
        } else {
            ClearTargetWidget();
            fTargetTabBar = bar;
            bar->DragEnterEvent(local, IsStartingWidget(bar), fPixmap);
        }
    } else if (fTargetTabWidget || fTargetTabBar) {
        ClearTargetWidget();
    }
    const int possible = fTearOffAllowed || fTargetTabWidget || fTargetTabBar;
    if (possible != fDropPossible) {
        fDropPossible = possible;
        if (fCursorSet)
            QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(possible ? QCursor(fPixmap) : QCursor(Qt::ForbiddenCursor));
        fCursorSet = 1;
    }
    return 0;
}

int RDragTab::MouseRelease(const QPoint& globalPos)
{
    bool taken = false;
    if (fTargetTabWidget)
        taken = fTargetTabWidget->DropEvent(fTargetTabWidget->mapFromGlobal(globalPos));
    if (fTargetTabBar)
        taken = fTargetTabBar->DropEvent(fTargetTabBar->mapFromGlobal(globalPos));
    if (!taken && fTearOffAllowed) {
        if (RTabHost* host = R_GetTabHost())
            host->TearOffTab(globalPos - QPoint(fPixmap.width() / 2, fPixmap.height() / 2));
    }
    ClearTargetWidget();
    return 0;
}

bool RDragTab::IsStartingWidget(QWidget* widget) const
{
    if (!fTearOffAllowed || !widget || !fSource)
        return false;
    if (widget == fSource || widget == fSource->parentWidget())
        return true;
    auto* bar = qobject_cast<RTabBar*>(fSource.data());
    if (bar && bar->fLinkedBar && (widget == bar->fLinkedBar || widget == bar->fLinkedBar->parentWidget()))
        return true;
    return false;
}

void RDragTab::ClearTargetWidget()
{
    if (fTargetTabWidget)
        fTargetTabWidget->DragLeaveEvent();
    if (fTargetTabBar)
        fTargetTabBar->DragLeaveEvent();
    fTargetTabWidget = nullptr;
    fTargetTabBar = nullptr;
}
