#include "RFileUnixDrive.h"

#include "RFileFactory.h"
#include "RFileIO.h"
#include "RList.h"
#include "RLogicalDriveInfo.h"
#include "RMessages.h"
#include "RPhysicalDriveInfo.h"
#include "RSaveJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <memory>
#include <mntent.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex gPathsLock;
RFileUnixDrive::SystemPaths gPaths;

// A run of whole middle sectors moves in pieces of at most this many bytes, so that the shared scratch buffer
// stays small whatever a caller asks for.
constexpr Rint64 kMaxRun = Rint64(4) << 20;

template <size_t N> void SetText(char16_t (&field)[N], const QString& text)
{
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(N) - 1);
    std::memcpy(field, text.utf16(), size_t(n) * sizeof(char16_t));
    field[n] = 0;
}

// Size and logical sector size behind a descriptor. A regular file stands in for a device (a disk image) and
// gets the configured image sector size.
bool QueryDescriptor(int fd, Rint64* size, int* sectorSize)
{
    struct stat info;
    if (R_GetFileIO()->FStat(fd, &info) != 0)
        return false;
    if (S_ISREG(info.st_mode)) {
        *size = Rint64(info.st_size);
        *sectorSize = RFileUnixDrive::GetSystemPaths().imageSectorSize;
        return true;
    }
    if (!S_ISBLK(info.st_mode))
        return false;
    uint64_t bytes = 0;
    if (::ioctl(fd, BLKGETSIZE64, &bytes) != 0)
        return false;
    int logical = 0;
    if (::ioctl(fd, BLKSSZGET, &logical) != 0 || logical <= 0)
        logical = 512;
    *size = Rint64(bytes);
    *sectorSize = logical;
    return true;
}

// The kernel's figures of a whole disk that cannot be opened here (no permission): its size in 512-byte units
// and its logical block size from its folder under the block root. The device node must exist.
bool QueryBlockFolder(const QString& device, Rint64* size, int* sectorSize)
{
    struct stat info;
    if (R_GetFileIO()->Stat(QFile::encodeName(device).constData(), &info) != 0)
        return false;
    const QString folder = RFileUnixDrive::GetSystemPaths().blockRoot + QLatin1Char('/') + QFileInfo(device).fileName();
    auto readNumber = [](const QString& path, bool* ok) {
        QFile file(path);
        *ok = false;
        return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed().toLongLong(ok) : 0;
    };
    bool ok = false;
    const Rint64 units = readNumber(folder + QStringLiteral("/size"), &ok);
    if (!ok || units < 0)
        return false;
    const Rint64 logical = readNumber(folder + QStringLiteral("/queue/logical_block_size"), &ok);
    *size = units * 512;
    *sectorSize = ok && logical > 0 ? int(logical) : 512;
    return true;
}

