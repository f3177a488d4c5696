// Real block devices: loop devices over scratch images. They need root and losetup, and are skipped otherwise.
// Nothing here writes to any device but the loop devices these tests attach.

#include "DriveFixture.h"
#include "LoopDevice.h"

#include <fcntl.h>
#include <unistd.h>

using namespace LoopTools;

namespace {

class LoopFixture : public DriveFixture
{
protected:
    void SetUp() override
    {
        DriveFixture::SetUp();
        RFileUnixDrive::SetSystemPaths(RFileUnixDrive::SystemPaths()); // the machine's own tables and devices
    }
    void TearDown() override
    {
        DriveFixture::TearDown(); // closes the drives first
        fLoop.Detach();
    }

    // Opens the loop device through its number in the physical drive list.
    RFileUnixDrive* OpenLoopAsPhysicalDrive(Rint64 size, int sectorSize)
    {
        RecordList<RPhysicalDriveInfo> list(RFileDrive::ScanForPhysicalDrives());
        for (int i = 0; i < list.Count(); ++i) {
            if (list[i].GetDevice() != fLoop.Device())
                continue;
            EXPECT_EQ(size, list[i].totalBytes);
            EXPECT_EQ(sectorSize, list[i].bytesPerSector);
            EXPECT_EQ(size / sectorSize, list[i].totalSectors);
            return OpenDrive(RFileDrive::GetPhysicalDriveFilename(QString::number(list[i].number)));
        }
        ADD_FAILURE() << fLoop.Device().toStdString() << " is not in the physical drive list";
        return nullptr;
    }

    static QByteArray ReadWhole(RFile* file)
    {
        QByteArray out(qsizetype(file->GetSize()), 0);
        out.truncate(qsizetype(file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(out.data()), 0)));
        return out;
    }

    LoopDevice fLoop;
};

class DriveSourceLoop : public LoopFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(DriveSourceLoop, OpensAsPhysicalDriveAndSavesChangedSectorsInPlace)
{
    const int sectorSize = GetParam();
    const Rint64 size = 1 << 20;
    const QByteArray image = RandomBytes(size, 50);
    const QString imagePath = fDir.Write(QStringLiteral("disk.img"), image);
    if (!fLoop.Attach(imagePath, sectorSize))
        GTEST_SKIP() << "no loop device: needs root and losetup";

    RFileUnixDrive* drive = OpenLoopAsPhysicalDrive(size, sectorSize);
    ASSERT_NE(nullptr, drive);
    EXPECT_EQ(size, drive->GetSize());
    EXPECT_EQ(sectorSize, drive->GetSectorSize());
    EXPECT_TRUE(drive->IsWritable());
    EXPECT_EQ(image, ReadWhole(drive));

    // Inside one sector, across a sector boundary, whole sectors, the last byte.
    const struct
    {
        Rint64 position;
        QByteArray bytes;
    } changes[] = {
        {1, "abc"},
        {sectorSize - 2, "span"},
        {3 * Rint64(sectorSize), RandomBytes(2 * sectorSize, 51)},
        {size - 1, "z"},
    };
    QByteArray expected = image;
    for (const auto& c : changes) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.constData());
        ASSERT_EQ(c.bytes.size(), drive->ChangeBytes(c.position, c.bytes.size(), bytes, -1, 1));
        expected.replace(qsizetype(c.position), c.bytes.size(), c.bytes);
    }
    ASSERT_EQ(0, drive->QuickSave(QString(), nullptr));
    EXPECT_EQ(0, drive->GetLastLockVolumeFailed());
    EXPECT_EQ(expected, ReadAll(imagePath));
    ASSERT_EQ(0, drive->ReopenFile(0));
    EXPECT_EQ(expected, ReadWhole(drive));
}

TEST_P(DriveSourceLoop, ClaimedDeviceRefusesTheSaveAndWritesNothing)
{
    const int sectorSize = GetParam();
    const QByteArray image = RandomBytes(1 << 20, 52);
    const QString imagePath = fDir.Write(QStringLiteral("disk.img"), image);
    if (!fLoop.Attach(imagePath, sectorSize))
        GTEST_SKIP() << "no loop device: needs root and losetup";
    RFileUnixDrive* drive = OpenLoopAsPhysicalDrive(image.size(), sectorSize);
    ASSERT_NE(nullptr, drive);

    const int claim = ::open(QFile::encodeName(fLoop.Device()).constData(), O_RDWR | O_EXCL | O_CLOEXEC);
    ASSERT_GE(claim, 0);
    const unsigned char bytes[3] = {1, 2, 3};
    ASSERT_EQ(3, drive->ChangeBytes(700, 3, bytes, -1, 1));
    fDriveIO.Forget();
    EXPECT_EQ(-107, drive->QuickSave(QString(), nullptr));
    EXPECT_EQ(1, drive->GetLastLockVolumeFailed());
    EXPECT_TRUE(fDriveIO.writes.empty());
    EXPECT_EQ(image, ReadAll(imagePath));
    EXPECT_TRUE(drive->IsModified());
    QByteArray edited = image;
    edited.replace(700, 3, QByteArray("\1\2\3", 3));
    EXPECT_EQ(edited, ReadWhole(drive));

    ::close(claim);
    EXPECT_EQ(0, drive->QuickSave(QString(), nullptr));
    EXPECT_EQ(0, drive->GetLastLockVolumeFailed());
    EXPECT_EQ(edited, ReadAll(imagePath));
}

