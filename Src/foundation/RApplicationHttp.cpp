#include "RApplication.h"
#include "RHttpAnswer.h"
#include "RProgress.h"
#include "RSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

int gHttpTimeout = RApplication::kHttpDefaultTimeout;

// A file answer is moved to its file in pieces of this size.
constexpr qint64 kFilePiece = 256 * 1024;

// At most max of the bytes the reply holds. QIODevice::read(max) makes room for max bytes before it reads, so a
// generous limit (the room left for an answer, up to tens of megabytes) would be allocated for every piece that
// arrives.
QByteArray ReadHeld(QNetworkReply* reply, qint64 max)
{
    const qint64 count = std::min(max, reply->bytesAvailable());
    return count > 0 ? reply->read(count) : QByteArray();
}

// Whether the target is something other than a plain file (a device): written directly, never replaced.
bool IsSpecialFile(const QString& fileName)
{
    struct stat info;
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 && !S_ISREG(info.st_mode) &&
           !S_ISDIR(info.st_mode);
}

// A redirect may stay on its host (not from https to http) or go to a host the options name.
bool RedirectAllowed(const QUrl& from, const QUrl& to)
{
    if (from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"))
        return false;
    const QString host = to.host();
    if (host.compare(from.host(), Qt::CaseInsensitive) == 0)
        return true;
    if (!gSettings)
        return false;
    for (const QString& allowed : gSettings->GetRedirectHosts())
        if (host.compare(allowed, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ReplyShort(QNetworkReply* reply, qint64 received)
{
    return R_HttpAnswerShort(reply->rawHeader("Content-Length"), reply->rawHeader("Content-Encoding"),
                             reply->rawHeader("Transfer-Encoding"), received);
}

} // namespace

void RApplication::SetHttpTimeoutForTest(int milliseconds)
{
    gHttpTimeout = milliseconds > 0 ? milliseconds : kHttpDefaultTimeout;
}

QNetworkAccessManager* RApplication::GetNetworkAccessManager()
{
    if (!fNetworkManager) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        fNetworkManager = new QNetworkAccessManager();
    }
    return fNetworkManager;
}

QNetworkReply* RApplication::SendRequest(const QString& url, QHttpMultiPart* body, qint64 readBound)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    // SSL errors are never ignored: a certificate the system does not trust fails the transfer.
    request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (body) {
        reply = GetNetworkAccessManager()->post(request, body);
        body->setParent(reply);
    } else {
        reply = GetNetworkAccessManager()->get(request);
    }
    if (readBound > 0) {
        // The library passes the bound to its network thread behind the request it has already started there; the
        // sooner it follows, the fewer bytes can overtake it. Over TLS the handshake waits for this thread's
        // events, so the bound is there before the request goes out; over plain HTTP the first bytes of a fast
        // answer may still come unbounded.
        reply->setReadBufferSize(readBound);
    }
    connect(reply, &QNetworkReply::redirected, this, &RApplication::On_HttpRedirected);
    return reply;
}

void RApplication::On_HttpRedirected(const QUrl& url)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (RedirectAllowed(reply->request().url(), reply->url().resolved(url))) {
        emit reply->redirectAllowed();
        return;
    }
    // The synchronous wait learns why; the abort's own error must not replace that.
    disconnect(reply, &QNetworkReply::errorOccurred, this, nullptr);
    if (reply != fPendingDelayReply)
        On_HttpError(kHttpRedirectRefused);
    reply->abort();
}

int RApplication::OpenHttpFile(const QString& fileName)
{
    fHttpFileWritten = IsSpecialFile(fileName) ? fileName : fileName + QStringLiteral(".part");
    fHttpFile = std::make_unique<QFile>(fHttpFileWritten);
    if (!fHttpFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fHttpFile.reset();
        return kHttpCannotOpen;
    }
    return 0;
}

void RApplication::TakeReplyBytesToFile(QNetworkReply* reply)
{
    if (!fHttpFile || fHttpFileResult != 0)
        return;
    fHttpFileHeldPeak = std::max(fHttpFileHeldPeak, reply->bytesAvailable());
    QByteArray piece;
    while (reply->bytesAvailable() > 0) {
        piece = ReadHeld(reply, kFilePiece);
        if (piece.isEmpty())
            break;
        if (fHttpFile->write(piece) != piece.size()) {
            fHttpFileResult = kHttpCannotWrite;
            if (fHttpWaitState == 0)
                fHttpWaitState = 1; // the rest is not read
            return;
        }
    }
}

int RApplication::FinishHttpFile(const QString& fileName, bool keep)
{
    if (!fHttpFile)
        return fHttpFileResult;
    int result = fHttpFileResult;
    fHttpFile->close();
    if (result == 0 && fHttpFile->error() != QFileDevice::NoError)
        result = kHttpCannotWrite;
    fHttpFile.reset();
    const bool replaces = fHttpFileWritten != fileName;
    if (keep && result == 0 && replaces &&
        std::rename(QFile::encodeName(fHttpFileWritten).constData(), QFile::encodeName(fileName).constData()) != 0)
        result = kHttpCannotWrite;
    if ((!keep || result != 0) && replaces)
        QFile::remove(fHttpFileWritten);
    return result;
}

