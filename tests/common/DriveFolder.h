#pragma once

// Points the drive lists at a scratch folder: devices in dev/, whole disks in block/, tables in mtab and fstab.
// Returns the paths that were in force, for the test to put back.

#include "RFileUnixDrive.h"
#include "TestFiles.h"

#include <QDir>

inline RFileUnixDrive::SystemPaths R_PointDrivesAtFolder(const TestDir& dir)
{
    const RFileUnixDrive::SystemPaths saved = RFileUnixDrive::GetSystemPaths();
    QDir().mkpath(dir.Path(QStringLiteral("dev")));
    QDir().mkpath(dir.Path(QStringLiteral("block")));
    RFileUnixDrive::SystemPaths paths;
    paths.mountTable = dir.Path(QStringLiteral("mtab"));
    paths.fileSystemTable = dir.Path(QStringLiteral("fstab"));
    paths.deviceRoot = dir.Path(QStringLiteral("dev"));
    paths.blockRoot = dir.Path(QStringLiteral("block"));
    RFileUnixDrive::SetSystemPaths(paths);
    return saved;
}
