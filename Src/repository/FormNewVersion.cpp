#include "FormNewVersion.h"

#include "RApplication.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RUtilInterface.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QResizeEvent>
#include <QShowEvent>

TFormNewVersion* FormNewVersion = nullptr;

namespace {

QString WebPage(const char* page)
{
    return gConfig ? gConfig->GetWebAddress() + QLatin1String(page) : QString();
}

} // namespace

TFormNewVersion::TFormNewVersion(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    for (QLabel* bullet : {ArrowDownload, ArrowInfo, ArrowRelease})
        R_CheckHiresPixmap(bullet, QStringLiteral(":/Icons/resources/ArrowBullet.png"));
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    connect(LinkDownload, &QLabel::linkActivated, this, &TFormNewVersion::on_LinkDownload_linkActivated);
    connect(LinkInfo, &QLabel::linkActivated, this, &TFormNewVersion::on_LinkInfo_linkActivated);
    connect(LinkRelease, &QLabel::linkActivated, this, &TFormNewVersion::on_LinkRelease_linkActivated);
    connect(CheckKeepInformed, &QCheckBox::clicked, this, &TFormNewVersion::on_CheckKeepInformed_clicked);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormNewVersion::on_ButtonClose_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormNewVersion::on_ActionHelp_triggered);
}

void TFormNewVersion::Setup(const QString& newVersion)
{
    // The form's own texts hold the placeholders, so every showing names the version it was given.
    retranslateUi(this);
    LabelNewVersion->setText(LabelNewVersion->text().replace(QLatin1String("(V)"), newVersion));
    LabelInfo->setText(LabelInfo->text()
                           .replace(QLatin1String("(V)"), newVersion)
                           .replace(QLatin1String("(O)"), QLatin1String(RApplication::kVersion)));
}

QString TFormNewVersion::GetDownloadAddress()
{
    return WebPage("download/");
}

QString TFormNewVersion::GetInfoAddress()
{
    return WebPage("latest/");
}

QString TFormNewVersion::GetReleaseAddress()
{
    return WebPage("releasenotes/");
}

void TFormNewVersion::showEvent(QShowEvent* event)
{
    CheckKeepInformed->setChecked(gConfig && gConfig->fShowNewVersion && gConfig->fCheckUpdates);
    QDialog::showEvent(event);
}

void TFormNewVersion::paintEvent(QPaintEvent*) {}

void TFormNewVersion::resizeEvent(QResizeEvent* event)
{
    // The wrapped texts always fit the width the dialog has.
    if (layout())
        setMinimumSize(0, layout()->heightForWidth(event->size().width()));
    QDialog::resizeEvent(event);
}

void TFormNewVersion::on_LinkDownload_linkActivated(const QString&)
{
    R_OpenBrowser(GetDownloadAddress());
}

void TFormNewVersion::on_LinkInfo_linkActivated(const QString&)
{
    R_OpenBrowser(GetInfoAddress());
}

void TFormNewVersion::on_LinkRelease_linkActivated(const QString&)
{
    R_OpenBrowser(GetReleaseAddress());
}

void TFormNewVersion::on_CheckKeepInformed_clicked(bool checked)
{
    if (!gConfig)
        return;
    gConfig->fShowNewVersion = checked ? 1 : 0;
    if (checked)
        gConfig->fCheckUpdates = 1;
}

void TFormNewVersion::on_ButtonClose_clicked()
{
    reject();
}

void TFormNewVersion::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("OptionsGeneral", nullptr);
}
