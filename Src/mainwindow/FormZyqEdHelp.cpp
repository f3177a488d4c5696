// The Help menu's topics, release notes, web pages, support form and about box.

#include "FormAbout.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RUtilInterface.h"

#include <QUrl>
#include <memory>

QString TFormZyqEd::GetWebPage(const char* page)
{
    const QString web = gConfig ? gConfig->GetWebAddress() : QString();
    return web.isEmpty() ? QString() : web + QLatin1String(page);
}

QString TFormZyqEd::GetSupportFormAddress()
{
    const QString folder = GetWebPage("support/");
    if (folder.isEmpty())
        return QString();
    QString subject = QStringLiteral("Support for Zyq Editor v") + QLatin1String(RApplication::kVersion) +
                      QLatin1Char(' ') + RApplication::GetVersionBitStr();
    if (RApplication::IsPortable())
        subject += QStringLiteral(" Portable");
    subject += QStringLiteral(" Linux");
    return folder + QStringLiteral("support_form.html?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(subject.left(255)));
}

void TFormZyqEd::on_ActionHelpReleaseNotes_triggered()
{
    RHelp::ShowTopic("ReleaseNotes", nullptr);
}

void TFormZyqEd::on_ActionHelpGlimtrax_triggered()
{
    R_OpenBrowser(GetWebPage(""));
}

void TFormZyqEd::on_ActionHelpHomepage_triggered()
{
    R_OpenBrowser(GetWebPage("zyqeditor/"));
}

void TFormZyqEd::on_ActionHelpSupportForum_triggered()
{
    R_OpenBrowser(GetWebPage("forum/"));
}

void TFormZyqEd::on_ActionHelpSupportWeb_triggered()
{
    R_OpenBrowser(GetWebPage("support/"));
}

void TFormZyqEd::on_ActionHelpSupportEmail_triggered()
{
    R_OpenBrowser(GetSupportFormAddress());
}

void TFormZyqEd::on_ActionHelpAbout_triggered()
{
    QWidget* parent = FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(this);
    auto about = std::make_unique<TFormAbout>(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FormAbout = about.get();
    about->exec();
    about.reset();
    FormAbout = nullptr;
}
