#pragma once

// Loop devices over scratch images for the tests of real block devices, and the tools that make and mount them.
// Attaching needs root and losetup; callers skip when it fails.

#include "RFileDrive.h"
#include "RList.h"
#include "RPhysicalDriveInfo.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <unistd.h>

namespace LoopTools {

// Runs a tool to its end: its exit code, or -1 when it did not start or finish; output gets its standard output.
inline int Run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A loop device over an image; unmounted and detached when it goes.
class LoopDevice
{
public:
    LoopDevice() = default;
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;
    ~LoopDevice() { Detach(); }

    bool Attach(const QString& image, int sectorSize, bool partitions = false)
    {
        if (::geteuid() != 0)
            return false;
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("--show")};
        if (sectorSize != 512)
            arguments << QStringLiteral("--sector-size") << QString::number(sectorSize);
        if (partitions)
            arguments << QStringLiteral("-P");
        arguments << image;
        QString device;
        if (Run(QStringLiteral("losetup"), arguments, &device) != 0 || !device.startsWith(QStringLiteral("/dev/loop")))
            return false;
        fDevice = device;
        return true;
    }

    bool Mount(const QString& device, const QString& folder)
    {
        if (Run(QStringLiteral("mount"), {device, folder}) != 0)
            return false;
        fMounted = folder;
        return true;
    }

    void Detach()
    {
        if (!fMounted.isEmpty())
            Run(QStringLiteral("umount"), {fMounted});
        fMounted.clear();
        if (!fDevice.isEmpty())
            Run(QStringLiteral("losetup"), {QStringLiteral("-d"), fDevice});
        fDevice.clear();
    }

    const QString& Device() const { return fDevice; }

private:
    QString fDevice;
    QString fMounted;
};

// Makes an ext4 file system in an image; false when mkfs is not there.
inline bool MakeFileSystem(const QString& image)
{
    return Run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}) == 0;
}

// The device's number in the physical drive list of this machine; -1 when it is not listed.
inline int PhysicalDriveNumber(const QString& device)
{
    int number = -1;
    RList* list = RFileDrive::ScanForPhysicalDrives();
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (static_cast<RPhysicalDriveInfo*>(list->Get(i))->GetDevice() == device)
            number = static_cast<RPhysicalDriveInfo*>(list->Get(i))->number;
    RFileDrive::DeletePhysicalDriveList(list);
    return number;
}

} // namespace LoopTools
