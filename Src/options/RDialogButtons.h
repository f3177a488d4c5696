#pragma once

#include <functional>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QPushButton;

// The push buttons an option sub-dialog puts in place of its form's standard buttons.
struct RDialogButtons
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

// Empties the box and adds "&OK" (accept role, the default button), "&Cancel" (reject role) and "&Help" (help
// role), named through the dialog's class for translation. OK then reaches only the box's clicked signal, so that
// the dialog decides in its handler; Cancel also rejects the dialog.
RDialogButtons R_ReplaceDialogButtons(QDialog* dialog, QDialogButtonBox* box);

// What a click in the box does: OK accepts, Cancel rejects, Help runs help.
void R_DialogButtonClicked(QDialog* dialog, const RDialogButtons& buttons, QAbstractButton* clicked,
                           const std::function<void()>& help);
