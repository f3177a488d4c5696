#include "RFileDrive.h"

#include "RAppGlobals.h"
#include "RAssert.h"
#include "RFileUnixDrive.h"
#include "RList.h"
#include "RLogicalDriveInfo.h"
#include "RMessages.h"
#include "RPhysicalDriveInfo.h"
#include "RUtilCore.h"

#include <cstdint>
#include <memory>

namespace {

std::mutex gSectorAlignedBufferLock;
std::unique_ptr<unsigned char[]> gSectorAlignedBuffer;
Rint64 gSectorAlignedBufferSize = 0;

QString WithColon(const QString& text)
{
    return text.endsWith(QLatin1Char(':')) ? text : text + QLatin1Char(':');
}

} // namespace

RFileDrive::RFileDrive(int type) : RFile(type)
{
    fSourceKind = kLogicalDrive;
}

RList* RFileDrive::ScanForLogicalDrives()
{
    return RFileUnixDrive::ScanForLogicalDrives();
}

RList* RFileDrive::ScanForPhysicalDrives()
{
    return RFileUnixDrive::ScanForPhysicalDrives();
}

RLogicalDriveInfo* RFileDrive::GetLogicalDriveInfo(const QString& name, RFileDrive* drive)
{
    return RFileUnixDrive::GetLogicalDriveInfo(name, drive);
}

RPhysicalDriveInfo* RFileDrive::GetPhysicalDriveInfo(const QString& number, RFileDrive* drive)
{
    return RFileUnixDrive::GetPhysicalDriveInfo(number, drive);
}

QString RFileDrive::GetDeviceIdentity(const QString& driveFilename)
{
    return RFileUnixDrive::GetDeviceIdentity(driveFilename);
}

void RFileDrive::DeleteLogicalDriveList(RList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i)
        delete static_cast<RLogicalDriveInfo*>(list->Get(i));
    delete list;
}

void RFileDrive::DeletePhysicalDriveList(RList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i)
        delete static_cast<RPhysicalDriveInfo*>(list->Get(i));
    delete list;
}

QString RFileDrive::GetLogicalDriveFilename(const QString& name)
{
    return QStringLiteral("Drive ") + WithColon(name);
}

QString RFileDrive::GetPhysicalDriveFilename(const QString& number)
{
    return QStringLiteral("Physical Drive ") + WithColon(number);
}

unsigned char* RFileDrive::GetSectorAlignedBuffer(int size, int sectorSize)
{
    R_ASSERT(size >= 0 && sectorSize > 0);
    const Rint64 need = Rint64(size) + 2 * Rint64(sectorSize);
    if (gSectorAlignedBufferSize < need) {
        gSectorAlignedBuffer.reset(new unsigned char[size_t(need)]);
        gSectorAlignedBufferSize = need;
    }
    const auto address = reinterpret_cast<uintptr_t>(gSectorAlignedBuffer.get());
    const uintptr_t sector = uintptr_t(sectorSize);
    return reinterpret_cast<unsigned char*>((address + sector - 1) / sector * sector);
}

std::mutex& RFileDrive::GetSectorAlignedBufferLock()
{
    return gSectorAlignedBufferLock;
}

void RFileDrive::DisplayReadError()
{
    R_ShowError(QStringLiteral("Error reading data from the drive. This operation may not be supported on this "
                               "drive.\n") +
                R_GetLastWindowsErrorMessage());
}

int RFileDrive::DisplayOpenError(int code)
{
    if (code == -100) {
        if (!fFileSystem.isEmpty())
            R_ShowError(QStringLiteral("Drive cannot be opened. Reading drives with the file system '") + fFileSystem +
                        QStringLiteral("' may not be supported."));
        else
            R_ShowError(QStringLiteral("Drive cannot be opened. Data could not be read from the drive."));
        return 0;
    }
    QString text = QStringLiteral("Could not open '") + fName +
                   QStringLiteral("'. If this is a removable drive, make sure a disk is in the drive. If a disk is "
                                  "in the drive or this is a non-removable drive, make sure you have administrative "
                                  "privileges to edit the drive.");
    if (gIsAdminUser) {
        R_ShowError(text);
        return 0;
    }
    const QString advice = GetAccessAdvice();
    if (!advice.isEmpty())
        text += QStringLiteral("\n\n") + advice;
    // The restart itself is the main window's decision; the engine only reports the choice.
    const int role = R_MessageBox(QMessageBox::Question, text, QStringLiteral("&OK"), QMessageBox::AcceptRole,
                                  QStringLiteral("&Restart as Administrator"), QMessageBox::NoRole);
    return role == QMessageBox::NoRole ? -99 : 0;
}

QString RFileDrive::GetSaveAsFilename()
{
    // Mount points hold slashes, which would turn the proposed name into a path.
    QString bare = fDriveName;
    bare.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (fSourceKind == kLogicalDrive)
        return QStringLiteral("Drive") + bare;
    if (fSourceKind == kPhysicalDrive)
        return QStringLiteral("PhysicalDrive") + bare;
    return QString();
}

int RFileDrive::DetermineDriveAttributes(const QString& name)
{
    SetSize(0);
    fSectorSize = 0;
    if (fSourceKind == kLogicalDrive) {
        std::unique_ptr<RLogicalDriveInfo> info(GetLogicalDriveInfo(name, this));
        if (!info)
            return -1;
        SetSize(info->partitionSize ? info->partitionSize : info->totalBytes);
        fSectorSize = info->bytesPerSector;
        fFileSystem = info->GetFileSystem();
        fDevicePath = info->GetDevice();
        // The file system's figures leave out its own overhead and count in its block size; the raw device is
        // longer, and its end need not fall on a file-system block.
        Rint64 size = 0;
        int sectorSize = 0;
        if (QueryDevice(fDevicePath, &size, &sectorSize) && size > 0 && sectorSize > 0) {
            SetSize(size);
            fSectorSize = sectorSize;
        }
    } else if (fSourceKind == kPhysicalDrive) {
        std::unique_ptr<RPhysicalDriveInfo> info(GetPhysicalDriveInfo(name, this));
        if (!info)
            return -1;
        SetSize(info->totalBytes);
        fSectorSize = info->bytesPerSector;
        fDevicePath = info->GetDevice();
    } else {
        return -1;
    }
    return GetSize() != 0 && fSectorSize != 0 ? 0 : -1;
}

bool RFileDrive::TestDriveRead()
{
    if (fSectorSize <= 0)
        return false;
    std::unique_ptr<unsigned char[]> sector(new unsigned char[size_t(fSectorSize)]);
    // Read around the cache: a failed load through the cache would still hand out its zeros.
    return ReadBytes(0, fSectorSize, sector.get(), 0) == fSectorSize;
}
