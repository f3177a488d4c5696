#include "FormRepositoryTerms.h"

#include "RDialogButtons.h"
#include "RHelp.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QPushButton>
#include <QShowEvent>
#include <memory>

TFormRepositoryTerms* FormRepositoryTerms = nullptr;

TFormRepositoryTerms::TFormRepositoryTerms(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    fAgree = R_ReplaceDialogButtons(this, ButtonBox, tr("&Agree"), &fCancel, nullptr);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormRepositoryTerms::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormRepositoryTerms::on_ActionHelp_triggered);
}

int TFormRepositoryTerms::AskToAcceptTerms(int kind, QWidget* parent)
{
    std::unique_ptr<TFormRepositoryTerms> dialog(
        new TFormRepositoryTerms(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    FormRepositoryTerms = dialog.get();
    dialog->Setup(kind);
    const int result = dialog->exec();
    dialog.reset();
    FormRepositoryTerms = nullptr;
    return result == QDialog::Accepted ? 1 : 0;
}

QString TFormRepositoryTerms::GetTermsText(int kind)
{
    const QString heading = kind ? QStringLiteral("Zyq Editor Repository Terms of Use - Submitting Files")
                                 : QStringLiteral("Zyq Editor Repository Terms of Use - Installing Files");
    QStringList paragraphs;
    if (kind) {
        paragraphs << QStringLiteral("By submitting a file you release it into the public domain: anyone may use it "
                                     "for any purpose, commercial or not.")
                   << QStringLiteral("A submission is not guaranteed to be included in the repository. Glimtrax "
                                     "reviews every submission and may decline, remove or change a file or its "
                                     "description at any time without notice.")
                   << QStringLiteral("No support for people who download your file is guaranteed. If you would like "
                                     "to be contacted about your file, put your e-mail address into it.");
    } else {
        paragraphs << QStringLiteral("The files in the repository come largely from third parties. Glimtrax gives no "
                                     "guarantee of support, except for the scripts and templates installed by "
                                     "default with the program.")
                   << QStringLiteral("You use every file at your own risk. Glimtrax takes no liability for any damage "
                                     "caused by running a file from the repository.")
                   << QStringLiteral("Each file is reviewed before it is listed. Please report any problem with a "
                                     "file to Glimtrax; when a file holds its author's e-mail address, you may also "
                                     "contact the author.");
    }
    return QStringLiteral("<font size='+2'><b>") + heading + QStringLiteral("</b></font><br><br>") +
           paragraphs.join(QStringLiteral("<br><br>")) + QStringLiteral("<br>");
}

void TFormRepositoryTerms::Setup(int kind)
{
    LabelTerms->setText(QStringLiteral("Please agree to the following terms before ") +
                        (kind ? QStringLiteral("submitting files to") : QStringLiteral("installing files from")) +
                        QStringLiteral(" the Zyq Editor Repository:"));
    EditTerms->setHtml(GetTermsText(kind));
}

void TFormRepositoryTerms::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fAgree)
        accept();
    else if (button == fCancel)
        reject();
}

void TFormRepositoryTerms::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("OptionsRepository", nullptr);
}

void TFormRepositoryTerms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fAgree->setFocus();
}
