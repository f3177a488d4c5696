#pragma once

#include <QStyledItemDelegate>

// The name column of the new file types table: its text drawn without "&", edited with the marks. Main thread
// only.
class RNewFilesNameItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