INSTANTIATE_TEST_SUITE_P(SectorSizes, DriveSourceLoop, ::testing::Values(512, 4096),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

using DriveSourceMounted = LoopFixture;

TEST_F(DriveSourceMounted, MountedVolumeIsListedReadAndNeverWritten)
{
    const QString imagePath = fDir.Write(QStringLiteral("fs.img"), QByteArray());
    ASSERT_EQ(0, ::truncate(QFile::encodeName(imagePath).constData(), 4 << 20));
    if (!MakeFileSystem(imagePath) || !fLoop.Attach(imagePath, 512))
        GTEST_SKIP() << "needs root, losetup and mkfs.ext4";
    const QString folder = fDir.Path(QStringLiteral("mnt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!fLoop.Mount(fLoop.Device(), folder))
        GTEST_SKIP() << "cannot mount here";

    RecordList<RLogicalDriveInfo> list(RFileDrive::ScanForLogicalDrives());
    int listed = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i].GetName() != folder)
            continue;
        ++listed;
        EXPECT_EQ(fLoop.Device(), list[i].GetDevice());
        EXPECT_EQ(QStringLiteral("ext4"), list[i].GetFileSystem());
        EXPECT_GT(list[i].totalBytes, 0);
    }
    EXPECT_EQ(1, listed);

    RFileUnixDrive* drive = OpenDrive(RFileDrive::GetLogicalDriveFilename(folder));
    ASSERT_NE(nullptr, drive);
    // The raw device, not the file system's own count of its blocks.
    EXPECT_EQ(4 << 20, drive->GetSize());
    EXPECT_EQ(512, drive->GetSectorSize());
    // The mounted file system keeps its newest bytes in the device's cache, which a plain read of the device
    // also sees; the image file may lag behind.
    QByteArray direct(0x10000, 0);
    const int fd = ::open(QFile::encodeName(fLoop.Device()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(direct.size(), ::pread(fd, direct.data(), size_t(direct.size()), 0));
    ::close(fd);
    EXPECT_EQ(direct, ReadWhole(drive).left(direct.size()));

    const unsigned char bytes[2] = {0xEE, 0xEE};
    ASSERT_EQ(2, drive->ChangeBytes(0x400, 2, bytes, -1, 1));
    fDriveIO.Forget();
    EXPECT_EQ(-107, drive->QuickSave(QString(), nullptr));
    EXPECT_EQ(1, drive->GetLastLockVolumeFailed());
    EXPECT_TRUE(fDriveIO.writes.empty());
}

TEST_F(DriveSourceMounted, WholeDiskWithAMountedPartitionIsRefused)
{
    // One partition from 1 MiB on, in a DOS partition table.
    QByteArray image(4 << 20, '\0');
    const unsigned char entry[16] = {0, 0, 0, 0, 0x83, 0, 0, 0, 0x00, 0x08, 0, 0, 0x00, 0x10, 0, 0};
    std::memcpy(image.data() + 0x1BE, entry, sizeof entry);
    image[510] = char(0x55);
    image[511] = char(0xAA);
    const QString imagePath = fDir.Write(QStringLiteral("disk.img"), image);
    if (!fLoop.Attach(imagePath, 512, true))
        GTEST_SKIP() << "no loop device: needs root and losetup";
    const QString partition = fLoop.Device() + QStringLiteral("p1");
    if (!QFileInfo::exists(partition) || !MakeFileSystem(partition))
        GTEST_SKIP() << "this kernel does not read partition tables of loop devices";
    const QString folder = fDir.Path(QStringLiteral("mnt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!fLoop.Mount(partition, folder))
        GTEST_SKIP() << "cannot mount here";

    RFileUnixDrive* drive = OpenLoopAsPhysicalDrive(image.size(), 512);
    ASSERT_NE(nullptr, drive);
    EXPECT_EQ(-107, drive->LockVolume());
    EXPECT_EQ(1, drive->GetLastLockVolumeFailed());
}

} // namespace
