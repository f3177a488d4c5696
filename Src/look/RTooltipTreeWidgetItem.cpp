#include "RTooltipTreeWidgetItem.h"

#include "RTabToolTip.h"

RTooltipTreeWidgetItem::~RTooltipTreeWidgetItem() = default;

QVariant RTooltipTreeWidgetItem::data(int column, int role) const
{
    if (role == Qt::ToolTipRole)
        return R_CreateTabToolTip(QTreeWidgetItem::data(0, Qt::UserRole).toString());
    return QTreeWidgetItem::data(column, role);
}
