#include "FormRepositoryDelete.h"

#include "RChangeRecord.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RSubmitButtons.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QDate>
#include <QPushButton>
#include <QShowEvent>
#include <QToolTip>

TFormRepositoryDelete* FormRepositoryDelete = nullptr;

namespace {

enum : int
{
    kFileName = 0,
    kVersion = 2,
    kDeleteMarker = 12,
    kDate = 15,
    kChangeAuthor = 16,
    kChanges = 17
};

} // namespace

TFormRepositoryDelete::TFormRepositoryDelete(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    const RSubmitButtons buttons = R_PrepareSubmitForm(this, ActionHelp, ButtonBox);
    fSubmit = buttons.submit;
    fCancel = buttons.cancel;
    fHelp = buttons.help;
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormRepositoryDelete::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormRepositoryDelete::on_ActionHelp_triggered);
    for (QToolButton* hint : {static_cast<QToolButton*>(HintAuthor), static_cast<QToolButton*>(HintReason),
                              static_cast<QToolButton*>(HintEmail)})
        connect(hint, &QToolButton::clicked, this, &TFormRepositoryDelete::ShowHint);
    if (gConfig) {
        EditAuthor->setText(gConfig->fSubmitAuthor);
        EditEmail->setText(gConfig->fSubmitEmail);
    }
}

void TFormRepositoryDelete::Setup(int, const QString& filename)
{
    fFilename = filename;
    LabelInfo->setText(QStringLiteral("Use this form to request deletion of the file '") + filename +
                       QStringLiteral("' from the repository:"));
    ComboVersion->clear();
    ComboVersion->addItem(QStringLiteral("All"));
    if (gRepository) {
        for (int i = gRepository->GetNumChangeRecords() - 1; i >= 0; --i) {
            const RChangeRecord* record = gRepository->GetChangeRecord(i);
            if (record->filename == filename &&
                (record->type == RChangeRecord::kTemplate || record->type == RChangeRecord::kScript) &&
                !(record->flags & RChangeRecord::kWithdrawn))
                ComboVersion->addItem(record->version);
        }
    }
    ComboVersion->setCurrentIndex(0);
    R_FixPalettes(this);
}

void TFormRepositoryDelete::Submit()
{
    if (EditAuthor->text().isEmpty()) {
        R_ShowError(QStringLiteral("Please enter either your name or your initials."));
        EditAuthor->setFocus();
        return;
    }
    if (EditReason->toPlainText().isEmpty()) {
        R_ShowError(QStringLiteral("Please enter the reason for this deletion."));
        EditReason->setFocus();
        return;
    }
    if (!EditEmail->text().contains(QLatin1Char('@'))) {
        R_ShowError(QStringLiteral("Please enter a valid e-mail address. This address will not be published and will "
                                   "only be used to send you a message if there is a problem with your submission."));
        EditEmail->setFocus();
        return;
    }
    if (gConfig) {
        gConfig->fSubmitAuthor = EditAuthor->text();
        gConfig->fSubmitEmail = EditEmail->text();
    }
    fFields.clear();
    for (int i = 0; i < kFieldCount; ++i)
        fFields << QString();
    fFields[kFileName] = fFilename;
    fFields[kVersion] = ComboVersion->currentText();
    fFields[kDeleteMarker] = QStringLiteral("1");
    fFields[kDate] = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    fFields[kChangeAuthor] = EditAuthor->text();
    fFields[kChanges] = EditReason->toPlainText();
    // The server reads the same encoding as from the submit dialog.
    for (QString& field : fFields)
        if (!field.isEmpty())
            field = R_HTMLFromPlainText(field);
    accept();
}

void TFormRepositoryDelete::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fSubmit)
        Submit();
    else if (button == fCancel)
        reject();
    else if (button == fHelp)
        RHelp::ShowTopic("RepositoryMenu", nullptr);
}

void TFormRepositoryDelete::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("RepositoryMenu", nullptr);
}

void TFormRepositoryDelete::ShowHint()
{
    if (auto* button = qobject_cast<QToolButton*>(sender()))
        QToolTip::showText(button->mapToGlobal(QPoint(0, 0)), button->toolTip(), button);
}

void TFormRepositoryDelete::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EditReason->setFocus();
}
