#pragma once

#include <QDialog>
#include <functional>

// Runs a dialog modally, or, when a test installed an answer, shows it without a modal loop and lets the answer
// act as the user; a dialog the answer left open counts as rejected.
template <class Dialog> int R_ExecAnswered(Dialog* dialog, const std::function<void(Dialog*)>& answer)
{
    if (!answer)
        return dialog->QDialog::exec();
    dialog->setResult(0);
    dialog->show();
    answer(dialog);
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result();
}
