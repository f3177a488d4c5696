#pragma once

#include <QDialogButtonBox>
#include <Qt>

class QAction;
class QDialog;
class QPushButton;

// The frame the open-drive dialog and the three properties dialogs share: F1 anywhere in the dialog, centred over
// its parent, the form's standard buttons replaced by the dialog's own, and the accept button acting only
// through the dialog's clicked handler. Main thread only.
class RDriveDialogFrame
{
public:
    // Title bar, system menu and close button, no other hints: what the main window makes these dialogs with.
    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // Adds help to the dialog and gives box acceptText (the default button, returned), "&Cancel" where cancel is
    // given and "&Help", as R_ReplaceDialogButtons does. Every button then acts only through the dialog's clicked
    // handler; Escape still rejects.
    static QPushButton* Setup(QDialog* dialog, QAction* help, QDialogButtonBox* box, const QString& acceptText,
                              QPushButton** cancel, QPushButton** helpButton);
};
