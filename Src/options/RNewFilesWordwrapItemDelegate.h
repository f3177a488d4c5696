#pragma once

#include "RNewFilesComboItemDelegate.h"

// An empty item and "Enabled".
class RNewFilesWordwrapItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    using RNewFilesComboItemDelegate::RNewFilesComboItemDelegate;

protected:
    QStringList Items() const override;
};