// The root of a file system: on another device than its parent folder, or its own parent ("/").
bool IsMountPoint(const char* path)
{
    RFileIO* io = R_GetFileIO();
    struct stat self;
    struct stat parent;
    if (io->Stat(path, &self) != 0)
        return false;
    const QByteArray up = QByteArray(path) + "/..";
    if (io->Stat(up.constData(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

std::unique_ptr<RLogicalDriveInfo> MakeLogicalRecord(const QString& point, const QString& device, const QString& type)
{
    auto record = std::make_unique<RLogicalDriveInfo>();
    SetText(record->name, point);
    SetText(record->device, device);
    SetText(record->fileSystem, type);
    struct statfs figures;
    if (::statfs(QFile::encodeName(point).constData(), &figures) != 0)
        return record;
    const Rint64 block = Rint64(figures.f_bsize);
    record->freeBytes = block * Rint64(figures.f_bfree);
    record->totalBytes = block * Rint64(figures.f_blocks);
    if (block > 0) {
        record->bytesPerCluster = int32_t(block);
        record->freeClusters = Rint64(figures.f_bfree);
        record->totalClusters = Rint64(figures.f_blocks);
    }
    const Rint64 fragment = figures.f_frsize ? Rint64(figures.f_frsize) : block;
    if (fragment >= 1)
        record->bytesPerSector = int32_t(fragment);
    if (record->bytesPerSector > 0) {
        record->freeSectors = record->freeBytes / record->bytesPerSector;
        record->totalSectors = record->totalBytes / record->bytesPerSector;
    }
    record->partitionSize = record->totalBytes;
    return record;
}

using LogicalRecords = std::vector<std::unique_ptr<RLogicalDriveInfo>>;

// Adds the qualifying entries of one table. A file system named in both tables is listed once, as the mount
// table has it; within the mount table a later line for the same point was mounted over the earlier one, whose
// figures statfs no longer reports, and replaces it.
void ReadMountTable(const QString& path, bool mountTable, const QString& wanted, LogicalRecords& records)
{
    FILE* table = ::setmntent(QFile::encodeName(path).constData(), "r");
    if (!table)
        return;
    struct mntent entry;
    char work[4096];
    while (::getmntent_r(table, &entry, work, sizeof work)) {
        const QString point = QFile::decodeName(entry.mnt_dir);
        if (!wanted.isEmpty() && point != wanted)
            continue;
        // Virtual and network file systems have no device of their own (and a dead share would hang statfs).
        const QString device = QFile::decodeName(entry.mnt_fsname);
        if (!device.startsWith(QLatin1Char('/')))
            continue;
        const auto same = std::find_if(records.begin(), records.end(),
                                       [&](const auto& record) { return record->GetName() == point; });
        if (same != records.end() && !mountTable)
            continue;
        // fstab also names file systems that are not mounted; statfs on their mount point would report the
        // file system that folder lies on.
        if (!mountTable && !IsMountPoint(entry.mnt_dir))
            continue;
        auto record = MakeLogicalRecord(point, device, QFile::decodeName(entry.mnt_type));
        if (record->totalBytes <= 0)
            continue;
        if (same != records.end())
            *same = std::move(record);
        else
            records.push_back(std::move(record));
    }
    ::endmntent(table);
}

bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype iEnd = i;
            qsizetype jEnd = j;
            while (iEnd < a.size() && a[iEnd].isDigit())
                ++iEnd;
            while (jEnd < b.size() && b[jEnd].isDigit())
                ++jEnd;
            const qulonglong x = a.mid(i, iEnd - i).toULongLong();
            const qulonglong y = b.mid(j, jEnd - j).toULongLong();
            if (x != y)
                return x < y;
            i = iEnd;
            j = jEnd;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

} // namespace

RFileUnixDrive::SystemPaths RFileUnixDrive::GetSystemPaths()
{
    std::lock_guard<std::mutex> lock(gPathsLock);
    return gPaths;
}

void RFileUnixDrive::SetSystemPaths(const SystemPaths& paths)
{
    std::lock_guard<std::mutex> lock(gPathsLock);
    gPaths = paths;
}

RFileUnixDrive::RFileUnixDrive(int type) : RFileDrive(type) {}

RFileUnixDrive::~RFileUnixDrive()
{
    BeginDestroy();
    CloseHandle();
}

int RFileUnixDrive::Open(const QString& name, int readOnly)
{
    fName = name;
    fSourceKind = RFileFactory::DetermineFileSource(name, &fDriveName);
    if (DetermineDriveAttributes(fDriveName) != 0)
        return -99;
    // A save in place that was interrupted is rolled back before anything is read. Only through an exclusive
    // claim: the device may carry a mounted file system by now, which nothing may write under its feet.
    fExclusiveWrites = true;
    const int recovered = RSaveJournal::Recover(this);
    fExclusiveWrites = false;
    if (recovered < 0)
        return -99;
    if (OpenHandle(1, 0) == 0) {
        fWritable = 1;
        CloseHandle();
    } else {
        fWritable = 0;
    }
    if (OpenHandle(0, 0) != 0)
        return -99;
    RFile::Open(name, readOnly);
    return TestDriveRead() ? 0 : -100;
}

int RFileUnixDrive::OpenRawDisk(const char* path, int flags)
{
    return R_GetFileIO()->Open(path, flags | O_CLOEXEC, 0);
}

int RFileUnixDrive::OpenHandle(int forWriting, int create)
{
    if (create)
        return -99;
    CloseHandle();
    const int flags = forWriting ? (fExclusiveWrites ? O_RDWR | O_EXCL : O_RDWR) : O_RDONLY;
    const int fd = OpenRawDisk(QFile::encodeName(fDevicePath).constData(), flags);
    if (fd < 0)
        return -99;
    fHandle = fd;
    return 0;
}

int RFileUnixDrive::CloseHandle()
{
    const int fd = fHandle.exchange(-1);
    if (fd >= 0)
        R_GetFileIO()->Close(fd);
    fLocked = false; // closing ends an exclusive claim
    return 0;
}

int RFileUnixDrive::ReleaseHandle()
{
    if (fHandle.load() >= 0)
        fReleased = true;
    return 0;
}

int RFileUnixDrive::GrabHandle()
{
    if (!fReleased.exchange(false))
        return 1;
    if (fHandle.load() < 0)
        return -1;
    fDeleted = 0;
    return 0;
}

int RFileUnixDrive::LockVolume()
{
    fLockFailed = false;
    RFileIO* io = R_GetFileIO();
    // Without O_CREAT, O_EXCL on a block device is the kernel's exclusive claim: it fails with EBUSY while a
    // file system is mounted on the device (or on one of its partitions) or another program holds a claim.
    const int fd = io->Open(QFile::encodeName(fDevicePath).constData(), O_RDWR | O_EXCL | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == EBUSY) {
            fLockFailed = true;
            return -107;
        }
        return -104;
    }
    const int old = fHandle.exchange(fd);
    if (old >= 0)
        io->Close(old);
    fLocked = true;
    return 1;
}

int RFileUnixDrive::UnlockVolume()
{
    if (!fLocked)
        return 0;
    RFileIO* io = R_GetFileIO();
    const int fd = io->Open(QFile::encodeName(fDevicePath).constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return 0; // the claim then ends when the save closes the descriptor
    const int old = fHandle.exchange(fd);
    if (old >= 0)
        io->Close(old);
    fLocked = false;
    return 0;
}

int RFileUnixDrive::SyncSource()
{
    const int fd = fHandle.load();
    if (fd < 0 || R_GetFileIO()->FSync(fd) != 0) {
        fLastError = fd < 0 ? EBADF : errno;
        return -102;
    }
    return 0;
}

int RFileUnixDrive::StatSource(struct stat* info)
{
    const int fd = fHandle.load();
    return fd >= 0 && R_GetFileIO()->FStat(fd, info) == 0 ? 0 : -1;
}

void RFileUnixDrive::DisplayReadError()
{
    QString text = QStringLiteral("Error reading data from the drive. This operation may not be supported on this "
                                  "drive.\n");
    if (const int error = fLastError.load())
        text += QString::fromLocal8Bit(std::strerror(error));
    R_ShowError(text);
}

int RFileUnixDrive::ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got)
{
    const int fd = fHandle.load();
    const Rint64 sector = std::max(fSectorSize, 1);
    int error = 0;
    Rint64 done = 0;
    auto finish = [&](bool complete) {
        if (got)
            *got = done;
        if (complete)
            return 0;
        std::memset(buffer + done, 0, size_t(count - done));
        fLastError = error;
        return -101;
    };
    if (count <= 0)
        return finish(true);
    const Rint64 head = position % sector;
    const Rint64 tail = (position + count) % sector;
    if (head == 0 && tail == 0) {
        done = R_PReadFully(fd, buffer, count, position, &error);
        return finish(done == count);
    }

    std::lock_guard<std::mutex> lock(GetSectorAlignedBufferLock());
    const Rint64 run = std::max(kMaxRun / sector, Rint64(1)) * sector;
    unsigned char* scratch = GetSectorAlignedBuffer(int(std::min(count, run)), int(sector));
    // Reads whole sectors [at, at + length) and hands out want bytes from skip on. Only the wanted bytes must
    // arrive: a disk image standing in for a device may end inside its last sector.
    auto piece = [&](Rint64 at, Rint64 length, Rint64 skip, Rint64 want) {
        const Rint64 arrived = R_PReadFully(fd, scratch, length, at, &error);
        const Rint64 usable = std::clamp(arrived - skip, Rint64(0), want);
        std::memcpy(buffer + done, scratch + skip, size_t(usable));
        done += usable;
        return usable == want;
    };
    if (head != 0) {
        if (!piece(position - head, sector, head, std::min(sector - head, count)))
            return finish(false);
    }
    while (count - done >= sector) {
        const Rint64 length = std::min((count - done) / sector * sector, run);
        if (!piece(position + done, length, 0, length))
            return finish(false);
    }
    if (count - done > 0) {
        if (!piece(position + done, sector, 0, count - done))
            return finish(false);
    }
    return finish(true);
}

int RFileUnixDrive::WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written)
{
    const int fd = fHandle.load();
    const Rint64 sector = std::max(fSectorSize, 1);
    int error = 0;
    Rint64 done = 0;
    auto finish = [&](bool complete) {
        if (written)
            *written = done;
        if (complete)
            return 0;
        fLastError = error;
        return -102;
    };
    if (count <= 0)
        return finish(true);
    const Rint64 head = position % sector;
    const Rint64 tail = (position + count) % sector;
    if (head == 0 && tail == 0) {
        done = R_PWriteFully(fd, buffer, count, position, &error);
        return finish(done == count);
    }

    std::lock_guard<std::mutex> lock(GetSectorAlignedBufferLock());
    const Rint64 run = std::max(kMaxRun / sector, Rint64(1)) * sector;
    unsigned char* scratch = GetSectorAlignedBuffer(int(std::min(count, run)), int(sector));
    // Reads the sector at at, puts want bytes of the data at skip and writes the sector back. Only as much of
    // the sector as the device has is written back, so that a disk image standing in for a device never grows.
    auto patch = [&](Rint64 at, Rint64 skip, Rint64 want) {
        const Rint64 arrived = R_PReadFully(fd, scratch, sector, at, &error);
        if (arrived < skip + want) {
            if (error == 0)
                error = EIO;
            return false;
        }
        std::memcpy(scratch + skip, buffer + done, size_t(want));
        if (R_PWriteFully(fd, scratch, arrived, at, &error) != arrived)
            return false;
        done += want;
        return true;
    };
    if (head != 0) {
        if (!patch(position - head, head, std::min(sector - head, count)))
            return finish(false);
    }
    while (count - done >= sector) {
        const Rint64 length = std::min((count - done) / sector * sector, run);
        std::memcpy(scratch, buffer + done, size_t(length));
        const Rint64 moved = R_PWriteFully(fd, scratch, length, position + done, &error);
        done += moved;
        if (moved != length)
            return finish(false);
    }
    if (count - done > 0) {
        if (!patch(position + done, 0, count - done))
            return finish(false);
    }
    return finish(true);
}

QString RFileUnixDrive::GetAccessAdvice()
{
    // A physical drive whose device cannot be read has no record, but its number still names the device.
    QString device = fDevicePath;
    bool isNumber = false;
    if (device.isEmpty() && fSourceKind == kPhysicalDrive)
        if (const int number = fDriveName.toInt(&isNumber); isNumber)
            device = GetPhysicalDevicePath(number);
    struct stat info;
    if (device.isEmpty() || R_GetFileIO()->Stat(QFile::encodeName(device).constData(), &info) != 0)
        return QString(); // nothing there to get access to
    QString text = QStringLiteral("To open drives without administrator rights, ask for read access to '") + device +
                   QLatin1Char('\'');
    if (info.st_gid != 0) {
        struct group entry;
        struct group* found = nullptr;
        char work[4096];
        if (::getgrgid_r(info.st_gid, &entry, work, sizeof work, &found) == 0 && found)
            text += QStringLiteral(" (for example membership of the group '") + QString::fromLocal8Bit(found->gr_name) +
                    QStringLiteral("')");
    }
    return text + QLatin1Char('.');
}

bool RFileUnixDrive::QueryDevice(const QString& path, Rint64* size, int* sectorSize)
{
    const int fd = OpenRawDisk(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool known = QueryDescriptor(fd, size, sectorSize);
    R_GetFileIO()->Close(fd);
    return known;
}

RList* RFileUnixDrive::GetLogicalDriveList(const QString& mountPoint)
{
    const SystemPaths paths = GetSystemPaths();
    LogicalRecords records;
    ReadMountTable(paths.mountTable, true, mountPoint, records);
    ReadMountTable(paths.fileSystemTable, false, mountPoint, records);
    auto* list = new RList;
    for (auto& record : records)
        list->Add(record.release());
    return list;
}

RList* RFileUnixDrive::ScanForLogicalDrives()
{
    return GetLogicalDriveList(QString());
}

RLogicalDriveInfo* RFileUnixDrive::GetLogicalDriveInfo(const QString& name, RFileDrive*)
{
    if (name.isEmpty())
        return nullptr;
    RList* list = GetLogicalDriveList(name);
    RLogicalDriveInfo* record = nullptr;
    if (!list->IsEmpty()) {
        record = static_cast<RLogicalDriveInfo*>(list->Get(0));
        list->Delete(0);
    }
    DeleteLogicalDriveList(list);
    return record;
}

QStringList RFileUnixDrive::OtherBlockDevices()
{
    const QString root = GetSystemPaths().blockRoot;
    static const QRegularExpression lettered(QStringLiteral("^[sh]d[a-z]$"));
    QStringList hardware;
    QStringList other;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (lettered.match(name).hasMatch())
            continue;
        (QFileInfo::exists(root + QLatin1Char('/') + name + QStringLiteral("/device")) ? hardware : other) << name;
    }
    std::stable_sort(hardware.begin(), hardware.end(), NaturalLess);
    std::stable_sort(other.begin(), other.end(), NaturalLess);
    return hardware + other;
}

QString RFileUnixDrive::GetPhysicalDevicePath(int number)
{
    if (number < 0)
        return QString();
    const QString root = GetSystemPaths().deviceRoot;
    if (number < 200) {
        const char letter = char('a' + std::min(number % 100, 25));
        return root + (number < 100 ? QStringLiteral("/sd") : QStringLiteral("/hd")) + QLatin1Char(letter);
    }
    const QStringList others = OtherBlockDevices();
    const qsizetype index = number - 200;
    return index < others.size() ? root + QLatin1Char('/') + others[index] : QString();
}

RPhysicalDriveInfo* RFileUnixDrive::MakePhysicalRecord(int number, const QString& device, int descriptor)
{
    if (device.isEmpty())
        return nullptr;
    Rint64 size = 0;
    int sectorSize = 0;
    bool known = false;
    const int fd =
        descriptor >= 0 ? descriptor : OpenRawDisk(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
        known = QueryDescriptor(fd, &size, &sectorSize);
        if (fd != descriptor)
            R_GetFileIO()->Close(fd);
    } else {
        // Listed all the same, so that opening it can say what access is missing.
        known = QueryBlockFolder(device, &size, &sectorSize);
    }
    if (!known)
        return nullptr;
    auto* record = new RPhysicalDriveInfo;
    record->number = number;
    SetText(record->device, device);
    record->totalBytes = size;
    record->bytesPerSector = sectorSize;
    record->totalSectors = size / sectorSize;
    return record;
}

RPhysicalDriveInfo* RFileUnixDrive::GetPhysicalDriveInfo(const QString& number, RFileDrive* drive)
{
    const bool digits =
        !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
    bool ok = false;
    const int n = digits ? number.toInt(&ok, 10) : -1;
    if (!ok)
        return nullptr;
    const auto* unixDrive = dynamic_cast<const RFileUnixDrive*>(drive);
    return MakePhysicalRecord(n, GetPhysicalDevicePath(n), unixDrive ? unixDrive->GetHandle() : -1);
}

QString RFileUnixDrive::GetDeviceIdentity(const QString& driveFilename)
{
    QString bare;
    QString device;
    Rint64 size = 0;
    const int kind = RFileFactory::DetermineFileSource(driveFilename, &bare);
    if (kind == kPhysicalDrive) {
        std::unique_ptr<RPhysicalDriveInfo> record(GetPhysicalDriveInfo(bare, nullptr));
        if (record) {
            device = record->GetDevice();
            size = record->totalBytes;
        }
    } else if (kind == kLogicalDrive) {
        std::unique_ptr<RLogicalDriveInfo> record(GetLogicalDriveInfo(bare, nullptr));
        if (record) {
            device = bare + QLatin1Char('=') + record->GetDevice();
            size = record->totalBytes;
            bare = record->GetDevice();
        }
    }
    if (device.isEmpty())
        return QString();
    const QString file = kind == kPhysicalDrive ? device : bare;
    struct stat info;
    if (R_GetFileIO()->Stat(QFile::encodeName(file).constData(), &info) == 0)
        device += S_ISBLK(info.st_mode)
                      ? QStringLiteral("|rdev %1").arg(quint64(info.st_rdev))
                      : QStringLiteral("|file %1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
    QFile backing(GetSystemPaths().blockRoot + QLatin1Char('/') + QFileInfo(file).fileName() +
                  QStringLiteral("/loop/backing_file"));
    if (backing.open(QIODevice::ReadOnly))
        device += QStringLiteral("|loop ") + QString::fromLocal8Bit(backing.readAll().trimmed());
    return device + QStringLiteral("|size %1").arg(size);
}

RList* RFileUnixDrive::ScanForPhysicalDrives()
{
    auto* list = new RList;
    int last = 0;
    for (int n = 0;; ++n) {
        // Past the 26th letter both names stay on 'z', which was probed already.
        if (n <= 25) {
            for (const int number : {n, n + 100}) {
                if (RPhysicalDriveInfo* record = MakePhysicalRecord(number, GetPhysicalDevicePath(number), -1)) {
                    list->Add(record);
                    last = n;
                }
            }
        }
        if (n + 1 - last > 9)
            break;
    }
    // Idle loop and RAM disks have size 0 and are left out.
    const QString root = GetSystemPaths().deviceRoot;
    const QStringList others = OtherBlockDevices();
    for (qsizetype i = 0; i < others.size(); ++i) {
        RPhysicalDriveInfo* record = MakePhysicalRecord(int(200 + i), root + QLatin1Char('/') + others[i], -1);
        if (record && record->totalBytes > 0)
            list->Add(record);
        else
            delete record;
    }
    return list;
}
