#include "RHelpCommands.h"

#include "RApplication.h"
#include "RConfig.h"
#include "RHelp.h"
#include "RHelpCommandsHost.h"
#include "RMessages.h"
#include "RUtilInterface.h"

#include <QUrl>

namespace {

// A web page of the Help menu; without a browser to show it the user is told where it is.
void OpenWebPage(const QString& address)
{
    if (!R_OpenBrowser(address))
        R_ShowError(QStringLiteral("Could not open the web page '") + address +
                    QStringLiteral("': no web browser could be started."));
}

} // namespace

void RHelpCommands::Topics()
{
    if (!fHost.ShowContextHelp())
        RHelp::ShowContents();
}

QString RHelpCommands::GetWebPage(const char* page)
{
    const QString web = gConfig ? gConfig->GetWebAddress() : QString();
    return web.isEmpty() ? QString() : web + QLatin1String(page);
}

QString RHelpCommands::GetSupportFormAddress()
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

void RHelpCommands::ReleaseNotes()
{
    RHelp::ShowTopic("ReleaseNotes", nullptr);
}

void RHelpCommands::MakerPage()
{
    OpenWebPage(GetWebPage(""));
}

void RHelpCommands::Homepage()
{
    OpenWebPage(GetWebPage("zyqeditor/"));
}

void RHelpCommands::SupportForum()
{
    OpenWebPage(GetWebPage("forum/"));
}

void RHelpCommands::SupportWeb()
{
    OpenWebPage(GetWebPage("support/"));
}

void RHelpCommands::SupportEmail()
{
    OpenWebPage(GetSupportFormAddress());
}

void RHelpCommands::About()
{
    fHost.ShowAbout();
}
