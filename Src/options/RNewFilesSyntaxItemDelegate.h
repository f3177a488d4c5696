#pragma once

#include "RNewFilesComboItemDelegate.h"

// An empty item, the syntax names without "&", then every template name followed by " (Template)".
class RNewFilesSyntaxItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    using RNewFilesComboItemDelegate::RNewFilesComboItemDelegate;

protected:
    QStringList Items() const override;
};
