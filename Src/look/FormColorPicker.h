#pragma once

#include <QColor>

class QColorDialog;
class QWidget;

// The colour picker's dialog services that other windows share: the toolkit's colour dialog, prepared with the
// configuration's 16 custom colours, and the way back for the colours the user edited there. Main thread only.
class TFormColorPicker
{
public:
    // A new non-native dialog parented to the picker's window (or, without a picker, the active main window), with
    // colour current and the alpha channel shown when asked. The caller owns it.
    static QColorDialog* CreateColorDialog(const QColor& color, QWidget* picker, bool showAlpha);
    static void SaveColorDialogColors(const QColorDialog* dialog);
};
