#include "RChannelListener.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

RChannelListener::RChannelListener(QObject* parent) : QObject(parent)
{
    std::fill(std::begin(fReserve), std::end(fReserve), -1);
    fRetry = new QTimer(this);
    fRetry->setSingleShot(true);
    fRetry->setInterval(kRetryPauseMs);
    connect(fRetry, &QTimer::timeout, this, [this] {
        TakeReserve();
        if (fNotifier)
            fNotifier->setEnabled(true);
        AcceptAll();
    });
}

RChannelListener::~RChannelListener()
{
    close();
}

bool RChannelListener::listen(const QString& path)
{
    close();
    fAddressInUse = false;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        fAddressInUse = error == EADDRINUSE;
        errno = error;
        return false;
    }
    // The user's alone, whatever its folder allows; nobody can connect before listen anyway.
    struct stat info;
    if (::chmod(name.constData(), 0600) != 0 || ::stat(name.constData(), &info) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::unlink(name.constData());
        ::close(fd);
        errno = error;
        return false;
    }
    fFd = fd;
    fPath = path;
    fDevice = info.st_dev;
    fInode = info.st_ino;
    TakeReserve();
    fNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &RChannelListener::AcceptAll);
    return true;
}

void RChannelListener::TakeReserve()
{
    for (int& fd : fReserve) {
        if (fd < 0)
            fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
}

void RChannelListener::ReleaseReserve()
{
    for (int& fd : fReserve) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void RChannelListener::close()
{
    fRetry->stop();
    ReleaseReserve();
    delete fNotifier;
    fNotifier = nullptr;
    if (fFd < 0)
        return;
    ::close(fFd);
    fFd = -1;
    // Another process may have made a socket of that name meanwhile.
    const QByteArray name = QFile::encodeName(fPath);
    struct stat info;
    if (::lstat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_dev == fDevice &&
        info.st_ino == fInode)
        ::unlink(name.constData());
}

QLocalSocket* RChannelListener::nextPendingConnection()
{
    return fPending.isEmpty() ? nullptr : fPending.dequeue();
}

void RChannelListener::AcceptAll()
{
    bool accepted = false;
    while (fFd >= 0) {
        const int fd = ::accept4(fFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // Out of descriptors or memory: the waiting connection stays in the queue and would wake the notifier
            // at once again, so it rests until descriptors may have come free. The reserve goes back meanwhile,
            // so that the rest of the process can still open what it needs.
            ReleaseReserve();
            fNotifier->setEnabled(false);
            fRetry->start();
            break;
        }
        if (fHeld >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(qintptr(fd), QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            delete socket;
            ::close(fd);
            continue;
        }
        // A connection counts until its descriptor is closed, which its end does before the socket goes: a slot
        // that waited for the deferred delete of a refused connection could turn the next real one away.
        ++fHeld;
        const auto counted = std::make_shared<bool>(true);
        const auto release = [this, counted] {
            if (*counted) {
                *counted = false;
                --fHeld;
            }
        };
        connect(socket, &QLocalSocket::disconnected, this, release);
        connect(socket, &QObject::destroyed, this, [this, socket, release] {
            release();
            fPending.removeAll(socket);
        });
        fPending.enqueue(socket);
        accepted = true;
    }
    if (accepted)
        emit newConnection();
}
