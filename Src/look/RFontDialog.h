#pragma once

#include <QFontDialog>

// The toolkit's font dialog, called in one place so that every font choice goes through the same entry.
class RFontDialog
{
public:
    // The dialog opens on the font as it is drawn (Installed), so that it preselects that family.
    static QFont getFont(bool* ok, const QFont& initial, QWidget* parent = nullptr, const QString& title = QString(),
                         QFontDialog::FontDialogOptions options = QFontDialog::FontDialogOptions());
    // The font with the installed family that draws it in place of one this machine lacks (a substitute, else
    // the system's fixed or general font by the font's pitch); size and style stay.
    static QFont Installed(const QFont& font);
};
