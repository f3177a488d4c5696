#include "RDialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QPushButton* R_ReplaceDialogButtons(QDialog* dialog, QDialogButtonBox* box, const QString& acceptText,
                                    QPushButton** cancel, QPushButton** help)
{
    const char* context = dialog->metaObject()->className();
    box->clear();
    QPushButton* ok = box->addButton(acceptText, QDialogButtonBox::AcceptRole);
    if (cancel)
        *cancel = box->addButton(QCoreApplication::translate(context, "&Cancel"), QDialogButtonBox::RejectRole);
    if (help)
        *help = box->addButton(QCoreApplication::translate(context, "&Help"), QDialogButtonBox::HelpRole);
    QObject::disconnect(box, &QDialogButtonBox::accepted, nullptr, nullptr);
    QObject::disconnect(box, &QDialogButtonBox::rejected, nullptr, nullptr);
    ok->setDefault(true);
    return ok;
}

void R_DialogButtonClicked(QDialog* dialog, const RDialogButtons& buttons, QAbstractButton* clicked,
                           const std::function<void()>& help)
{
    if (!clicked)
        return;
    if (clicked == buttons.ok)
        dialog->accept();
    else if (clicked == buttons.cancel)
        dialog->reject();
    else if (clicked == buttons.help)
        help();
}
