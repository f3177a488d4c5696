#pragma once

#include <QString>
#include <functional>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QPushButton;

// Empties the box and adds acceptText (accept role, the default button), which it returns, then "&Cancel" (reject
// role) into *cancel and "&Help" (help role) into *help, each only where its pointer is given; both are named
// through the dialog's class for translation. The box's accepted and rejected signals are cut from every receiver,
// the form's own connections included: each button then reaches the dialog only through the box's clicked signal,
// so that the dialog decides in its handler. A dialog with more buttons adds them afterwards.
QPushButton* R_ReplaceDialogButtons(QDialog* dialog, QDialogButtonBox* box, const QString& acceptText,
                                    QPushButton** cancel, QPushButton** help);

// The three buttons a dialog answers with R_DialogButtonClicked; a null one matches no click.
struct RDialogButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

// What a click in the box does: OK accepts, Cancel rejects, Help runs help.
void R_DialogButtonClicked(QDialog* dialog, const RDialogButtons& buttons, QAbstractButton* clicked,
                           const std::function<void()>& help);
