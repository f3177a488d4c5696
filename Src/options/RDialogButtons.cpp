#include "RDialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

RDialogButtons R_ReplaceDialogButtons(QDialog* dialog, QDialogButtonBox* box)
{
    const char* context = dialog->metaObject()->className();
    RDialogButtons buttons;
    buttons.ok = new QPushButton(QCoreApplication::translate(context, "&OK"));
    buttons.cancel = new QPushButton(QCoreApplication::translate(context, "&Cancel"));
    buttons.help = new QPushButton(QCoreApplication::translate(context, "&Help"));
    box->clear();
    box->addButton(buttons.ok, QDialogButtonBox::AcceptRole);
    box->addButton(buttons.cancel, QDialogButtonBox::RejectRole);
    box->addButton(buttons.help, QDialogButtonBox::HelpRole);
    QObject::disconnect(box, &QDialogButtonBox::accepted, nullptr, nullptr);
    QObject::disconnect(box, &QDialogButtonBox::rejected, nullptr, nullptr);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    buttons.ok->setDefault(true);
    return buttons;
}

void R_DialogButtonClicked(QDialog* dialog, const RDialogButtons& buttons, QAbstractButton* clicked,
                           const std::function<void()>& help)
{
    if (clicked == buttons.ok)
        dialog->accept();
    else if (clicked == buttons.cancel)
        dialog->reject();
    else if (clicked == buttons.help)
        help();
}
