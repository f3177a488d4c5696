#include "RFileUnix.h"

#include "RFileIO.h"
#include "RMessages.h"
#include "RSaveJournal.h"
#include "RUtilDate.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace {

// Smaller sources are read as they are: the look-up would cost more than the holes save.
constexpr Rint64 kHoleMapMinSize = Rint64(256) << 20;
// A source broken into more pieces than this is read as it is.
constexpr size_t kMaxDataExtents = 4096;
// Writes go in slices of this size. The page cache makes its folios as large as each write, and folios of 512 KiB
// and more are cut from the largest free blocks of memory, which may be cold: on a virtual machine whose host
// takes back free memory, a 1 GiB file written in 1 MiB calls took up to ten times as long as in 256 KiB calls.
constexpr Rint64 kWriteSlice = Rint64(256) << 10;

QByteArray Native(const QString& name)
{
    return QFile::encodeName(name);
}

time_t ToLocalClock(time_t t)
{
    struct tm local;
    struct tm utc;
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
    local.tm_isdst = 0;
    utc.tm_isdst = 0;
    return t + (mktime(&local) - mktime(&utc));
}

} // namespace

bool RFileUnix::Identity::operator==(const Identity& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

RFileUnix::RFileUnix(int type) : RFile(type) {}

RFileUnix::~RFileUnix()
{
    BeginDestroy();
    CloseHandle();
}

int RFileUnix::Open(const QString& name, int readOnly)
{
    fName = name;
    fOpenFailReason.clear();
    // A save in place that was interrupted is rolled back before anything is read.
    const bool scan = std::exchange(fScanOpen, false);
    if (fType != kSwapFile && !scan && RSaveJournal::Recover(this) < 0)
        return -1;
    if (scan && readOnly) {
        fWritable = 0;
    } else if (OpenHandle(1, 0) == 0) {
        fWritable = 1;
        CloseHandle();
    } else {
        fWritable = 0;
    }
    // Only the reason the read open gives counts.
    fOpenFailReason.clear();
    if (OpenHandle(0, 0) != 0)
        return -1;
    CheckFileTime(0);
    SetSize(GetFileSize());
    return RFile::Open(name, readOnly);
}

int RFileUnix::OpenHandle(int forWriting, int create)
{
    CloseHandle();
    const QByteArray name = Native(fName);
    RFileIO* io = R_GetFileIO();
    int fd;
    if (create) {
        // A bare name would be made in whatever the working folder happens to be.
        if (!fName.contains(QLatin1Char('/')))
            return -104;
        if (fType == kSwapFile) {
            // Document bytes: private, never someone else's file, and marked as ours while we live.
            fd = io->Open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                io->Close(fd);
                fd = -1;
            }
        } else {
            fd = io->Open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        }
        if (fd < 0)
            return -104;
    } else {
        // Without O_NONBLOCK a FIFO would hold the caller inside open until a writer comes. Only a regular file
        // is a document: a folder reads as nothing, and saving over a device node would replace the node.
        fd = io->Open(name.constData(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK, 0);
        if (fd < 0) {
            if (errno != ENOENT)
                fOpenFailReason = QString::fromLocal8Bit(std::strerror(errno));
            return -99;
        }
        struct stat info = {};
        if (io->FStat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            fOpenFailReason = S_ISDIR(info.st_mode)
                                  ? QStringLiteral("It is a folder.")
                                  : QStringLiteral("It is a device. Open drives with -drive: or Open Drive.");
            io->Close(fd);
            return -99;
        }
    }
    fDescriptor = fd;
    fReleased = false;
    fHighestWritten = 0;
    ForgetHoles(0);
    return 0;
}

int RFileUnix::DisplayOpenError(int code)
{
    if (fOpenFailReason.isEmpty())
        return RFile::DisplayOpenError(code);
    QString text = QStringLiteral("A problem occurred loading file '") + fName + QLatin1Char('\'');
    if (!fSecondName.isEmpty())
        text += QStringLiteral(" and '") + fSecondName + QLatin1Char('\'');
    text += QStringLiteral(".\nThe file could not be opened.\n") + fOpenFailReason;
    R_ShowError(text);
    return 0;
}

int RFileUnix::CloseHandle()
{
    const int fd = fDescriptor.exchange(-1);
    if (fd >= 0)
        R_GetFileIO()->Close(fd);
    ForgetHoles(0);
    return 0;
}

int RFileUnix::ReleaseHandle()
{
    if (fDescriptor.load() >= 0) {
        std::lock_guard<std::mutex> lock(fReleaseLock);
        fReleasedName = Native(fName);
        fReleased = true;
    }
    return 0;
}

int RFileUnix::GrabHandle()
{
    if (!fReleased.load())
        return 1;
    if (fDescriptor.load() < 0) {
        fReleased = false;
        return -1;
    }
    {
        // The held descriptor still reads the old bytes, but a name that names nothing any more could not be
        // opened again: the file was deleted while let go. It stays released, so that the next grab looks again.
        std::lock_guard<std::mutex> lock(fReleaseLock);
        struct stat named;
        if (R_GetFileIO()->Stat(fReleasedName.constData(), &named) != 0)
            return -1;
    }
    fReleased = false;
    fDeleted = 0;
    return 0;
}

int RFileUnix::ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got)
{
    if (count > 0 && InsideHole(position, count)) {
        std::memset(buffer, 0, size_t(count));
        if (got)
            *got = count;
        return 0;
    }
    const Rint64 done = R_PReadFully(fDescriptor.load(), buffer, count, position);
    if (got)
        *got = done;
    if (done == count)
        return 0;
    std::memset(buffer, 0, size_t(count));
    return -101;
}

