#include "REditPage.h"

#include "RTabBar.h"
#include "RTabWidget.h"
#include "RWorkspaceFileEntry.h"

REditPage::REditPage(QWidget* parent) : QWidget(parent) {}

REditPage::~REditPage() = default;

int REditPage::CalculateTabIndex()
{
    if (!fTabWidget)
        return -1;
    if (fTabIndex >= 0 && fTabIndex < fTabWidget->count() && fTabWidget->widget(fTabIndex) == this)
        return fTabIndex;
    fTabIndex = fTabWidget->indexOf(this);
    return fTabIndex;
}

bool REditPage::InSameTabWidget(REditPage* other) const
{
    return fTabWidget && other && fTabWidget->indexOf(other) >= 0;
}

void REditPage::MoveToFront(int blockSignals)
{
    const int index = CalculateTabIndex();
    if (!fTabWidget || index == -1)
        return;
    RTabBar* linked = fTabWidget->tabBar() ? fTabWidget->tabBar()->fLinkedBar : nullptr;
    if (index == fTabWidget->currentIndex() && (!linked || index == linked->currentIndex()))
        return;
    {
        const bool was = blockSignals ? fTabWidget->blockSignals(true) : false;
        fTabWidget->setCurrentIndex(index);
        if (blockSignals)
            fTabWidget->blockSignals(was);
    }
    if (linked) {
        const bool was = blockSignals ? linked->blockSignals(true) : false;
        linked->setCurrentIndex(index);
        if (blockSignals)
            linked->blockSignals(was);
    }
}

RTabWidgetStack* REditPage::GetTabWidgetStack() const
{
    return fTabWidget ? fTabWidget->fTabWidgetStack : nullptr;
}

bool REditPage::IsActiveTab() const
{
    if (!fTabWidget)
        return false;
    const int current = fTabWidget->currentIndex();
    return current >= 0 && current < fTabWidget->count() && fTabWidget->widget(current) == this;
}

void REditPage::SetActiveTab()
{
    MoveToFront(1);
}

void REditPage::SetTitle() {}

bool REditPage::GetWorkspaceEntry(RWorkspaceFileEntry* entry) const
{
    *entry = RWorkspaceFileEntry();
    entry->fileName = fCaption;
    return true;
}
