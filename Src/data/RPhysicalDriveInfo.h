#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdint>

// One whole disk as the drive lists and the drive dialogs see it. The device text is zero-terminated and cut
// to 255 units. The caller of the enumeration owns the record.
struct RPhysicalDriveInfo
{
    int32_t number = 0;
    char16_t device[256] = {};
    Rint64 totalBytes = 0;
    // Geometry is not known on this platform and stays 0.
    Rint64 totalCylinders = 0;
    int32_t sectorsPerTrack = 0;
    int32_t tracksPerCylinder = 0;
    Rint64 totalTracks = 0;
    // The device's logical sector size.
    int32_t bytesPerSector = 0;
    Rint64 totalSectors = 0;

    QString GetDevice() const { return QString::fromUtf16(device); }
};
