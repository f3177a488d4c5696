#pragma once

#include "RFile.h"

#include <QString>
#include <mutex>

class RList;
struct RLogicalDriveInfo;
struct RPhysicalDriveInfo;

// An RFile whose source is a raw block device: a logical drive (a mounted file system, named by its mount point)
// or a physical drive (a whole disk, named by its number). The size is fixed; bytes are read and written in
// whole sectors. This layer holds what does not depend on the platform; RFileUnixDrive is the back end.
class RFileDrive : public RFile
{
public:
    explicit RFileDrive(int type);

    // The enumeration, forwarded to the back end. Lists are RLists of records; the caller owns list and records
    // (DeleteLogicalDriveList / DeletePhysicalDriveList free both).
    static RList* ScanForLogicalDrives();
    static RList* ScanForPhysicalDrives();
    // The record of the listed file system mounted at name, or null; the caller frees it.
    static RLogicalDriveInfo* GetLogicalDriveInfo(const QString& name, RFileDrive* drive);
    // The record of the physical drive with that decimal number, or null; an open drive's descriptor is used
    // when one is given.
    static RPhysicalDriveInfo* GetPhysicalDriveInfo(const QString& number, RFileDrive* drive);
    static void DeleteLogicalDriveList(RList* list);
    static void DeletePhysicalDriveList(RList* list);

    // The device now behind a drive's name, in a form only compared for equality; empty when there is none.
    static QString GetDeviceIdentity(const QString& driveFilename);

    // "Drive /home:" and "Physical Drive 0:": the names under which drives open.
    static QString GetLogicalDriveFilename(const QString& name);
    static QString GetPhysicalDriveFilename(const QString& number);

    // The shared scratch buffer for sector-aligned transfers: at least size plus two sectors long, returned at
    // its first address that is a multiple of sectorSize. It only grows. Hold GetSectorAlignedBufferLock() for
    // as long as the returned memory is used: every drive of every thread shares it.
    static unsigned char* GetSectorAlignedBuffer(int size, int sectorSize);
    static std::mutex& GetSectorAlignedBufferLock();

    void DisplayReadError() override;
    // -100: the first sector could not be read. Any other code asks whether to restart with administrator
    // rights and returns -99 when the user chose that, else 0.
    int DisplayOpenError(int code) override;
    // "Drive" or "PhysicalDrive" and the drive name, usable as a file name.
    QString GetSaveAsFilename() override;

    // Size, sector size, device and file system from the drive's record (a logical drive takes size and sector
    // size from its device when the device can be asked); 0, or -1 when the drive is not found or its size or
    // sector size is 0.
    int DetermineDriveAttributes(const QString& name);
    // True when one whole sector at 0 can be read.
    bool TestDriveRead();

    const QString& GetDriveName() const { return fDriveName; }
    const QString& GetDevicePath() const { return fDevicePath; }
    const QString& GetFileSystem() const { return fFileSystem; }

protected:
    // A sentence appended to the open error on how to get access without running as administrator; may be
    // empty.
    virtual QString GetAccessAdvice() { return QString(); }
    // Size in bytes and logical sector size of the device at path, when the platform can tell.
    virtual bool QueryDevice(const QString& path, Rint64* size, int* sectorSize)
    {
        (void)path, (void)size, (void)sectorSize;
        return false;
    }

    QString fDriveName;  // the mount point, or the physical drive's number
    QString fDevicePath; // the block device behind it
    QString fFileSystem; // type of a logical drive's file system; empty for a physical drive
};