void RApplication::TakeReplyBytes(QNetworkReply* reply)
{
    if (fHttpLimit < 0)
        return;
    const qint64 room = fHttpLimit - fHttpAnswer.size();
    if (room > 0)
        fHttpAnswer += ReadHeld(reply, room);
    if (fHttpAnswer.size() >= fHttpLimit && fHttpWaitState == 0)
        fHttpWaitState = 1; // the rest is not read
}

int RApplication::HttpDownload(const QString& url, QHttpMultiPart* body, char** buffer, int* size,
                               const QString& fileName, int showProgress, int* error)
{
    // The wait state is shared: a transfer started from an event handled during another's wait is refused.
    if (fHttpBusy) {
        delete body;
        if (error)
            *error = 0;
        return kHttpFailed;
    }
    fHttpBusy = true;
    const bool toFile = !(buffer && size) && !fileName.isEmpty();
    QNetworkReply* reply = SendRequest(url, body, toFile ? kHttpFileBuffer : 0);
    fHttpWaitState = 0;
    fHttpLastError = 0;
    fHttpAnswer.clear();
    fHttpLimit = -1;
    fHttpFileResult = 0;
    fHttpFileHeldPeak = 0;
    if (buffer && size)
        fHttpLimit = std::max(0, *size);
    if (toFile) {
        fHttpFileResult = OpenHttpFile(fileName);
        if (fHttpFileResult != 0)
            fHttpWaitState = 1; // nothing to wait for
    }
    connect(reply, &QNetworkReply::uploadProgress, this, &RApplication::On_HttpUploadProgress);
    // Member slots, not functors: Qt Network's thread may drop a connection's last reference, and the slot objects
    // of member functions are the ones the thread checker is told about.
    connect(reply, &QNetworkReply::errorOccurred, this, &RApplication::On_HttpReplyError);
    connect(reply, &QNetworkReply::finished, this, &RApplication::On_HttpFinished);
    if (fHttpLimit >= 0 || toFile)
        connect(reply, &QNetworkReply::readyRead, this, &RApplication::On_HttpReadyRead);

    RProgress* progress = nullptr;
    if (showProgress) {
        progress = RProgress::StartProgress(gHttpTimeout);
        if (progress)
            progress->CancelEnabled(true);
    }
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    while (fHttpWaitState == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const qint64 now = clock.elapsed();
        if (progress) {
            progress->UpdateProgress(now - last);
            if (progress->cancelState.load())
                fHttpWaitState = -2;
        }
        last = now;
        if (now >= gHttpTimeout)
            break;
    }
    if (progress)
        progress->PopProgress(true);

    // No signal of the reply may reach the wait state of a later transfer.
    disconnect(reply, nullptr, this, nullptr);
    fHttpBusy = false;
    const int state = fHttpWaitState;
    int result = 0;
    if (state == -1) {
        if (error)
            *error = fHttpLastError;
        result = kHttpFailed;
    } else if (state == 0) {
        if (error)
            *error = kHttpTimedOut;
        reply->abort();
        result = kHttpFailed;
    } else if (state == -2) {
        // A cancelled transfer delivers nothing: a partial answer is not an answer.
        if (error)
            *error = 0;
        reply->abort();
        result = kHttpCancelled;
    } else {
        // The last bytes, then the answer's length: one we stopped reading ourselves (the memory limit, a file that
        // failed) is not judged by it.
        bool cut = false;
        if (buffer && size) {
            TakeReplyBytes(reply);
            cut = reply->isFinished() && fHttpAnswer.size() < fHttpLimit && ReplyShort(reply, fHttpAnswer.size());
        } else if (toFile) {
            TakeReplyBytesToFile(reply);
            cut = reply->isFinished() && fHttpFileResult == 0 && fHttpFile && ReplyShort(reply, fHttpFile->pos());
        }
        if (error)
            *error = cut ? int(QNetworkReply::RemoteHostClosedError) : 0;
        if (cut) {
            result = kHttpFailed;
        } else if (buffer && size) {
            const int count = int(fHttpAnswer.size());
            if (!*buffer)
                *buffer = new char[std::max(1, count)];
            if (count > 0)
                std::memcpy(*buffer, fHttpAnswer.constData(), size_t(count));
            *size = count;
        } else if (toFile) {
            result = FinishHttpFile(fileName, true);
        }
        if (reply->isRunning())
            reply->abort(); // stopped at the memory limit or by the file
    }
    if (toFile)
        FinishHttpFile(fileName, false); // after a failure: the partial file goes
    fHttpAnswer.clear();
    reply->deleteLater();
    return result;
}

