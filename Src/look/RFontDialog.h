#pragma once

#include <QFontDialog>

// The toolkit's font dialog, called in one place so that every font choice goes through the same entry.
class RFontDialog
{
public:
    static QFont getFont(bool* ok, const QFont& initial, QWidget* parent = nullptr, const QString& title = QString(),
                         QFontDialog::FontDialogOptions options = QFontDialog::FontDialogOptions());
};
