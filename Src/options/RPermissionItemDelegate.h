#pragma once

#include "RNewFilesComboItemDelegate.h"

// The ReadOther, WriteOther and ExecuteDLL columns of the template permission table: "Ask", "Allow" or "Deny".
// The cell keeps the word; the dialog turns it into permission bits on OK.
class RPermissionItemDelegate : public RNewFilesComboItemDelegate
{
    Q_OBJECT

public:
    // The words are fixed, so no dialog's lists are needed.
    explicit RPermissionItemDelegate(QObject* parent) : RNewFilesComboItemDelegate(nullptr, parent) {}

protected:
    QStringList Items() const override;
};