int RApplication::HttpDownloadString(const QString& url, QHttpMultiPart* body, char** buffer, int* size,
                                     int showProgress, int* error)
{
    return HttpDownload(url, body, buffer, size, QString(), showProgress, error);
}

int RApplication::HttpDownloadString(const QString& url, char** buffer, int* size, int showProgress, int* error)
{
    return HttpDownload(url, nullptr, buffer, size, QString(), showProgress, error);
}

int RApplication::HttpDownloadFile(const QString& url, QHttpMultiPart* body, const QString& fileName, int showProgress,
                                   int* error)
{
    return HttpDownload(url, body, nullptr, nullptr, fileName, showProgress, error);
}

int RApplication::HttpDownloadFile(const QString& url, const QString& fileName, int showProgress, int* error)
{
    return HttpDownload(url, nullptr, nullptr, nullptr, fileName, showProgress, error);
}

void RApplication::StartDelayedRequest(const QString& url, QHttpMultiPart* body)
{
    if (fPendingDelayReply) {
        // Only the latest request is delivered; the older one goes now.
        QNetworkReply* old = fPendingDelayReply;
        fPendingDelayReply = nullptr;
        disconnect(old, nullptr, this, nullptr);
        old->abort();
        old->deleteLater();
    }
    fDelayAnswer.clear();
    QNetworkReply* reply = SendRequest(url, body);
    fPendingDelayReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &RApplication::On_HttpReadyReadDelay);
    connect(reply, &QNetworkReply::finished, this, &RApplication::On_HttpFinishedDelay);
}

void RApplication::On_HttpReadyReadDelay()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != fPendingDelayReply)
        return;
    const qint64 room = kHttpDelayLimit - fDelayAnswer.size();
    if (room > 0)
        fDelayAnswer += ReadHeld(reply, room);
    if (fDelayAnswer.size() >= kHttpDelayLimit)
        reply->abort(); // finished follows; the cut answer is delivered and judged by its receiver
}

void RApplication::On_HttpFinishedDelay()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (reply == fPendingDelayReply) {
        fPendingDelayReply = nullptr;
        const qint64 room = kHttpDelayLimit - fDelayAnswer.size();
        if (room > 0 && reply->isOpen())
            fDelayAnswer += ReadHeld(reply, room);
        QByteArray answer;
        answer.swap(fDelayAnswer);
        // A failed transfer (a connection closed before the announced length, a refused redirect) delivers nothing:
        // part of an answer is not an answer. Only the cut at the limit, made here, is left to the receiver.
        if (answer.size() < kHttpDelayLimit &&
            (reply->error() != QNetworkReply::NoError || ReplyShort(reply, answer.size())))
            answer.clear();
        // One byte more, so that a receiver may read the answer as a terminated text.
        std::unique_ptr<char[]> buffer(new char[size_t(answer.size()) + 1]);
        std::memcpy(buffer.get(), answer.constData(), size_t(answer.size()));
        buffer[answer.size()] = 0;
        emit HttpDownloadStringFinished(buffer.get(), int(answer.size()));
    }
    reply->deleteLater();
}

void RApplication::On_HttpUploadProgress(qint64 sent, qint64 total)
{
    Q_UNUSED(sent);
    Q_UNUSED(total);
}

void RApplication::On_HttpError(int code)
{
    fHttpWaitState = -1;
    fHttpLastError = code;
}

void RApplication::On_HttpReplyError()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    On_HttpError(reply ? int(reply->error()) : int(QNetworkReply::UnknownNetworkError));
}

void RApplication::On_HttpReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (fHttpFile) {
        // An error page is no answer: only a success is written.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300)))
            TakeReplyBytesToFile(reply);
        return;
    }
    TakeReplyBytes(reply);
}

void RApplication::On_HttpFinished()
{
    if (fHttpWaitState != -1)
        fHttpWaitState = 1;
}

QString RApplication::HttpGetErrorMsg(int result, int error, const QString& prefix, const QString& fileName)
{
    if (result == kHttpCannotOpen)
        return QStringLiteral("Could not open file '") + fileName + QStringLiteral("' for writing.");
    if (result == kHttpCannotWrite)
        return QStringLiteral("Could not write to file '") + fileName + QStringLiteral("'.");
    if (error == kHttpTimedOut)
        return QStringLiteral(
            "Timed out connecting to the server. Please check that your internet connection is working properly.");
    if (error == 3)
        return QStringLiteral(
            "Could not contact the server. Please check that your internet connection is working properly.");
    if (error == kHttpRedirectRefused)
        return prefix + QStringLiteral(" The server sent the transfer on to another host, which the options do not "
                                       "name, and it was not followed.");
    return prefix + QStringLiteral(" Error code: (") + QString::number(error) + QStringLiteral(").");
}
