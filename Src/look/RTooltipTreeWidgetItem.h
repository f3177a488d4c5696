#pragma once

#include <QTreeWidgetItem>

// A row of a dialog's file list: its tool tip is made on demand, by the workspace panel's maker, from the file name
// its creator stores in column 0 under Qt::UserRole. Main thread only.
class RTooltipTreeWidgetItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    ~RTooltipTreeWidgetItem() override;

    QVariant data(int column, int role) const override;
};
