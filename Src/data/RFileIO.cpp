#include "RFileIO.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

RFileIO gSystemIO;
std::atomic<RFileIO*> gFileIO{&gSystemIO};

template <typename Buffer, typename Call>
Rint64 TransferFully(int fd, Buffer* buffer, Rint64 count, Rint64 offset, int* error, Call call)
{
    Rint64 done = 0;
    while (done < count) {
        if (fd < 0) {
            if (error)
                *error = EBADF;
            break;
        }
        const Rint64 n = call(fd, buffer + done, count - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    return done;
}

} // namespace

Rint64 R_PReadFully(int fd, void* buffer, Rint64 count, Rint64 offset, int* error)
{
    RFileIO* io = R_GetFileIO();
    return TransferFully(fd, static_cast<unsigned char*>(buffer), count, offset, error,
                         [io](int f, unsigned char* at, Rint64 n, Rint64 o) { return io->PRead(f, at, n, o); });
}

Rint64 R_PWriteFully(int fd, const void* buffer, Rint64 count, Rint64 offset, int* error)
{
    RFileIO* io = R_GetFileIO();
    return TransferFully(fd, static_cast<const unsigned char*>(buffer), count, offset, error,
                         [io](int f, const unsigned char* at, Rint64 n, Rint64 o) { return io->PWrite(f, at, n, o); });
}

int RFileIO::Open(const char* path, int flags, int mode)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int RFileIO::Close(int fd)
{
    return ::close(fd);
}

Rint64 RFileIO::PRead(int fd, void* buffer, Rint64 count, Rint64 offset)
{
    return ::pread(fd, buffer, size_t(count), off_t(offset));
}

Rint64 RFileIO::PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset)
{
    return ::pwrite(fd, buffer, size_t(count), off_t(offset));
}

int RFileIO::FSync(int fd)
{
    return ::fsync(fd);
}

Rint64 RFileIO::CopyFileRange(int from, Rint64 fromOffset, int to, Rint64 toOffset, Rint64 count)
{
    loff_t in = fromOffset;
    loff_t out = toOffset;
    Rint64 moved;
    do {
        moved = ::copy_file_range(from, &in, to, &out, size_t(count), 0);
    } while (moved < 0 && errno == EINTR);
    return moved;
}

Rint64 RFileIO::FListXattr(int fd, char* names, Rint64 size)
{
    return ::flistxattr(fd, names, size_t(size));
}

Rint64 RFileIO::FGetXattr(int fd, const char* name, void* value, Rint64 size)
{
    return ::fgetxattr(fd, name, value, size_t(size));
}

int RFileIO::FSetXattr(int fd, const char* name, const void* value, Rint64 size)
{
    return ::fsetxattr(fd, name, value, size_t(size), 0);
}

int RFileIO::FTruncate(int fd, Rint64 size)
{
    return ::ftruncate(fd, off_t(size));
}

int RFileIO::PunchHole(int fd, Rint64 offset, Rint64 length)
{
    int result;
    do {
        result = ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(offset), off_t(length));
    } while (result < 0 && errno == EINTR);
    return result;
}

Rint64 RFileIO::LSeek(int fd, Rint64 offset, int whence)
{
    return ::lseek(fd, off_t(offset), whence);
}

int RFileIO::Rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int RFileIO::FStat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

int RFileIO::Stat(const char* path, struct stat* info)
{
    return ::stat(path, info);
}

int RFileIO::Unlink(const char* path)
{
    return ::unlink(path);
}

int RFileIO::FChmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int RFileIO::Chmod(const char* path, mode_t mode)
{
    return ::chmod(path, mode);
}

int RFileIO::FChown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int RFileIO::FUTimens(int fd, const struct timespec times[2])
{
    return ::futimens(fd, times);
}

int RFileIO::StatVFS(const char* path, struct statvfs* info)
{
    return ::statvfs(path, info);
}

RFileIO* R_GetFileIO()
{
    return gFileIO.load(std::memory_order_acquire);
}

void R_SetFileIO(RFileIO* io)
{
    gFileIO.store(io ? io : &gSystemIO, std::memory_order_release);
}
