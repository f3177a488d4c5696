#include "RUtilFile.h"

#include "RList.h"
#include "RUtilPath.h"

#include <QDir>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<RFileSourceHook> gFileSourceHook{nullptr};

// Non-blocking, so that a FIFO without a writer cannot hang the caller; the flag is cleared again for readers
// that go on to read.
int OpenForReading(const QByteArray& path, bool blockingReads = false)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && blockingReads)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

class FdCloser
{
public:
    explicit FdCloser(int fd) : fFd(fd) {}
    ~FdCloser()
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int Release()
    {
        const int fd = fFd;
        fFd = -1;
        return fd;
    }

private:
    int fFd;
};

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Reads until the buffer is full or the file ends; -1 on a read error.
ssize_t ReadFull(int fd, char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += size_t(n);
    }
    return ssize_t(done);
}

bool WriteFull(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool NameTaken(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// A new file beside `target` (same folder, so that it can be renamed over the target), created with mode 0666
// less the umask. Its name goes to tempName.
int CreateFileBeside(const QByteArray& target, QByteArray* tempName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempName = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(tempName->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// rename(2) that never replaces: renameat2 where the file system has it, otherwise link(2), which refuses an
// existing name just as atomically, and only then a test followed by a rename.
int RenameNoReplace(const QByteArray& oldPath, const QByteArray& newPath)
{
    if (::renameat2(AT_FDCWD, oldPath.constData(), AT_FDCWD, newPath.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    if (::link(oldPath.constData(), newPath.constData()) == 0) {
        ::unlink(oldPath.constData());
        return 0;
    }
    if (errno == EEXIST || errno == EXDEV)
        return -1;
    if (NameTaken(newPath)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(oldPath.constData(), newPath.constData());
}

bool MoveFile(const QString& oldName, const QString& newName, bool replace)
{
    const QByteArray oldPath = oldName.toUtf8();
    const QByteArray newPath = newName.toUtf8();
    const int rc = replace ? ::rename(oldPath.constData(), newPath.constData()) : RenameNoReplace(oldPath, newPath);
    if (rc == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // Another file system: copy, then remove the original.
    if (!R_CopyFile(oldName, newName, replace ? 0 : 1))
        return false;
    if (::unlink(oldPath.constData()) == 0)
        return true;
    ::unlink(newPath.constData());
    return false;
}

void Yield()
{
    std::this_thread::yield();
}

// One piece of a line: bytes up to and including a line feed, at most max bytes. Zero bytes are kept.
size_t ReadLinePiece(FILE* f, char* buffer, size_t max)
{
    size_t length = 0;
    while (length < max) {
        const int c = getc_unlocked(f);
        if (c == EOF)
            break;
        buffer[length++] = char(c);
        if (c == '\n')
            break;
    }
    return length;
}

bool StartsWith(const char* data, size_t length, const char* part, size_t partLength)
{
    return length >= partLength && std::memcmp(data, part, partLength) == 0;
}

bool EndsWith(const char* data, size_t length, const char* part, size_t partLength)
{
    return length >= partLength && std::memcmp(data + length - partLength, part, partLength) == 0;
}

} // namespace

FILE* R_FOpen(const QString& name, const char* mode)
{
    if (!mode)
        return nullptr;
    return std::fopen(name.toUtf8().constData(), mode);
}

FILE* R_FOpen_Wait(const QString& name, const char* mode, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (FILE* f = R_FOpen(name, mode))
            return f;
        Yield();
    }
    return nullptr;
}

Rint64 R_GetFileSize(const QString& name)
{
    const int fd = OpenForReading(name.toUtf8());
    if (fd < 0)
        return -1;
    FdCloser closer(fd);
    struct stat st;
    // A folder's end position is a file-system cookie, not a size.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    return end < 0 ? -1 : Rint64(end);
}

bool R_FileExists(const QString& name)
{
    const int fd = OpenForReading(name.toUtf8());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void R_SetFileSourceHook(RFileSourceHook hook)
{
    gFileSourceHook.store(hook);
}

bool R_ExtendedFileExists(const QString& name)
{
    if (R_FileExists(name))
        return true;
    const RFileSourceHook hook = gFileSourceHook.load();
    return hook && hook(name) != 0;
}

bool R_CompareFiles(const QString& name1, const QString& name2)
{
    const int fd1 = OpenForReading(name1.toUtf8(), true);
    FdCloser closer1(fd1);
    const int fd2 = OpenForReading(name2.toUtf8(), true);
    FdCloser closer2(fd2);
    if (fd1 < 0 || fd2 < 0)
        return false;

    struct stat st1, st2;
    if (::fstat(fd1, &st1) == 0 && ::fstat(fd2, &st2) == 0 && S_ISREG(st1.st_mode) && S_ISREG(st2.st_mode)) {
        if (st1.st_size != st2.st_size)
            return false;
        if (st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino)
            return true;
        ::posix_fadvise(fd1, 0, 0, POSIX_FADV_SEQUENTIAL);
        ::posix_fadvise(fd2, 0, 0, POSIX_FADV_SEQUENTIAL);
    }

    constexpr size_t kChunk = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[2 * kChunk]);
    char* const a = buffer.get();
    char* const b = a + kChunk;
    for (;;) {
        const ssize_t n1 = ReadFull(fd1, a, kChunk);
        const ssize_t n2 = ReadFull(fd2, b, kChunk);
        if (n1 < 0 || n2 < 0 || n1 != n2)
            return false;
        if (n1 == 0)
            return true;
        if (std::memcmp(a, b, size_t(n1)) != 0)
            return false;
    }
}

Rint64 R_GetFileModifiedTime(const QString& name)
{
    struct stat st;
    if (::stat(name.toUtf8().constData(), &st) != 0)
        return 0;
    return Rint64(st.st_mtime);
}

Ruint64 R_DiskFree(const QString& path)
{
    struct statvfs vfs;
    if (::statvfs(path.toUtf8().constData(), &vfs) != 0)
        return ~Ruint64(0);
    // f_bavail: what the superuser's reserve leaves to everybody else.
    const Ruint64 unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    return Ruint64(vfs.f_bavail) * unit;
}

bool R_IsSymbolicLink(const QString& path)
{
    QString name = path;
    R_EnsureSlash(name, false);
    struct stat st;
    return ::lstat(name.toUtf8().constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool R_DeleteFile(const QString& name)
{
    return ::unlink(name.toUtf8().constData()) == 0;
}

bool R_DeleteFile_Wait(const QString& name, int tries)
{
    bool result = false;
    for (int i = 0; i < tries; ++i) {
        result = R_DeleteFile(name);
        if (result)
            break;
        Yield();
    }
    return result;
}

bool R_MakeOwnerOnly(FILE* file)
{
    return file && ::fchmod(fileno(file), S_IRUSR | S_IWUSR) == 0;
}

bool R_MakeOwnerOnly(const QString& name)
{
    return ::chmod(name.toUtf8().constData(), S_IRUSR | S_IWUSR) == 0;
}

bool R_CopyFile(const QString& source, const QString& target, int keepExisting)
{
    const QByteArray targetPath = target.toUtf8();
    if (keepExisting && NameTaken(targetPath))
        return false;

    const int in = OpenForReading(source.toUtf8(), true);
    if (in < 0)
        return false;
    FdCloser inCloser(in);
    struct stat sourceStat;
    if (::fstat(in, &sourceStat) != 0 || S_ISDIR(sourceStat.st_mode))
        return false;
    struct stat targetStat;
    if (::stat(targetPath.constData(), &targetStat) == 0 && targetStat.st_dev == sourceStat.st_dev &&
        targetStat.st_ino == sourceStat.st_ino)
        return false;

    QByteArray tempPath;
    const int out = CreateFileBeside(targetPath, &tempPath);
    if (out < 0)
        return false;
    FdCloser outCloser(out);
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);

    constexpr size_t kChunk = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    bool ok = true;
    for (;;) {
        const ssize_t n = ReadFull(in, buffer.get(), kChunk);
        if (n < 0 || (n > 0 && !WriteFull(out, buffer.get(), size_t(n)))) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    ok = ok && ::fchmod(out, sourceStat.st_mode & 0777) == 0;
    ok = ::close(outCloser.Release()) == 0 && ok;
    if (ok) {
        const int rc = keepExisting ? RenameNoReplace(tempPath, targetPath)
                                    : ::rename(tempPath.constData(), targetPath.constData());
        ok = rc == 0;
    }
    if (!ok)
        ::unlink(tempPath.constData());
    return ok;
}

bool R_RenameFile(const QString& oldName, const QString& newName)
{
    return MoveFile(oldName, newName, false);
}

bool R_RenameFile_Wait(const QString& oldName, const QString& newName, int replace, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (MoveFile(oldName, newName, replace != 0))
            return true;
        Yield();
    }
    return false;
}

bool R_MakeDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QDir().mkpath(path);
}

bool R_ForceDirectories(const QString& path)
{
    if (R_MakeDir(path))
        return true;
    const QString parent = R_GetPathName(path, false);
    // The parent is always shorter than the path, so the recursion ends.
    if (parent.isEmpty() || !R_ForceDirectories(parent))
        return false;
    return R_MakeDir(path);
}

namespace {

struct PermissionBit
{
    mode_t mode;
    int attribute;
};

constexpr PermissionBit kPermissionBits[] = {
    {S_IRUSR, 0x10},  {S_IWUSR, 0x20},   {S_IXUSR, 0x40},   {S_IRGRP, 0x100},  {S_IWGRP, 0x200},
    {S_IXGRP, 0x400}, {S_IROTH, 0x1000}, {S_IWOTH, 0x2000}, {S_IXOTH, 0x4000},
};

} // namespace

int R_GetFileAttributesUnix(const QString& name)
{
    struct stat st;
    if (::stat(name.toUtf8().constData(), &st) != 0)
        return -1;
    int attributes = 0;
    for (const PermissionBit& bit : kPermissionBits)
        if (st.st_mode & bit.mode)
            attributes |= bit.attribute;
    return attributes;
}

bool R_SetFileAttributesUnix(const QString& name, int attributes)
{
    const QByteArray path = name.toUtf8();
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    mode_t mode = st.st_mode & 07000;
    for (const PermissionBit& bit : kPermissionBits)
        if (attributes & bit.attribute)
            mode |= bit.mode;
    return ::chmod(path.constData(), mode) == 0;
}

int R_GetFileAttributesWin(const QString&)
{
    return -1;
}

int R_SetFileAttributesWin(const QString&, int)
{
    return 0;
}

bool R_FileContainsLine(const QString& name, const char* line)
{
    if (!line)
        return false;
    FilePtr f(R_FOpen(name, "rb"));
    if (!f)
        return false;
    const size_t wanted = std::strlen(line);
    char buffer[1023];
    size_t length;
    while ((length = ReadLinePiece(f.get(), buffer, sizeof buffer)) > 0)
        if (length == wanted && std::memcmp(buffer, line, length) == 0)
            return true;
    return false;
}

int R_FileAppendText(const QString& name, const char* text)
{
    FilePtr f(R_FOpen(name, "ab"));
    if (!f)
        return -1;
    // A full disk or a size limit shows only in the write or the close: the caller has to hear of it.
    bool ok = !text || std::fputs(text, f.get()) >= 0;
    ok = std::fclose(f.release()) == 0 && ok;
    return ok ? 0 : -1;
}

int R_FileReplaceText(const QString& target, const QString& source, const char* prefix, const char* suffix,
                      const char* replacement)
{
    FilePtr in(R_FOpen(source, "rb"));
    if (!in)
        return R_FileAppendText(target, replacement);

    // Write through a symbolic link (start-up files often are links into a dotfiles folder), not over it.
    QByteArray targetPath = target.toUtf8();
    if (char* real = ::realpath(targetPath.constData(), nullptr)) {
        targetPath = real;
        std::free(real);
    }
    QByteArray tempPath;
    const int fd = CreateFileBeside(targetPath, &tempPath);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::stat(targetPath.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    FilePtr out(::fdopen(fd, "wb"));
    if (!out) {
        ::close(fd);
        ::unlink(tempPath.constData());
        return -1;
    }

    if (!prefix)
        prefix = "";
    if (!suffix)
        suffix = "";
    const size_t prefixLength = std::strlen(prefix);
    const size_t suffixLength = std::strlen(suffix);
    const size_t replacementLength = replacement ? std::strlen(replacement) : 0;
    bool matched = false;
    char buffer[4094];
    size_t length;
    while ((length = ReadLinePiece(in.get(), buffer, sizeof buffer)) > 0) {
        const bool match =
            StartsWith(buffer, length, prefix, prefixLength) &&
            (suffixLength == 0 || (length > suffixLength && EndsWith(buffer, length, suffix, suffixLength)));
        if (!match)
            std::fwrite(buffer, 1, length, out.get());
        else if (replacement)
            std::fwrite(replacement, 1, replacementLength, out.get());
        matched = matched || match;
    }
    if (!matched && replacement)
        std::fwrite(replacement, 1, replacementLength, out.get());

    bool ok = !std::ferror(in.get()) && std::fflush(out.get()) == 0 && !std::ferror(out.get()) &&
              ::fsync(::fileno(out.get())) == 0;
    ok = std::fclose(out.release()) == 0 && ok;
    in.reset();
    if (!ok || ::rename(tempPath.constData(), targetPath.constData()) != 0) {
        ::unlink(tempPath.constData());
        return -1;
    }
    return 0;
}

QStringList R_ScanDirectory(const QString& pattern, int includeFolders, int, RList* types, RProgress*, int* count)
{
    if (count)
        *count = 0;
    const QString folder = R_GetPathName(pattern, true);
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    dir.setSorting(QDir::Unsorted);
    dir.setFilter(QDir::Files);
    dir.setNameFilters(QStringList(R_GetBaseName(pattern)));
    QStringList names = dir.entryList();
    const qsizetype fileCount = names.size();
    if (includeFolders) {
        dir.setNameFilters(QStringList());
        dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
        names += dir.entryList();
    }
    if (types) {
        types->Clear();
        for (qsizetype i = 0; i < names.size(); ++i)
            types->Add(reinterpret_cast<void*>(std::intptr_t(i < fileCount ? 0 : 1)));
    }
    return names;
}

QString R_GetUniqueLocalFilename(const QString& pattern, int first)
{
    const bool placeholder = pattern.contains(u'%');
    for (int i = 0; i < 100; ++i) {
        const int number = first + i;
        const QString candidate = placeholder ? pattern.arg(number) : pattern + QString::number(number);
        if (!NameTaken(candidate.toUtf8()))
            return candidate;
    }
    return QString();
}
