#pragma once

#include "RNewFilesComboItemDelegate.h"

// Edit As names without "&", in list order.
class RNewFilesInterfaceItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    using RNewFilesComboItemDelegate::RNewFilesComboItemDelegate;

protected:
    QStringList Items() const override;
};
