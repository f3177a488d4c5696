#include "RFontDialog.h"

QFont RFontDialog::getFont(bool* ok, const QFont& initial, QWidget* parent, const QString& title,
                           QFontDialog::FontDialogOptions options)
{
    return QFontDialog::getFont(ok, initial, parent, title, options);
}