int RFileUnix::DuplicateHandle()
{
    const int fd = fDescriptor.load();
    return fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int RFileUnix::WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written)
{
    ForgetHoles(1);
    const int fd = fDescriptor.load();
    Rint64 done = 0;
    while (done < count) {
        const Rint64 slice = std::min(kWriteSlice, count - done);
        const Rint64 moved = R_PWriteFully(fd, buffer + done, slice, position + done);
        done += moved;
        if (moved != slice)
            break;
    }
    if (written)
        *written = done;
    if (done > 0) {
        Rint64 highest = fHighestWritten.load();
        while (position + done > highest && !fHighestWritten.compare_exchange_weak(highest, position + done)) {
        }
    }
    return done == count ? 0 : -102;
}

int RFileUnix::SetEndOfFile(Rint64 size)
{
    ForgetHoles(1);
    if (size == -1)
        size = fHighestWritten.load();
    const int fd = fDescriptor.load();
    if (fd < 0 || R_GetFileIO()->FTruncate(fd, size) != 0)
        return -106;
    return 0;
}

Rint64 RFileUnix::GetFileSize()
{
    const int fd = fDescriptor.load();
    struct stat info;
    if (fd >= 0 && R_GetFileIO()->FStat(fd, &info) == 0)
        return Rint64(info.st_size);
    return fd >= 0 ? Rint64(::lseek(fd, 0, SEEK_END)) : 0;
}

int RFileUnix::SyncSource()
{
    const int fd = fDescriptor.load();
    return fd >= 0 && R_GetFileIO()->FSync(fd) == 0 ? 0 : -102;
}

int RFileUnix::StatSource(struct stat* info)
{
    const int fd = fDescriptor.load();
    return fd >= 0 && R_GetFileIO()->FStat(fd, info) == 0 ? 0 : -1;
}

