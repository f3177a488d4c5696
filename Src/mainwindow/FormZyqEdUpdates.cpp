// The update timer, the news request and its storage, the manual version check and the notices that new
// repository records bring.

#include "FormRepository.h"
#include "FormStartup.h"
#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RFloatingDockWindow.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRepository.h"

#include <QApplication>
#include <QNetworkReply>
#include <QSplashScreen>
#include <memory>

namespace {

constexpr char kNewsPath[] = "cgibin/zyqeditor_check_news_5k.php";
constexpr char kNewsHead[] = "<ZyqEditorNews ";
constexpr int kNewsHeadLength = 15;
constexpr int kNewsLimit = 65536;
constexpr int kTimerThrottleSeconds = 300;
constexpr qint64 kDaySeconds = 86400;

QDateTime SystemNow()
{
    return QDateTime::currentDateTime();
}

QDateTime (*gUpdateClock)() = &SystemNow;

// Why the last check the user asked for got no news, for the message that says so.
QString gUpdateFailure;

QString TransferFailure(int error)
{
    switch (error) {
    case RApplication::kHttpTimedOut:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The server did not answer in time.");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The server refused the connection.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The server closed the connection.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The server's name could not be resolved.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A secure connection to the server could not be made.");
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return QStringLiteral("The server reported an error.");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("The server has no news page at this address.");
    case 0:
        return QStringLiteral("The transfer could not be started.");
    default:
        return QStringLiteral("Network error ") + QString::number(error) + QLatin1Char('.');
    }
}

} // namespace

void TFormZyqEd::SetUpdateClock(QDateTime (*clock)())
{
    gUpdateClock = clock ? clock : &SystemNow;
}

QDateTime TFormZyqEd::UpdateNow()
{
    return gUpdateClock();
}

QString TFormZyqEd::GetNewsAddress()
{
    return gConfig ? gConfig->GetUpdateAddress() + QLatin1String(kNewsPath) : QString();
}

bool TFormZyqEd::IsNoDialogActive() const
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return false;
    return active == FormZyqEdWindow || active == window() || active == FormSplash ||
           qobject_cast<RFloatingDockWindow*>(active) != nullptr;
}

void TFormZyqEd::On_AppUpdateTimer_timeout()
{
    if (gProgressMain && gProgressMain->depth.load() > 0)
        return;
    const QDateTime now = UpdateNow();
    if (fLastAppUpdate.isValid() && fLastAppUpdate.secsTo(now) < kTimerThrottleSeconds)
        return;
    fLastAppUpdate = now;
    if (!gConfig)
        return;
    if (IsNoDialogActive()) {
        if (gConfig->fShowNewVersion)
            TFormStartup::CheckNewVersion(1);
        if (CheckForRepositoryNewRecords() > 0) {
            CheckForRepositoryShowDialog();
            return;
        }
    }
    if (gConfig->fUpdatePending) {
        gConfig->fUpdatePending = 0;
        gConfig->Write();
    }
    if (CheckForUpdates(0) != 201)
        CheckForRepositoryUpdate(0);
}

int TFormZyqEd::CheckForUpdates(int force)
{
    if (gNoInterface || !gConfig)
        return 0;
    if (!force && (!gConfig->fCheckUpdates || gConfig->fUpdateDays <= 0))
        return 0;
    const QDateTime now = UpdateNow();
    const QDateTime last = gConfig->fLastUpdateCheck;
    const qint64 elapsed = last.isValid() ? last.secsTo(now) : 0;
    const qint64 interval = qint64(gConfig->fUpdateDays) * kDaySeconds;
    if (!force) {
        if (!last.isValid()) {
            // The first opportunity only starts the clock.
            gConfig->fLastUpdateCheck = now;
            return 0;
        }
        if (elapsed < interval)
            return 0;
        gConfig->fUpdatePending = 1;
        gConfig->fLastUpdateCheck = now;
        if (gApplication)
            gApplication->HttpDownloadStringDelay(GetNewsAddress(), nullptr, this,
                                                  &TFormZyqEd::On_HttpDownloadNewsFinished);
        return 201;
    }
    // Asked for by the user: the server is asked every time, so that the answer is today's.
    gConfig->fUpdatePending = 1;
    R_ShowStatusMessage(QStringLiteral("Checking for updates..."));
    QCoreApplication::processEvents();
    char* buffer = nullptr;
    int size = kNewsLimit;
    int result = -1;
    int error = 0;
    gUpdateFailure.clear();
    if (!gApplication) {
        gUpdateFailure = TransferFailure(0);
    } else if (gApplication->HttpDownloadString(GetNewsAddress(), &buffer, &size, 1, &error) != 0) {
        gUpdateFailure = TransferFailure(error);
    } else if (On_HttpDownloadNewsFinished(buffer, size) == 0) {
        gUpdateFailure = QStringLiteral("The server's answer was not the news.");
    } else {
        gConfig->fLastUpdateCheck = UpdateNow();
        result = 0;
    }
    delete[] buffer;
    R_ClearStatusMessage();
    return result;
}

int TFormZyqEd::On_HttpDownloadNewsFinished(char* data, int length)
{
    if (!data || !gConfig)
        return 0;
    const qsizetype size = length < 0 ? qsizetype(qstrlen(data)) : qsizetype(length);
    if (size < kNewsHeadLength || qstrncmp(data, kNewsHead, kNewsHeadLength) != 0)
        return 0;
    gConfig->fNews = QString::fromUtf8(data, size);
    gConfig->Write();
    return 1;
}

void TFormZyqEd::on_ActionHelpCheckNewVersion_triggered()
{
    if (CheckForUpdates(1) == -1)
        R_ShowError(QStringLiteral("Could not reach the update server. ") + gUpdateFailure +
                    QStringLiteral("\nPlease check your internet connection and your firewall; the server may be "
                                   "unavailable at this time."));
    else if (!TFormStartup::CheckNewVersion(0))
        R_ShowInfo(QStringLiteral("Your current version (") + QLatin1String(RApplication::kVersion) +
                   QStringLiteral(") is up to date. No new version is available."));
    RestoreFocus(1);
}

int TFormZyqEd::CheckForRepositoryShowDialog()
{
    if (!gConfig || !gConfig->fShowRepositoryDialog)
        return 0;
    ShowRepositoryDialog(-3, nullptr, 0);
    return 1;
}
