#include "RUpdateCommands.h"

#include "FormStartup.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRepositoryCommands.h"
#include "RUpdateCommandsHost.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace {

constexpr char kNewsPath[] = "cgibin/zyqeditor_check_news_5k.php";
constexpr char kNewsHead[] = "<ZyqEditorNews ";
constexpr int kNewsHeadLength = 15;
constexpr int kNewsLimit = 65536;
constexpr int kTimerIntervalMs = 600000;
constexpr int kTimerThrottleSeconds = 300;
constexpr qint64 kDaySeconds = 86400;

QDateTime SystemNow()
{
    return QDateTime::currentDateTime();
}

QDateTime (*gUpdateClock)() = &SystemNow;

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

RUpdateCommands::RUpdateCommands(RUpdateCommandsHost& host, RRepositoryCommands& repository)
    : fHost(host), fRepository(repository)
{
    connect(&fTimer, &QTimer::timeout, this, &RUpdateCommands::TimerRun);
    fTimer.start(kTimerIntervalMs);
}

void RUpdateCommands::SetClock(QDateTime (*clock)())
{
    gUpdateClock = clock ? clock : &SystemNow;
}

QDateTime RUpdateCommands::Now()
{
    return gUpdateClock();
}

QString RUpdateCommands::GetNewsAddress()
{
    return gConfig ? gConfig->GetUpdateAddress() + QLatin1String(kNewsPath) : QString();
}

bool RUpdateCommands::IsNoDialogActive()
{
    return fHost.IsNoDialogActive();
}

void RUpdateCommands::TimerRun()
{
    if (gProgressMain && gProgressMain->depth.load() > 0)
        return;
    const QDateTime now = Now();
    if (fLastTimerRun.isValid() && fLastTimerRun.secsTo(now) < kTimerThrottleSeconds)
        return;
    fLastTimerRun = now;
    if (!gConfig)
        return;
    if (IsNoDialogActive()) {
        if (gConfig->fShowNewVersion)
            TFormStartup::CheckNewVersion(1);
        if (fRepository.CheckForNewRecords() > 0) {
            ShowNewRecords();
            return;
        }
    }
    if (gConfig->fUpdatePending) {
        gConfig->fUpdatePending = 0;
        gConfig->Write();
    }
    if (CheckForUpdates(0) != 201)
        fRepository.CheckForUpdate(0);
}

int RUpdateCommands::CheckForUpdates(int force)
{
    if (gNoInterface || !gConfig)
        return 0;
    if (!force && (!gConfig->fCheckUpdates || gConfig->fUpdateDays <= 0))
        return 0;
    const QDateTime now = Now();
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
            gApplication->HttpDownloadStringDelay(GetNewsAddress(), nullptr, this, &RUpdateCommands::NewsArrived);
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
    fFailure.clear();
    if (!gApplication) {
        fFailure = TransferFailure(0);
    } else if (gApplication->HttpDownloadString(GetNewsAddress(), &buffer, &size, 1, &error) != 0) {
        fFailure = TransferFailure(error);
    } else if (NewsArrived(buffer, size) == 0) {
        fFailure = QStringLiteral("The server's answer was not the news.");
    } else {
        gConfig->fLastUpdateCheck = Now();
        result = 0;
    }
    delete[] buffer;
    R_ClearStatusMessage();
    return result;
}

int RUpdateCommands::NewsArrived(char* data, int length)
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

void RUpdateCommands::CheckNewVersion()
{
    if (CheckForUpdates(1) == -1)
        R_ShowError(QStringLiteral("Could not reach the update server. ") + fFailure +
                    QStringLiteral("\nPlease check your internet connection and your firewall; the server may be "
                                   "unavailable at this time."));
    else if (!TFormStartup::CheckNewVersion(0))
        R_ShowInfo(QStringLiteral("Your current version (") + QLatin1String(RApplication::kVersion) +
                   QStringLiteral(") is up to date. No new version is available."));
    fHost.ReturnFocus();
}

int RUpdateCommands::ShowNewRecords()
{
    if (!gConfig || !gConfig->fShowRepositoryDialog)
        return 0;
    fRepository.ShowDialog(-3, nullptr, 0);
    return 1;
}
