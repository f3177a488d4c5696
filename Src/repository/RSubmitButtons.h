#pragma once

class QAction;
class QDialog;
class QDialogButtonBox;
class QPushButton;

// The Submit, Cancel and Help buttons the submit and deletion forms share.
struct RSubmitButtons
{
    QPushButton* submit = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

// Prepares a repository form: its help action, place and look, and its button box emptied and given the three
// buttons. The box's accepted signal is cut, so that only the form's clicked handler decides on Submit.
RSubmitButtons R_PrepareSubmitForm(QDialog* dialog, QAction* helpAction, QDialogButtonBox* box);
