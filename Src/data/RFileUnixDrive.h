#pragma once

#include "RFileDrive.h"

#include <QStringList>
#include <atomic>

// The Linux back end of drives: lists file systems from the mount tables and disks as block devices, and moves
// bytes in whole sectors through a descriptor on the device (see RFileIO).
//
// Physical drive numbers: 0 to 99 are /dev/sda.../dev/sdz, 100 to 199 /dev/hda.../dev/hdz (numbers past the
// 26th letter stay on 'z'); from 200 on, the other whole disks of /sys/block in a stable order: disks with a
// device behind them (virtio, NVMe, MMC) first, then virtual ones (loop, zram, device mapper), each group in
// natural name order. A disk that cannot be opened here is still listed, with the kernel's figures from
// /sys/block, so that opening it can tell the user which access is missing.
//
// Threads: reads run under the byte lock of the file that reads (which may be another file linked to this one);
// the sector scratch buffer is shared by all drives and taken under its own lock. Writes, the volume lock and
// opening happen on the main thread.
class RFileUnixDrive : public RFileDrive
{
public:
    // Where the drive lists look; tests point them at fixtures. Set before any drive is listed or opened.
    struct SystemPaths
    {
        QString mountTable = QStringLiteral("/etc/mtab");
        QString fileSystemTable = QStringLiteral("/etc/fstab");
        QString deviceRoot = QStringLiteral("/dev");
        QString blockRoot = QStringLiteral("/sys/block");
        // Sector size of a device that is a regular file (a disk image standing in for a device).
        int imageSectorSize = 512;
    };
    static SystemPaths GetSystemPaths();
    static void SetSystemPaths(const SystemPaths& paths);

    explicit RFileUnixDrive(int type);
    ~RFileUnixDrive() override;

    // Claims the device exclusively (O_EXCL) for a save in place: 1 when claimed (UnlockVolume ends the claim),
    // -107 when the device is mounted or claimed by someone else, -104 when it cannot be opened for writing.
    int LockVolume() override;
    int UnlockVolume() override;
    // True when the last LockVolume found the device in use.
    int GetLastLockVolumeFailed() override { return fLockFailed ? 1 : 0; }
    // Rolls back what an interrupted save in place left, then opens. 0; -99 when the drive is unknown, its device
    // cannot be opened for reading or a leftover save cannot be rolled back now; -100 when its first sector
    // cannot be read.
    int Open(const QString& name, int readOnly) override;
    void DisplayReadError() override;
    // Keeps the descriptor and only notes the release, as disk files do: closing it under a reader of a linked
    // file could hand that reader a reused descriptor number. 0.
    int ReleaseHandle() override;
    // After a release: clears the deleted flag, 0 (-1 when the descriptor was closed meanwhile); otherwise 1.
    int GrabHandle() override;
    bool HasValidHandle() override { return fHandle.load() >= 0; }
    // Sector-aligned transfers: a range that starts and ends on sector boundaries goes straight to the device;
    // any other reads (or reads, patches and writes back) its head sector, its whole middle sectors and its tail
    // sector. A short read zero-fills the buffer from that point and gives -101; a short write gives -102.
    int ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got) override;
    int WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written) override;
    // Drives cannot be created: create gives -99. 0, or -99 when the device cannot be opened.
    int OpenHandle(int forWriting, int create) override;
    int CloseHandle() override;
    // fsync of the device; 0 or -102.
    int SyncSource() override;
    int StatSource(struct stat* info) override;
    // A drive has a fixed size.
    int SetEndOfFile(Rint64 size) override
    {
        (void)size;
        return 0;
    }

    int GetHandle() const { return fHandle.load(); }

    static RList* ScanForLogicalDrives();
    static RList* ScanForPhysicalDrives();
    static RLogicalDriveInfo* GetLogicalDriveInfo(const QString& name, RFileDrive* drive);
    static RPhysicalDriveInfo* GetPhysicalDriveInfo(const QString& number, RFileDrive* drive);
    // The records of the listed file systems, all of them or those mounted at mountPoint.
    static RList* GetLogicalDriveList(const QString& mountPoint);
    // The device file of a physical drive number; empty when the number names none.
    static QString GetPhysicalDevicePath(int number);
    // What tells the device behind a drive name ("Drive /home:", "Physical Drive 201:") from another one that
    // later takes the same name: its device file, the device's number (or file id), its size and, for a loop
    // device, its backing file. Empty when the name names no drive now.
    static QString GetDeviceIdentity(const QString& driveFilename);
    // A descriptor on the device opened with the given flags, or -1.
    static int OpenRawDisk(const char* path, int flags);

protected:
    QString GetAccessAdvice() override;
    bool QueryDevice(const QString& path, Rint64* size, int* sectorSize) override;

private:
    // The whole disks of /sys/block outside the sd and hd letters, in the order of their numbers from 200.
    static QStringList OtherBlockDevices();
    static RPhysicalDriveInfo* MakePhysicalRecord(int number, const QString& device, int descriptor);
    void NoteError(int error) { fLastError = error; }

    std::atomic<int> fHandle{-1};
    std::atomic<bool> fReleased{false};
    bool fLocked = false;
    bool fExclusiveWrites = false; // while set, OpenHandle claims the device to write
    bool fLockFailed = false;
    std::atomic<int> fLastError{0}; // errno of the last failed transfer, for the read error message
};
