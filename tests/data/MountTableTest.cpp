#include "BuildPaths.h"
#include "DriveFixture.h"

#include <sys/statfs.h>

namespace {

QByteArray Fixture(const QString& name)
{
    return ReadAll(QString::fromUtf8(buildpaths::AreaSources()) + QStringLiteral("/fixtures/") + name);
}

class MountTable : public DriveFixture
{
protected:
    void SetUp() override
    {
        DriveFixture::SetUp();
        for (const char* folder : {"mnt", "with space", "unmounted", "share"})
            QDir().mkpath(fDir.Path(QString::fromLatin1(folder)));
    }

    // Writes a fixture table with its folder placeholder pointing into the scratch folder.
    void WriteTable(const QString& fixture, const QString& target)
    {
        QByteArray text = Fixture(fixture);
        ASSERT_FALSE(text.isEmpty());
        text.replace("@DIR@", QFile::encodeName(fDir.Path(QString())));
        fDir.Write(target, text);
    }

    QString At(const QString& name) const { return fDir.Path(name); }
};

struct Listed
{
    QString name;
    QString device;
    QString type;
    bool operator==(const Listed& o) const { return name == o.name && device == o.device && type == o.type; }
    friend void PrintTo(const Listed& l, std::ostream* os)
    {
        *os << l.name.toStdString() << " " << l.device.toStdString() << " " << l.type.toStdString();
    }
};

std::vector<Listed> Names(const RecordList<RLogicalDriveInfo>& list)
{
    std::vector<Listed> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back({list[i].GetName(), list[i].GetDevice(), list[i].GetFileSystem()});
    return out;
}

TEST_F(MountTable, ListsEachMountedFileSystemOnceAndSkipsVirtualOnes)
{
    WriteTable(QStringLiteral("mtab.txt"), QStringLiteral("mtab"));
    WriteTable(QStringLiteral("fstab.txt"), QStringLiteral("fstab"));
    RecordList<RLogicalDriveInfo> list(RFileDrive::ScanForLogicalDrives());

    // proc, sysfs, tmpfs and the share have no device path; "missing" cannot be asked for figures; the fstab
    // lines repeat mounted points, name no device path or are not mounted. The second line for mnt was mounted
    // over the first.
    const std::vector<Listed> expected = {
        {QStringLiteral("/"), QStringLiteral("/dev/zyq-root"), QStringLiteral("ext4")},
        {At(QStringLiteral("mnt")), QStringLiteral("/dev/zyq-top"), QStringLiteral("xfs")},
        {At(QStringLiteral("with space")), QStringLiteral("/dev/zyq-space"), QStringLiteral("vfat")},
    };
    EXPECT_EQ(expected, Names(list));

    struct statfs root;
    ASSERT_EQ(0, ::statfs("/", &root));
    const RLogicalDriveInfo& first = list[0];
    EXPECT_EQ(Rint64(root.f_bsize) * Rint64(root.f_blocks), first.totalBytes);
    EXPECT_EQ(Rint64(root.f_bsize), first.bytesPerCluster);
    EXPECT_EQ(Rint64(root.f_blocks), first.totalClusters);
    EXPECT_EQ(Rint64(root.f_frsize ? root.f_frsize : root.f_bsize), first.bytesPerSector);
    EXPECT_EQ(first.totalBytes / first.bytesPerSector, first.totalSectors);
    EXPECT_EQ(first.totalBytes, first.partitionSize);
    EXPECT_LE(first.freeBytes, first.totalBytes);
    EXPECT_EQ(0u, first.serialNumber);
    EXPECT_EQ(0, first.physicalDriveCount);
}

TEST_F(MountTable, InfoByMountPoint)
{
    WriteTable(QStringLiteral("mtab.txt"), QStringLiteral("mtab"));
    WriteTable(QStringLiteral("fstab.txt"), QStringLiteral("fstab"));
    const struct
    {
        QString point;
        QString device; // empty: no record
    } cases[] = {
        {QStringLiteral("/"), QStringLiteral("/dev/zyq-root")},
        {At(QStringLiteral("mnt")), QStringLiteral("/dev/zyq-top")},
        {At(QStringLiteral("unmounted")), QString()},
        {At(QStringLiteral("share")), QString()},
        {At(QStringLiteral("mnt/")), QString()}, // compared as written
        {QStringLiteral("/nowhere"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RLogicalDriveInfo> info(RFileDrive::GetLogicalDriveInfo(c.point, nullptr));
        EXPECT_EQ(c.device, info ? info->GetDevice() : QString()) << c.point.toStdString();
    }
}

TEST_F(MountTable, WithoutMountTableListsOnlyFstabEntriesThatAreMounted)
{
    // No mtab: "/" is a mount point and is listed; "unmounted" is a plain folder, whose figures would be those
    // of the file system it lies on.
    WriteTable(QStringLiteral("fstab.txt"), QStringLiteral("fstab"));
    RecordList<RLogicalDriveInfo> list(RFileDrive::ScanForLogicalDrives());
    const std::vector<Listed> expected = {
        {QStringLiteral("/"), QStringLiteral("/dev/zyq-root"), QStringLiteral("ext4")},
    };
    EXPECT_EQ(expected, Names(list));
}

TEST_F(MountTable, LongTextsAreCutTo255Units)
{
    QString deep = fDir.Path(QString()) + QLatin1Char('/');
    while (deep.size() < 300)
        deep += QStringLiteral("folder-name-of-some-length/");
    deep.chop(1);
    ASSERT_TRUE(QDir().mkpath(deep));
    fDir.Write(QStringLiteral("mtab"), "/dev/zyq-deep " + QFile::encodeName(deep) + " ext4 rw 0 0\n");
    RecordList<RLogicalDriveInfo> list(RFileDrive::ScanForLogicalDrives());
    ASSERT_EQ(1, list.Count());
    EXPECT_EQ(deep.left(255), list[0].GetName());
}

} // namespace
