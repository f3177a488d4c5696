#include "FormRepositorySubmit.h"

#include "FormEdit.h"
#include "RChangeRecord.h"
#include "RConfig.h"
#include "RDocumentChromeLink.h"
#include "RHelp.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RRepositoryFrame.h"
#include "RSubmitButtons.h"
#include "RUtilInterface.h"
#include "RUtilMask.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QShowEvent>
#include <QToolTip>

TFormRepositorySubmit* FormRepositorySubmit = nullptr;

namespace {

constexpr int kSlotIDBytes = 7;
// Slots 10 and 11 are read for syntax definition files and are no business of the repository.
constexpr int kShownSlots = 10;

bool IsRequired(int slot)
{
    return slot <= TFormRepositorySubmit::kSlotVersion || slot == TFormRepositorySubmit::kSlotPurpose ||
           slot == TFormRepositorySubmit::kSlotCategory;
}

bool IsVersionChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           (c.unicode() > 127 && c.category() == QChar::Number_DecimalDigit);
}

QString ErrorCell(const QString& text)
{
    return QStringLiteral("<td><font color=red>(Error: ") + text + QStringLiteral(")</font>");
}

} // namespace

TFormRepositorySubmit::TFormRepositorySubmit(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    const RSubmitButtons buttons = R_PrepareSubmitForm(this, ActionHelp, ButtonBox);
    fSubmit = buttons.submit;
    fCancel = buttons.cancel;
    fHelp = buttons.help;
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormRepositorySubmit::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormRepositorySubmit::on_ActionHelp_triggered);
    connect(HintAuthor, &QToolButton::clicked, this, &TFormRepositorySubmit::on_HintAuthor_clicked);
    connect(HintChanges, &QToolButton::clicked, this, &TFormRepositorySubmit::on_HintChanges_clicked);
    connect(HintEmail, &QToolButton::clicked, this, &TFormRepositorySubmit::on_HintEmail_clicked);
    connect(ButtonAddCategory, &QPushButton::clicked, this, &TFormRepositorySubmit::on_ButtonAddCategory_clicked);
    connect(ButtonAddHistory, &QPushButton::clicked, this, &TFormRepositorySubmit::on_ButtonAddHistory_clicked);
    if (gConfig) {
        EditAuthor->setText(gConfig->fSubmitAuthor);
        EditEmail->setText(gConfig->fSubmitEmail);
    }
}