int RFileUnix::ReopenHandle(int forWriting)
{
    RFileIO* io = R_GetFileIO();
    const int old = fDescriptor.load();
    const int fd = io->Open(Native(fName).constData(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0)
        return -99;
    struct stat held;
    struct stat named;
    if (old >= 0 && io->FStat(old, &held) == 0 &&
        (io->FStat(fd, &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)) {
        io->Close(fd);
        return -99;
    }
    fDescriptor = fd;
    fReleased = false;
    fHighestWritten = 0;
    ForgetHoles(0);
    if (old >= 0)
        io->Close(old);
    return 0;
}

int RFileUnix::CreateExclusive(const QString& name, int mode)
{
    CloseHandle();
    fName = name;
    const int fd =
        R_GetFileIO()->Open(Native(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return -104;
    fDescriptor = fd;
    fReleased = false;
    fHighestWritten = 0;
    ForgetHoles(0);
    return 0;
}

Rint64 RFileUnix::GetWriteTimestamp()
{
    if (fNew)
        return 0;
    return Rint64(fLastSeen.modified.tv_sec) * 1000;
}

bool RFileUnix::CheckForChange()
{
    if (fDescriptor.load() < 0 || fSourceKind != kDiskFile || fLastSeen.modified.tv_sec == 0)
        return false;
    struct stat info;
    if (R_GetFileIO()->Stat(Native(fName).constData(), &info) != 0)
        return false;
    const Identity now{info.st_dev, info.st_ino, Rint64(info.st_size), info.st_mtim};
    const bool changed = !(now == fLastSeen);
    fLastSeen = now;
    return changed;
}

bool RFileUnix::IsGoneFromDisk()
{
    const int fd = fDescriptor.load();
    struct stat held;
    if (fd < 0 || R_GetFileIO()->FStat(fd, &held) != 0)
        return false;
    if (held.st_nlink == 0)
        return true;
    struct stat named;
    if (R_GetFileIO()->Stat(Native(fName).constData(), &named) != 0)
        return true;
    return named.st_dev != held.st_dev || named.st_ino != held.st_ino;
}

void RFileUnix::CheckFileTime(int keep)
{
    const int fd = fDescriptor.load();
    if (fd < 0 || fSourceKind != kDiskFile)
        return;
    RFileIO* io = R_GetFileIO();
    if (fKeepTime && keep && fModifiedTime != 0) {
        const struct timespec times[2] = {fAccessedNs, fModifiedNs};
        ::futimens(fd, times); // failure only loses the old stamps
    }
    struct stat info;
    if (io->FStat(fd, &info) != 0)
        return;
    fCreated = info.st_ctime ? info.st_ctime : info.st_mtime;
    fAccessed = info.st_atime;
    fModifiedTime = info.st_mtime;
    fAccessedNs = info.st_atim;
    fModifiedNs = info.st_mtim;
    // The change check compares what is found under the name with this.
    fLastSeen = Identity{info.st_dev, info.st_ino, Rint64(info.st_size), info.st_mtim};
}

void RFileUnix::ClearFileTime()
{
    fCreated = fAccessed = fModifiedTime = 0;
    fAccessedNs = fModifiedNs = {0, 0};
    fLastSeen = Identity();
}

QString RFileUnix::GetTimeString(const QString& format, int which)
{
    const int fd = fDescriptor.load();
    struct stat info;
    if (fd < 0 || R_GetFileIO()->FStat(fd, &info) != 0)
        return QString();
    time_t t = which == 0   ? (info.st_ctime ? info.st_ctime : info.st_mtime)
               : which == 1 ? info.st_mtime
                            : info.st_atime;
    if (t == 0)
        return QString();
    return R_Time64TToQDateTime(Rint64(ToLocalClock(t))).toString(format);
}

QString RFileUnix::GetCreateTimeLocalString(const QString& format)
{
    return GetTimeString(format, 0);
}

QString RFileUnix::GetWriteTimeLocalString(const QString& format)
{
    return GetTimeString(format, 1);
}

QString RFileUnix::GetAccessTimeLocalString(const QString& format)
{
    return GetTimeString(format, 2);
}

void RFileUnix::ForgetHoles(int disable)
{
    std::lock_guard<std::mutex> lock(fHoleLock);
    fHoleState = disable ? -1 : 0;
    fDataExtents.clear();
}

void RFileUnix::BuildHoleMap()
{
    fHoleState = -1;
    fDataExtents.clear();
    const int fd = fDescriptor.load();
    RFileIO* io = R_GetFileIO();
    struct stat info;
    if (fd < 0 || io->FStat(fd, &info) != 0 || info.st_size < kHoleMapMinSize)
        return;
    const Rint64 size = info.st_size;
    std::vector<std::pair<Rint64, Rint64>> extents;
    for (Rint64 at = 0; at < size;) {
        const Rint64 data = io->LSeek(fd, at, SEEK_DATA);
        if (data < 0) {
            // ENXIO: no data from here to the end. Anything else: the file system cannot tell.
            if (errno == ENXIO)
                break;
            return;
        }
        const Rint64 hole = io->LSeek(fd, data, SEEK_HOLE);
        if (hole <= data || extents.size() == kMaxDataExtents)
            return;
        extents.emplace_back(data, hole);
        at = hole;
    }
    fDataExtents = std::move(extents);
    fMappedSize = size;
    fHoleState = 1;
}

bool RFileUnix::InsideHole(Rint64 position, Rint64 count)
{
    std::lock_guard<std::mutex> lock(fHoleLock);
    if (fHoleState == 0)
        BuildHoleMap();
    if (fHoleState != 1 || position < 0 || count > fMappedSize - position)
        return false;
    const auto next =
        std::partition_point(fDataExtents.begin(), fDataExtents.end(),
                             [position](const std::pair<Rint64, Rint64>& e) { return e.second <= position; });
    return next == fDataExtents.end() || next->first >= position + count;
}
