#pragma once

// The other end of a local stream socket, as another process holds it: a bare descriptor, so that a test can keep
// as many as it likes and read or leave them as a peer would.

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A connection to the socket at path, or -1 with errno set. Plain system calls only: a forked child uses it too.
inline int ConnectTo(const char* path, bool nonBlocking = false)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const size_t length = std::strlen(path);
    if (length >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

inline int ConnectTo(const QString& path, bool nonBlocking = false)
{
    return ConnectTo(QFile::encodeName(path).constData(), nonBlocking);
}

// The server has closed fd's other end: nothing to read, the stream ended or was reset.
inline bool ClosedByServer(int fd)
{
    pollfd poller = {fd, POLLIN, 0};
    if (poll(&poller, 1, 0) <= 0)
        return false;
    char byte;
    const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}
