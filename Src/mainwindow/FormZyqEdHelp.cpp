// The Help menu's topics, release notes, web pages, support form and about box.

#include "FormAbout.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RMainGlobals.h"
#include "RMessages.h"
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

namespace {

// A web page of the Help menu; without a browser to show it the user is told where it is.
void OpenWebPage(const QString& address)
{
    if (!R_OpenBrowser(address))
        R_ShowError(QStringLiteral("Could not open the web page '") + address +
                    QStringLiteral("': no web browser could be started."));
}

} // namespace

void TFormZyqEd::on_ActionHelpReleaseNotes_triggered()
{
    RHelp::ShowTopic("ReleaseNotes", nullptr);
}

void TFormZyqEd::on_ActionHelpGlimtrax_triggered()
{
    OpenWebPage(GetWebPage(""));
}

void TFormZyqEd::on_ActionHelpHomepage_triggered()
{
    OpenWebPage(GetWebPage("zyqeditor/"));
}

void TFormZyqEd::on_ActionHelpSupportForum_triggered()
{
    OpenWebPage(GetWebPage("forum/"));
}

void TFormZyqEd::on_ActionHelpSupportWeb_triggered()
{
    OpenWebPage(GetWebPage("support/"));
}

void TFormZyqEd::on_ActionHelpSupportEmail_triggered()
{
    OpenWebPage(GetSupportFormAddress());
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