TFormRepositorySubmit* TFormRepositorySubmit::Instance()
{
    if (!FormRepositorySubmit) {
        RRepositoryFrame* frame = gRepository ? gRepository->GetFrame() : nullptr;
        FormRepositorySubmit =
            new TFormRepositorySubmit(frame ? frame->GetDialogParent() : nullptr,
                                      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    return FormRepositorySubmit;
}

void TFormRepositorySubmit::Setup(int type, TFormEdit* document)
{
    fType = type;
    fDocument = document;
    ExtractDocumentHeader(fHeaderValues, document, 0);
    for (QString& value : fHeaderValues)
        if (!value.isEmpty())
            value = R_HTMLFromPlainText(value);
    const QString typeName = type ? QStringLiteral("script") : QStringLiteral("template");
    const QString baseName = document ? R_GetBaseName(document->GetFilename()) : QString();

    QString summary = QStringLiteral("<table>");
    bool errors = false;
    for (int slot = 0; slot < kShownSlots; ++slot) {
        const QString name = QString::fromLatin1(gHeaderNames[slot]);
        const QString row = QStringLiteral("<tr><td>") + name + QStringLiteral(": ");
        const QString& value = fHeaderValues[slot];
        if (value.isEmpty()) {
            if (IsRequired(slot)) {
                summary += row + ErrorCell(QStringLiteral("Missing the '") + name +
                                           QStringLiteral("' section in the comments header."));
                errors = true;
            }
            continue;
        }
        QString error;
        if (slot == kSlotFile) {
            const QString extension = R_GetExtension(baseName);
            if (value != R_HTMLFromPlainText(baseName))
                error = QStringLiteral("File name '") + value +
                        QStringLiteral("' does not match the file name of the current file '") +
                        R_HTMLFromPlainText(baseName) + QStringLiteral("'.");
            else if (type == 0 && extension != QLatin1String(".bt"))
                error = QStringLiteral("File name '") + value + QStringLiteral("' must have the extension '.bt'.");
            else if (type != 0 && extension != QLatin1String(".zsc"))
                error = QStringLiteral("File name '") + value + QStringLiteral("' must have the extension '.zsc'.");
        } else if (slot == kSlotVersion) {
            if (!std::all_of(value.cbegin(), value.cend(), IsVersionChar)) {
                error = QStringLiteral("The version number '") + value +
                        QStringLiteral("' must contain only numbers or periods.");
            } else if (const RChangeRecord* record =
                           gRepository ? gRepository->FindChangeRecord(type, baseName, QString(), 0, 0, 0) : nullptr) {
                if (!(record->flags & RChangeRecord::kWithdrawn))
                    fHeaderValues[kSlotUpdatesVersion] = record->version;
                if (R_CompareVersions(value, record->version) <= 0)
                    error = QStringLiteral("Version number must be greater than '") + record->version +
                            QStringLiteral("'.");
            }
        } else if (slot == kSlotIDBytes) {
            QString message;
            if (!R_CheckIDBytesValid(value, &message))
                error = QStringLiteral("Invalid ID Bytes: ") + message + QStringLiteral(".");
        }
        if (!error.isEmpty()) {
            summary += row + ErrorCell(error);
            errors = true;
        } else {
            summary += row + QStringLiteral("<td>") + value;
        }
    }

    const QString& version = fHeaderValues[kSlotVersion];
    if (!version.isEmpty()) {
        summary += QStringLiteral("<tr><td>History: ");
        if (fHeaderValues[kSlotHistoryState] == QLatin1String(":")) {
            summary += QStringLiteral("<tr><td colspan=2>&nbsp; &nbsp; <font color=red>(Error: Could not parse first "
                                      "line in the History. A colon ':' was not found)</font>");
            errors = true;
        } else if (fHeaderValues[kSlotHistoryVersion] == version) {
            for (int i = 0; i < 4; ++i) {
                const QString name = QString::fromLatin1(gHistoryNames[i]);
                const QString& value = fHeaderValues[kSlotHistoryVersion + i];
                summary += QStringLiteral("<tr><td>&nbsp; &nbsp; ") + name + QStringLiteral(":<td>");
                if (value.isEmpty()) {
                    summary += QStringLiteral("<font color=red>(Error: Missing the ") + name.toLower() +
                               QStringLiteral(" in the history for this version).</font>");
                    errors = true;
                } else {
                    summary += value;
                }
            }
        } else {
            summary += QStringLiteral("<tr><td colspan=2>&nbsp; &nbsp; <font color=red>(Error: Missing the history "
                                      "information for version '") +
                       version + QStringLiteral("')</font>");
            errors = true;
        }
    }
    summary += QStringLiteral("</table>");
    fSummary = summary;
    EditInfo->setHtml(summary);

    QString info = QStringLiteral("The following information has been extracted from the comments at the beginning "
                                  "of the ") +
                   typeName + QStringLiteral(". ");
    if (errors)
        info += QStringLiteral("<font color=red>Please correct the following errors before submitting your "
                               "file:</font>");
    else
        info += QStringLiteral("Please ensure this information is correct before submitting your file. Please note "
                               "that all submissions will be reviewed by Glimtrax Software before inclusion in the "
                               "repository.");
    LabelInfo->setText(info);

    fSubmit->setEnabled(!errors);
    const bool noCategory = fHeaderValues[kSlotCategory].isEmpty();
    GroupCategory->setVisible(noCategory);
    GroupHistory->setTitle(version.isEmpty() ? QStringLiteral("History Information")
                                             : QStringLiteral("History Information for Version ") + version);
    GroupHistory->setVisible(fHeaderValues[kSlotHistoryVersion] != version);
    GroupContact->setVisible(!errors);
    if (noCategory) {
        ComboCategory->clear();
        if (gRepository)
            ComboCategory->addItems(gRepository->GetCategoryList(type));
        ComboCategory->setCurrentIndex(0);
    }
    R_FixPalettes(this);
}

void TFormRepositorySubmit::Submit()
{
    if (!EditEmail->text().contains(QLatin1Char('@'))) {
        R_ShowError(QStringLiteral("Please enter a valid e-mail address. This address will not be published and will "
                                   "only be used to send you a message if there is a problem with your submission."));
        EditEmail->setFocus();
        return;
    }
    if (gConfig)
        gConfig->fSubmitEmail = EditEmail->text();
    accept();
}

void TFormRepositorySubmit::SaveAndRefresh()
{
    if (RDocumentChromeLink* chrome = R_GetDocumentChromeLink())
        chrome->SaveDocument(fDocument);
    Setup(fType, fDocument);
}

void TFormRepositorySubmit::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fSubmit)
        Submit();
    else if (button == fCancel)
        reject();
    else if (button == fHelp)
        RHelp::ShowTopic("RepositorySubmit", nullptr);
}

void TFormRepositorySubmit::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("RepositorySubmit", nullptr);
}

void TFormRepositorySubmit::on_HintAuthor_clicked()
{
    ShowHint(HintAuthor);
}

void TFormRepositorySubmit::on_HintChanges_clicked()
{
    ShowHint(HintChanges);
}

void TFormRepositorySubmit::on_HintEmail_clicked()
{
    ShowHint(HintEmail);
}

void TFormRepositorySubmit::ShowHint(QWidget* button)
{
    QToolTip::showText(button->mapToGlobal(QPoint(0, 0)), button->toolTip(), button);
}

void TFormRepositorySubmit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fSubmit->setFocus();
}
