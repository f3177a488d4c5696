// The single-instance channel of the application object: the lock and the local socket between starts.

#include "RApplication.h"
#include "RChannelListener.h"
#include "RChannelReader.h"
#include "RStandardPaths.h"
#include "RUtilText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(RApplication::kMaxMessageLength == RChannelReader::kMaxTextLength);

namespace {

constexpr int kDefaultDeadline = 5000;
int gReceiveDeadline = kDefaultDeadline;

long ReadPeerCredUid(qintptr descriptor)
{
    struct ucred credentials = {};
    socklen_t size = sizeof(credentials);
    if (descriptor < 0 || getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return -1;
    return long(credentials.uid);
}

RApplication::PeerUidReader gPeerUidReader = &ReadPeerCredUid;

bool PeerIsThisUser(const QLocalSocket* socket)
{
    return gPeerUidReader(socket->socketDescriptor()) == long(geteuid());
}

// $XDG_RUNTIME_DIR counts only when it is a real folder of ours that nobody else may enter.
QString RuntimeDir()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QString();
    struct stat info;
    if (lstat(runtime.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 0777) != 0700)
        return QString();
    return QFile::decodeName(runtime);
}

// State of one incoming connection while its message arrives.
struct Incoming
{
    RChannelReader reader;
    bool done = false;
};

void Finish(QLocalSocket* socket, Incoming& state, bool answer)
{
    state.done = true;
    if (answer) {
        socket->write("ack", 3);
        socket->flush();
        // Closes once the answer is out; deleted when the other end has gone too.
        socket->disconnectFromServer();
    } else {
        socket->abort();
    }
}

void ReadIncoming(QLocalSocket* socket, Incoming& state)
{
    if (state.done)
        return;
    // Read in pieces: what a connection holds in memory grows with what it sent, never with the length it
    // announced.
    char piece[16 * 1024];
    while (state.reader.GetState() == RChannelReader::State::Waiting && socket->bytesAvailable() > 0) {
        const qint64 got = socket->read(piece, qint64(sizeof piece));
        if (got <= 0) {
            Finish(socket, state, false);
            return;
        }
        state.reader.Feed(piece, got);
    }
    if (state.reader.GetState() == RChannelReader::State::Waiting)
        return;
    // Garbage: nothing more is read and nothing answered.
    if (state.reader.GetState() == RChannelReader::State::Refused) {
        Finish(socket, state, false);
        return;
    }
    const QString text = QString::fromUtf8(state.reader.GetText());
    Finish(socket, state, true);
    // An empty text (or one too long to be an argument) is answered and ignored. The rest is handed over from the
    // event loop, outside this socket's signal: what it starts may open dialogs, and the socket must not go while
    // its signal is still on the stack.
    if (!text.isEmpty())
        QTimer::singleShot(0, qApp, [text] { RApplication::HandOverLoadRequest(text); });
}

} // namespace

void RApplication::SetPeerUidReader(PeerUidReader reader)
{
    gPeerUidReader = reader ? reader : &ReadPeerCredUid;
}

void RApplication::SetReceiveDeadline(int milliseconds)
{
    gReceiveDeadline = milliseconds > 0 ? milliseconds : kDefaultDeadline;
}

QString RApplication::PrepareChannelDir()
{
    QString dir = RuntimeDir();
    if (!dir.isEmpty())
        dir += QStringLiteral("/zyqeditor");
    else
        dir = QDir::tempPath() + QStringLiteral("/ZyqEditor-%1").arg(geteuid());
    if (RStandardPaths::PreparePrivateDir(dir) != 0) {
        std::fprintf(stderr,
                     "Zyq Editor: the folder '%s' is not a private folder of this user; this process runs on its "
                     "own, without the single-instance channel.\n",
                     QFile::encodeName(dir).constData());
        return QString();
    }
    return dir;
}

void RApplication::InitializeMutex()
{
    if (fLockFd >= 0)
        return;
    fHoldsLock = 1;
    if (fChannelDir.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(fChannelDir + QLatin1Char('/') + QLatin1String(kLockName));
    fLockFd = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fLockFd < 0)
        return;
    fHoldsLock = flock(fLockFd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
}

void RApplication::DeinitializeMutex()
{
    if (fLockFd >= 0)
        close(fLockFd);
    fLockFd = -1;
}

void RApplication::Deinitialize()
{
    if (fServer)
        fServer->close();
    DeinitializeMutex();
}

void RApplication::Reinitialize()
{
    if (IsListening())
        return;
    InitializeMutex();
    StartServer();
}

bool RApplication::IsListening() const
{
    return fServer && fServer->isListening();
}

void RApplication::StartServer()
{
    if (!fServer) {
        fServer = new RChannelListener(this);
        connect(fServer, &RChannelListener::newConnection, this, &RApplication::ReceiveUnixAppMessage);
    }
    if (fServerName.isEmpty() || !fHoldsLock)
        return;
    if (!fServer->listen(fServerName) && fServer->addressInUse()) {
        // We hold the lock, so a socket of that name was left by an instance that died.
        ::unlink(QFile::encodeName(fServerName).constData());
        fServer->listen(fServerName);
    }
}

bool RApplication::SendAppMessage(const QString& text)
{
    if (fHoldsLock || fServerName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(fServerName, QIODevice::ReadWrite);
    bool connected = socket.waitForConnected(200);
    // The running instance may be just starting its server.
    for (int retry = 0; !connected && retry < 20; ++retry) {
        socket.abort();
        socket.connectToServer(fServerName, QIODevice::ReadWrite);
        connected = socket.waitForConnected(200);
        if (!connected)
            R_Sleep(50);
    }
    if (!connected)
        return false;
    if (!PeerIsThisUser(&socket)) {
        socket.abort();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    char head[4];
    qToBigEndian<quint32>(quint32(bytes.size()), head);
    socket.write(head, 4);
    socket.write(bytes);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(2000);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (answer.size() < 3) {
        if (socket.bytesAvailable() > 0) {
            answer += socket.read(3 - answer.size());
            continue;
        }
        const qint64 left = 2000 - clock.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            break;
    }
    socket.abort();
    return written && answer == "ack";
}

bool RApplication::SendBringToFrontMessage()
{
    return SendAppMessage(QStringLiteral("-raise"));
}

void RApplication::ReceiveUnixAppMessage()
{
    while (fServer && fServer->hasPendingConnections()) {
        QLocalSocket* socket = fServer->nextPendingConnection();
        if (!socket)
            return;
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Another user's process is dropped before a byte of it is read.
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto state = std::make_shared<Incoming>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, state] { ReadIncoming(socket, *state); });
        // A message still incomplete at the deadline is answered but not acted on: its missing bytes would be
        // guesses.
        QTimer::singleShot(gReceiveDeadline, socket, [socket, state] {
            if (!state->done)
                Finish(socket, *state, state->reader.GetLength() >= 0);
            if (socket->state() == QLocalSocket::UnconnectedState)
                socket->deleteLater();
        });
        ReadIncoming(socket, *state);
    }
}
