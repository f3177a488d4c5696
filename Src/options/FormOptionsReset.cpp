#include "FormOptions.h"
#include "RMessages.h"
#include "ROptionsPage.h"

void TFormOptions::ResetOptions(int page)
{
    if (ROptionsPage* rows = PageRows(page))
        rows->Reset();
    // A reset may empty the command tree of the page shown: it is filled again at once.
    if (page == fCurrentPage)
        FillPageTree(page);
}

void TFormOptions::on_ButtonReset_clicked()
{
    // On the General page the button opens its menu instead.
    if (ButtonReset->menu())
        return;
    on_ActionResetGeneral_triggered();
}

void TFormOptions::on_ActionResetGeneral_triggered()
{
    const QListWidgetItem* item = ListGroups->item(fCurrentPage);
    if (!item)
        return;
    const int role = R_MessageBox(QMessageBox::Warning,
                                  QStringLiteral("Are you sure you want to reset all options for '") +
                                      item->text().trimmed() + QStringLiteral("'?"),
                                  QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                  QMessageBox::RejectRole);
    if (role == QMessageBox::AcceptRole)
        ResetOptions(fCurrentPage);
}

void TFormOptions::on_ActionResetAll_triggered()
{
    const int role = R_MessageBox(QMessageBox::Warning, QStringLiteral("Are you sure you want to reset all options?"),
                                  QStringLiteral("&Reset All"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
                                  QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return;
    for (int page = 0; page < kNumPages; ++page)
        ResetOptions(page);
}

void TFormOptions::on_ActionResetApplication_triggered()
{
    const int role = R_MessageBox(
        QMessageBox::Warning,
        QStringLiteral("Are you sure you want to reset the entire application? (this requires restarting the "
                       "application)"),
        QStringLiteral("&Reset Application"), QMessageBox::AcceptRole, QStringLiteral("&Cancel"),
        QMessageBox::RejectRole);
    if (role != QMessageBox::AcceptRole)
        return;
    fRestartRequest = kRestartResetAll;
    reject();
}
