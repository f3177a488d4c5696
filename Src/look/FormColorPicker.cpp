#include "FormColorPicker.h"

#include "RColor.h"
#include "RConfig.h"
#include "RUtilInterface.h"

#include <QApplication>
#include <QColorDialog>

QColorDialog* TFormColorPicker::CreateColorDialog(const QColor& color, QWidget* picker, bool showAlpha)
{
    QWidget* parent = picker ? picker->window() : QApplication::activeWindow();
    // The custom colours are shared by every dialog of the process; they come from the configuration.
    if (gConfig)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, R_MakeQColor(gConfig->fCustomColors[i]));
    auto* dialog = new QColorDialog(parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, showAlpha);
    if (color.isValid())
        dialog->setCurrentColor(color);
    R_FixPalettes(dialog);
    dialog->resize(dialog->sizeHint());
    return dialog;
}

void TFormColorPicker::SaveColorDialogColors(const QColorDialog* dialog)
{
    (void)dialog; // the custom colours live in the toolkit, shared by all its dialogs
    if (!gConfig)
        return;
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        gConfig->fCustomColors[i] = R_MakeRColor(QColorDialog::customColor(i));
}
