#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdint>

// One mounted file system as the drive lists and the drive dialogs see it. Texts are zero-terminated and cut
// to 255 units. The caller of the enumeration owns the record.
struct RLogicalDriveInfo
{
    char16_t name[256] = {};       // the mount point
    char16_t device[256] = {};     // the mount table's device
    char16_t fileSystem[256] = {}; // the mount table's type
    uint32_t serialNumber = 0;     // none on this platform
    Rint64 freeBytes = 0;
    Rint64 totalBytes = 0;
    int32_t bytesPerCluster = 0;
    Rint64 freeClusters = 0;
    Rint64 totalClusters = 0;
    int32_t bytesPerSector = 0;
    Rint64 freeSectors = 0;
    Rint64 totalSectors = 0;
    Rint64 partitionSize = 0;       // the total bytes
    int32_t physicalDriveCount = 0; // not filled on this platform
    int32_t physicalDrives[16] = {};

    QString GetName() const { return QString::fromUtf16(name); }
    QString GetDevice() const { return QString::fromUtf16(device); }
    QString GetFileSystem() const { return QString::fromUtf16(fileSystem); }
};
