#include "RFontDialog.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont RFontDialog::getFont(bool* ok, const QFont& initial, QWidget* parent, const QString& title,
                           QFontDialog::FontDialogOptions options)
{
    return QFontDialog::getFont(ok, Installed(initial), parent, title, options);
}

QFont RFontDialog::Installed(const QFont& font)
{
    const QStringList families = QFontDatabase::families();
    if (families.contains(font.family()))
        return font;
    const QFontInfo drawn(font);
    QString family = drawn.family();
    if (!families.contains(family))
        family = QFontDatabase::systemFont(drawn.fixedPitch() ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont)
                     .family();
    QFont installed = font;
    installed.setFamily(family);
    return installed;
}
