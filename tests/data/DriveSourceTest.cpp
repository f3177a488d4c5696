#include "DriveFixture.h"
#include "MessagesTestSupport.h"
#include "RSaveJournal.h"

#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Transfers = std::vector<DriveIO::Transfer>;

QByteArray Patched(QByteArray bytes, Rint64 position, const QByteArray& with)
{
    bytes.replace(qsizetype(position), with.size(), with);
    return bytes;
}

// Sector arithmetic, on a disk image standing in for the device.
struct SectorCase
{
    const char* name;
    int sectorSize;
    bool write;
    Rint64 position;
    Rint64 count;
    Transfers reads;
    Transfers writes;
    bool straight; // one transfer straight from or into the caller's buffer
};

void PrintTo(const SectorCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriveSourceSectors : public DriveFixture, public ::testing::WithParamInterface<SectorCase>
{
};

TEST_P(DriveSourceSectors, MovesWholeSectorsOnly)
{
    const SectorCase& c = GetParam();
    SetImageSectorSize(c.sectorSize);
    const QByteArray image = RandomBytes(0x4000, 31);
    const QString device = MakeDevice(QStringLiteral("sda"), image);
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));
    ASSERT_EQ(c.sectorSize, drive->GetSectorSize());
    ASSERT_EQ(image.size(), drive->GetSize());
    if (c.write) {
        ASSERT_EQ(0, drive->OpenHandle(1, 0));
    }
    fDriveIO.Forget();

    QByteArray buffer(qsizetype(c.count), '\x55');
    auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
    Rint64 moved = -1;
    if (c.write) {
        buffer = RandomBytes(c.count, 32);
        bytes = reinterpret_cast<unsigned char*>(buffer.data());
        ASSERT_EQ(0, drive->WriteDataToSource(bytes, c.position, c.count, &moved));
        EXPECT_EQ(Patched(image, c.position, buffer), ReadAll(device));
    } else {
        ASSERT_EQ(0, drive->ReadDataFromSource(bytes, c.position, c.count, &moved));
        EXPECT_EQ(image.mid(qsizetype(c.position), qsizetype(c.count)), buffer);
    }
    EXPECT_EQ(c.count, moved);
    EXPECT_EQ(c.reads, fDriveIO.reads);
    EXPECT_EQ(c.writes, fDriveIO.writes);
    if (c.straight) {
        const auto& used = c.write ? fDriveIO.writeBuffers : fDriveIO.readBuffers;
        ASSERT_EQ(1u, used.size());
        EXPECT_EQ(static_cast<const void*>(bytes), used[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DriveSourceSectors,
    ::testing::Values(
        SectorCase{"Read10At510", 512, false, 510, 10, {{0, 512}, {512, 512}}, {}, false},
        SectorCase{"Read1024At512", 512, false, 512, 1024, {{512, 1024}}, {}, true},
        SectorCase{"Read2000At100", 512, false, 100, 2000, {{0, 512}, {512, 1536}, {2048, 512}}, {}, false},
        SectorCase{"Read10At510In4096", 4096, false, 510, 10, {{0, 4096}}, {}, false},
        SectorCase{"Read8192At4096In4096", 4096, false, 4096, 8192, {{4096, 8192}}, {}, true},
        SectorCase{"Read10000At100In4096", 4096, false, 100, 10000, {{0, 4096}, {4096, 4096}, {8192, 4096}}, {}, false},
        SectorCase{"ReadLastByte", 512, false, 0x3FFF, 1, {{0x3E00, 512}}, {}, false},
        SectorCase{"Write3At1", 512, true, 1, 3, {{0, 512}}, {{0, 512}}, false},
        SectorCase{"Write1024At512", 512, true, 512, 1024, {}, {{512, 1024}}, true},
        SectorCase{"Write2000At100",
                   512,
                   true,
                   100,
                   2000,
                   {{0, 512}, {2048, 512}},
                   {{0, 512}, {512, 1536}, {2048, 512}},
                   false},
        SectorCase{"Write3At1In4096", 4096, true, 1, 3, {{0, 4096}}, {{0, 4096}}, false},
        SectorCase{"Write5000At4000In4096",
                   4096,
                   true,
                   4000,
                   5000,
                   {{0, 4096}, {8192, 4096}},
                   {{0, 4096}, {4096, 4096}, {8192, 4096}},
                   false}),
    [](const ::testing::TestParamInfo<SectorCase>& info) { return std::string(info.param.name); });

using DriveSourceShortRead = DriveFixture;

TEST_F(DriveSourceShortRead, KeepsWhatArrivedAndZeroFillsTheRest)
{
    const struct
    {
        qsizetype deviceLength; // the image shrinks to this after the drive opened
        Rint64 position;
        Rint64 count;
        int result;
        Rint64 got;
    } cases[] = {
        {1024, 100, 2000, -101, 924},                         // the middle read comes up short
        {300, 100, 2000, -101, 200},                          // already the head sector does
        {0, 100, 2000, -101, 0},      {1000, 990, 10, 0, 10}, // an image may end inside its last sector
        {1000, 1000, 10, -101, 0},
    };
    const QByteArray image = RandomBytes(0x4000, 33);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceLength);
        const QString device = MakeDevice(QStringLiteral("sda"), image);
        RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));
        ASSERT_EQ(0, ::truncate(QFile::encodeName(device).constData(), c.deviceLength));
        QByteArray buffer(qsizetype(c.count), '\x55');
        Rint64 got = -1;
        EXPECT_EQ(c.result, drive->ReadDataFromSource(reinterpret_cast<unsigned char*>(buffer.data()), c.position,
                                                      c.count, &got));
        EXPECT_EQ(c.got, got);
        const QByteArray expected =
            image.mid(qsizetype(c.position), qsizetype(c.got)) + QByteArray(qsizetype(c.count - c.got), '\0');
        EXPECT_EQ(expected, buffer);
        fFiles.clear();
    }
}

using DriveSourceThreads = DriveFixture;

TEST_F(DriveSourceThreads, TwoDrivesReadUnalignedRangesAtOnce)
{
    // Every drive shares one sector scratch buffer; each file's own byte lock does not keep two drives apart.
    const QByteArray first = RandomBytes(0x20000, 46);
    const QByteArray second = RandomBytes(0x20000, 47);
    MakeDevice(QStringLiteral("sda"), first);
    MakeDevice(QStringLiteral("sdb"), second);
    RFileUnixDrive* drives[2] = {OpenDrive(QStringLiteral("Physical Drive 0:")),
                                 OpenDrive(QStringLiteral("Physical Drive 1:"))};
    const QByteArray* images[2] = {&first, &second};
    std::atomic<int> wrong{0};
    auto reader = [&](int which) {
        std::mt19937 generator{unsigned(which)};
        QByteArray out(0x3000, 0);
        for (int i = 0; i < 400; ++i) {
            const Rint64 position = Rint64(generator() % 0x1C000);
            const Rint64 count = 1 + Rint64(generator() % 0x3000);
            if (drives[which]->ReadBytes(position, count, reinterpret_cast<unsigned char*>(out.data()), 0) != count ||
                std::memcmp(out.constData(), images[which]->constData() + position, size_t(count)) != 0)
                ++wrong;
        }
    };
    std::thread a(reader, 0);
    std::thread b(reader, 1);
    a.join();
    b.join();
    EXPECT_EQ(0, wrong.load());
}

// Ends the process when a save in place has written half of its bytes, as a crash would.
class DieHalfway : public DriveIO
{
public:
    void Reached(int point) override
    {
        if (point == kSaveMidWrite)
            ::_exit(0);
    }
};

using DriveSourceRecovery = DriveFixture;

TEST_F(DriveSourceRecovery, OpenRollsBackASaveThatDiedHalfway)
{
    const QString journals = fDir.Path(QStringLiteral("journals"));
    QDir().mkpath(journals);
    RSaveJournal::SetFallbackFolder(journals);
    const QByteArray image = RandomBytes(0x10000, 48);
    const QString device = MakeDevice(QStringLiteral("sda"), image);
    const QByteArray changed = RandomBytes(0x8000, 49);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DieHalfway io;
        R_SetFileIO(&io);
        std::unique_ptr<RFile> drive(RFileFactory::NewFile(RFile::kDocument, RFile::kPhysicalDrive));
        if (drive->Open(QStringLiteral("Physical Drive 0:"), 0) != 0 ||
            drive->ChangeBytes(0x100, changed.size(), reinterpret_cast<const unsigned char*>(changed.constData()), -1,
                               1) != changed.size())
            ::_exit(2);
        drive->QuickSave(QString(), nullptr);
        ::_exit(3); // the save should not have come back
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));
    ASSERT_NE(image, ReadAll(device)); // half written
    ASSERT_FALSE(QDir(journals).entryList(QDir::Files).isEmpty());

    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));
    EXPECT_EQ(image, ReadAll(device));
    QByteArray out(image.size(), 0);
    EXPECT_EQ(image.size(), drive->ReadBytes(0, image.size(), reinterpret_cast<unsigned char*>(out.data()), 0));
    EXPECT_EQ(image, out);
    EXPECT_TRUE(QDir(journals).entryList(QDir::Files).isEmpty());
    RSaveJournal::SetFallbackFolder(QString());
}

using DriveSourceWrite = DriveFixture;

TEST_F(DriveSourceWrite, FailedWriteGivesMinus102AndSetEndOfFileChangesNothing)
{
    const QByteArray image = RandomBytes(0x4000, 34);
    const QString device = MakeDevice(QStringLiteral("sda"), image);
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));
    ASSERT_EQ(0, drive->OpenHandle(1, 0));

    EXPECT_EQ(0, drive->SetEndOfFile(10));
    EXPECT_EQ(0, drive->SetEndOfFile(-1));
    EXPECT_EQ(image, ReadAll(device));
    EXPECT_EQ(image.size(), drive->GetSize());

    fDriveIO.failWrites = true;
    const unsigned char bytes[600] = {1, 2, 3};
    for (const Rint64 position : {Rint64(0), Rint64(1), Rint64(512)}) {
        Rint64 written = -1;
        EXPECT_EQ(-102, drive->WriteDataToSource(bytes, position, 600, &written)) << position;
        EXPECT_EQ(0, written);
    }
    EXPECT_EQ(image, ReadAll(device));
    EXPECT_EQ(-99, drive->OpenHandle(1, 1)); // drives cannot be created
}

using DriveSourceOpen = DriveFixture;

TEST_F(DriveSourceOpen, OpensOrGivesTheOpenCode)
{
    enum Fault
    {
        kNone,
        kNoWrite,
        kNoRead,
        kReadsFail
    };
    const struct
    {
        const char* name;
        Fault fault;
        int result;
        bool readOnly;
    } cases[] = {
        {"Physical Drive 0:", kNone, 0, false},
        {"Physical Drive 0:", kNoWrite, 0, true},
        {"Physical Drive 0:", kNoRead, -99, true},
        {"Physical Drive 0:", kReadsFail, -100, false},
        {"Physical Drive 5:", kNone, -99, true}, // no such device
        {"Physical Drive x:", kNone, -99, true},
        {"Physical Drive 3:", kNone, -99, true}, // a device of size 0
        {"Drive /:", kNone, 0, false},
        {"Drive /:", kReadsFail, -100, false},
        {"Drive /elsewhere:", kNone, -99, true},
    };
    const QByteArray image = RandomBytes(0x3000, 35);
    const QString device = MakeDevice(QStringLiteral("sda"), image);
    MakeDevice(QStringLiteral("sdd"), QByteArray());
    fDir.Write(QStringLiteral("mtab"),
               "# a disk image mounted at /\n" + QFile::encodeName(device) + " / ext4 rw 0 0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " fault " + std::to_string(c.fault));
        fDriveIO.denyWrite = c.fault == kNoWrite ? QFile::encodeName(device) : QByteArray();
        fDriveIO.denyRead = c.fault == kNoRead ? QFile::encodeName(device) : QByteArray();
        fDriveIO.failReads = c.fault == kReadsFail;
        RFileUnixDrive* drive = OpenDrive(QString::fromLatin1(c.name), c.result);
        if (c.result == -99)
            continue;
        EXPECT_EQ(c.readOnly, drive->IsReadOnly() != 0);
        EXPECT_EQ(!c.readOnly, drive->IsWritable() != 0);
        EXPECT_EQ(image.size(), drive->GetSize());
        EXPECT_EQ(image.size(), drive->GetSizeAtOpen());
        EXPECT_EQ(512, drive->GetSectorSize());
        EXPECT_EQ(device, drive->GetDevicePath());
        EXPECT_EQ(QString::fromLatin1(c.name).startsWith(QStringLiteral("Drive")) ? QStringLiteral("ext4") : QString(),
                  drive->GetFileSystem());
        EXPECT_TRUE(drive->HasValidHandle());
        if (c.result == 0) {
            QByteArray out(image.size(), 0);
            EXPECT_EQ(image.size(), drive->ReadBytes(0, image.size(), reinterpret_cast<unsigned char*>(out.data()), 1));
            EXPECT_EQ(image, out);
        }
        fFiles.clear();
    }
}

TEST_F(DriveSourceOpen, ReadOnlyOpenAndAFileOfAnotherKind)
{
    MakeDevice(QStringLiteral("sda"), RandomBytes(0x1000, 36));
    EXPECT_TRUE(OpenDrive(QStringLiteral("Physical Drive 0:"), 0, 1)->IsReadOnly());

    std::unique_ptr<RFile> drive(RFileFactory::NewFile(RFile::kDocument, RFile::kPhysicalDrive));
    EXPECT_EQ(-99, drive->Open(fDir.Path(QStringLiteral("dev/sda")), 0)); // a plain path names no drive
    EXPECT_EQ(nullptr, RFileFactory::NewFile(RFile::kDocument, RFile::kProcess));
}

TEST_F(DriveSourceOpen, ReleasedHandleKeepsReading)
{
    const QByteArray image = RandomBytes(0x2000, 37);
    MakeDevice(QStringLiteral("sda"), image);
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));
    EXPECT_EQ(1, drive->GrabHandle());
    EXPECT_EQ(0, drive->ReleaseHandle());
    drive->SetDeleted(1);
    EXPECT_EQ(0, drive->GrabHandle());
    EXPECT_EQ(0, drive->IsDeleted());
    QByteArray out(0x200, 0);
    EXPECT_EQ(0x200, drive->ReadBytes(0x1000, 0x200, reinterpret_cast<unsigned char*>(out.data()), 1));
    EXPECT_EQ(image.mid(0x1000, 0x200), out);
    drive->CloseHandle();
    EXPECT_FALSE(drive->HasValidHandle());
    EXPECT_EQ(0, drive->ReleaseHandle());
}

using DriveSourceLock = DriveFixture;

TEST_F(DriveSourceLock, ExclusiveClaimOrMinus107)
{
    const QByteArray image = RandomBytes(0x1000, 38);
    const QString device = MakeDevice(QStringLiteral("sda"), image);
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));

    fDriveIO.busyExclusive = true;
    EXPECT_EQ(-107, drive->LockVolume());
    EXPECT_EQ(1, drive->GetLastLockVolumeFailed());
    EXPECT_TRUE(drive->HasValidHandle()); // the open descriptor is kept

    fDriveIO.busyExclusive = false;
    fDriveIO.denyWrite = QFile::encodeName(device);
    EXPECT_EQ(-104, drive->LockVolume());
    EXPECT_EQ(0, drive->GetLastLockVolumeFailed());

    fDriveIO.denyWrite.clear();
    fDriveIO.Forget();
    EXPECT_EQ(1, drive->LockVolume());
    EXPECT_EQ(0, drive->GetLastLockVolumeFailed());
    const unsigned char bytes[2] = {0xAB, 0xCD};
    EXPECT_EQ(0, drive->WriteDataToSource(bytes, 7, 2, nullptr));
    EXPECT_EQ(0, drive->SyncSource());
    EXPECT_EQ(0, drive->UnlockVolume());
    EXPECT_EQ(0, drive->UnlockVolume());
    EXPECT_EQ(Patched(image, 7, QByteArray("\xAB\xCD", 2)), ReadAll(device));
    ASSERT_EQ(2u, fDriveIO.opened.size());
    EXPECT_EQ(fDriveIO.opened[0], fDriveIO.opened[1]); // claimed, then reopened without the claim
}

using DriveSourceNames = DriveFixture;

TEST_F(DriveSourceNames, DisplayAndSaveAsNames)
{
    const struct
    {
        int kind;
        const char* bare;
        const char* display;
        const char* saveAs;
    } cases[] = {
        {RFile::kLogicalDrive, "/", "Drive /:", "Drive_"},
        {RFile::kLogicalDrive, "/media/usb stick", "Drive /media/usb stick:", "Drive_media_usb stick"},
        {RFile::kLogicalDrive, "C:", "Drive C:", "DriveC"},
        {RFile::kPhysicalDrive, "0", "Physical Drive 0:", "PhysicalDrive0"},
        {RFile::kPhysicalDrive, "12:", "Physical Drive 12:", "PhysicalDrive12"},
    };
    for (const auto& c : cases) {
        const QString bare = QString::fromUtf8(c.bare);
        const QString display = c.kind == RFile::kLogicalDrive ? RFileDrive::GetLogicalDriveFilename(bare)
                                                               : RFileDrive::GetPhysicalDriveFilename(bare);
        EXPECT_EQ(QString::fromUtf8(c.display), display);
        QString parsed;
        EXPECT_EQ(c.kind, RFileFactory::DetermineFileSource(display, &parsed)) << c.display;
        QString expectedBare = bare;
        if (expectedBare.endsWith(QLatin1Char(':')))
            expectedBare.chop(1);
        EXPECT_EQ(expectedBare, parsed);
    }

    const QString device = MakeDevice(QStringLiteral("sda"), RandomBytes(0x1000, 39));
    fDir.Write(QStringLiteral("mtab"), QFile::encodeName(device) + " / ext4 rw 0 0\n");
    for (const auto& c : cases) {
        if (c.bare != std::string("/") && c.bare != std::string("0"))
            continue;
        RFileUnixDrive* drive = OpenDrive(QString::fromUtf8(c.display));
        EXPECT_EQ(QString::fromUtf8(c.saveAs), drive->GetSaveAsFilename());
        EXPECT_EQ(c.kind, drive->GetSourceKind());
        EXPECT_FALSE(drive->CanInsertBytes());
    }
}

using DriveSourceMessages = DriveMessagesFixture;

TEST_F(DriveSourceMessages, FirstSectorUnreadable)
{
    const QString device = MakeDevice(QStringLiteral("sda"), RandomBytes(0x1000, 40));
    fDir.Write(QStringLiteral("mtab"), QFile::encodeName(device) + " / ext4 rw 0 0\n");
    fDriveIO.failReads = true;
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"Drive /:", "Error: Drive cannot be opened. Reading drives with the file system 'ext4' may not be supported."},
        {"Physical Drive 0:", "Error: Drive cannot be opened. Data could not be read from the drive."},
    };
    for (const auto& c : cases) {
        RFileUnixDrive* drive = OpenDrive(QString::fromLatin1(c.name), -100);
        BoxCloser closer;
        EXPECT_EQ(0, drive->DisplayOpenError(-100));
        ASSERT_EQ(1u, closer.seen.size());
        EXPECT_EQ(QString::fromLatin1(c.text), closer.seen[0].text);
    }
}

TEST_F(DriveSourceMessages, OpenFailureOffersRestartAsAdministrator)
{
    const QString device = MakeDevice(QStringLiteral("sda"), RandomBytes(0x1000, 41));
    fDriveIO.denyRead = QFile::encodeName(device);
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"), -99);
    const QString text = QStringLiteral("Could not open 'Physical Drive 0:'. If this is a removable drive, make sure a "
                                        "disk is in the drive. If a disk is in the drive or this is a non-removable "
                                        "drive, make sure you have administrative privileges to edit the drive.");
    const struct
    {
        bool admin;
        const char* press;
        int result;
    } cases[] = {
        {false, "&Restart as Administrator", -99},
        {false, "&OK", 0},
        {true, "&OK", 0},
    };
    for (const auto& c : cases) {
        gIsAdminUser = c.admin;
        BoxCloser closer(Press(QString::fromLatin1(c.press)));
        EXPECT_EQ(c.result, drive->DisplayOpenError(-99));
        ASSERT_EQ(1u, closer.seen.size());
        const SeenBox& box = closer.seen[0];
        if (c.admin) {
            EXPECT_EQ(QStringLiteral("Error: ") + text, box.text);
            EXPECT_EQ(QStringList{QStringLiteral("&OK")}, box.buttons);
        } else {
            EXPECT_TRUE(box.text.startsWith(text +
                                            QStringLiteral("\n\nTo open drives without administrator rights, "
                                                           "ask for read access to '") +
                                            device + QLatin1Char('\'')))
                << box.text.toStdString();
            EXPECT_EQ(QMessageBox::Question, box.icon);
            EXPECT_EQ((QStringList{QStringLiteral("&OK"), QStringLiteral("&Restart as Administrator")}), box.buttons);
        }
    }

    // Boxes suppressed: the question answers with OK.
    gIsAdminUser = false;
    gSuppressErrors = true;
    EXPECT_EQ(0, drive->DisplayOpenError(-99));
}

TEST_F(DriveSourceMessages, ReadErrorNamesTheSystemError)
{
    MakeDevice(QStringLiteral("sda"), RandomBytes(0x1000, 42));
    RFileUnixDrive* drive = OpenDrive(QStringLiteral("Physical Drive 0:"));
    fDriveIO.failReads = true;
    unsigned char buffer[16];
    EXPECT_EQ(-101, drive->ReadDataFromSource(buffer, 3, sizeof buffer, nullptr));
    BoxCloser closer;
    drive->DisplayReadError();
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: Error reading data from the drive. This operation may not be supported on this "
                             "drive.\n") +
                  QString::fromLocal8Bit(std::strerror(EIO)),
              closer.seen[0].text);
}

using DriveSourcePhysical = DriveFixture;

TEST_F(DriveSourcePhysical, NumbersNameDevices)
{
    for (const char* name : {"sda", "sdc", "sdz", "hda", "hdb", "hdz", "nvme0n1", "vda", "loop0", "loop10"})
        MakeDevice(QString::fromLatin1(name), RandomBytes(0x1400, 43));
    MakeDevice(QStringLiteral("loop2"), QByteArray());
    // Whole disks: with a device behind them first, then virtual ones, in natural order; sd and hd letters have
    // their own numbers.
    for (const char* disk : {"sda", "vda/device", "nvme0n1/device", "loop10", "loop2", "loop0"})
        QDir().mkpath(fDir.Path(QStringLiteral("block/") + QString::fromLatin1(disk)));

    const struct
    {
        const char* number;
        const char* device; // null: no record
    } cases[] = {
        {"0", "sda"},       {"2", "sdc"},
        {"25", "sdz"},      {"26", "sdz"},
        {"99", "sdz"},      {"100", "hda"},
        {"101", "hdb"},     {"199", "hdz"},
        {"200", "nvme0n1"}, {"201", "vda"},
        {"202", "loop0"},   {"203", "loop2"},
        {"204", "loop10"},  {"205", nullptr},
        {"1", nullptr},     {"x", nullptr},
        {"-1", nullptr},    {"", nullptr},
        {"+2", nullptr},    {"2 ", nullptr},
        {"1e2", nullptr},   {"99999999999", nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RPhysicalDriveInfo> info(
            RFileDrive::GetPhysicalDriveInfo(QString::fromLatin1(c.number), nullptr));
        if (!c.device) {
            EXPECT_EQ(nullptr, info) << c.number;
            continue;
        }
        ASSERT_NE(nullptr, info) << c.number;
        EXPECT_EQ(fDir.Path(QStringLiteral("dev/") + QString::fromLatin1(c.device)), info->GetDevice()) << c.number;
        EXPECT_EQ(QString::fromLatin1(c.number).toInt(), info->number);
        const Rint64 size = std::string(c.device) == "loop2" ? 0 : 0x1400;
        EXPECT_EQ(size, info->totalBytes);
        EXPECT_EQ(512, info->bytesPerSector);
        EXPECT_EQ(size / 512, info->totalSectors);
        EXPECT_EQ(0, info->totalCylinders);
    }
}

TEST_F(DriveSourcePhysical, ScanProbesTenNumbersPastTheLastFindThenOtherDisks)
{
    for (const char* name : {"sda", "sdb", "vda", "loop0"})
        MakeDevice(QString::fromLatin1(name), RandomBytes(0x1000, 44));
    MakeDevice(QStringLiteral("loop1"), QByteArray()); // an idle loop device
    for (const char* disk : {"sda", "sdb", "vda/device", "loop0", "loop1"})
        QDir().mkpath(fDir.Path(QStringLiteral("block/") + QString::fromLatin1(disk)));

    fDriveIO.Forget();
    RecordList<RPhysicalDriveInfo> list(RFileDrive::ScanForPhysicalDrives());

    std::vector<std::pair<int, QString>> found;
    for (int i = 0; i < list.Count(); ++i)
        found.emplace_back(list[i].number, QFileInfo(list[i].GetDevice()).fileName());
    const std::vector<std::pair<int, QString>> expected = {{0, QStringLiteral("sda")},
                                                           {1, QStringLiteral("sdb")},
                                                           {200, QStringLiteral("vda")},
                                                           {201, QStringLiteral("loop0")}};
    EXPECT_EQ(expected, found);

    std::vector<QString> probed;
    for (char letter = 'a'; letter <= 'k'; ++letter) {
        probed.push_back(fDir.Path(QStringLiteral("dev/sd") + QLatin1Char(letter)));
        probed.push_back(fDir.Path(QStringLiteral("dev/hd") + QLatin1Char(letter)));
    }
    for (const char* other : {"vda", "loop0", "loop1"})
        probed.push_back(fDir.Path(QStringLiteral("dev/") + QString::fromLatin1(other)));
    EXPECT_EQ(probed, fDriveIO.opened);
}

TEST_F(DriveSourcePhysical, UnreadableDiskIsListedWithTheKernelsFigures)
{
    const QString device = MakeDevice(QStringLiteral("vda"), RandomBytes(0x1000, 45));
    fDriveIO.denyRead = QFile::encodeName(device);
    QDir().mkpath(fDir.Path(QStringLiteral("block/vda/device")));
    QDir().mkpath(fDir.Path(QStringLiteral("block/vda/queue")));
    fDir.Write(QStringLiteral("block/vda/size"), "2048\n");
    fDir.Write(QStringLiteral("block/vda/queue/logical_block_size"), "4096\n");

    RecordList<RPhysicalDriveInfo> list(RFileDrive::ScanForPhysicalDrives());
    ASSERT_EQ(1, list.Count());
    EXPECT_EQ(200, list[0].number);
    EXPECT_EQ(device, list[0].GetDevice());
    EXPECT_EQ(2048 * 512, list[0].totalBytes);
    EXPECT_EQ(4096, list[0].bytesPerSector);
    EXPECT_EQ(2048 * 512 / 4096, list[0].totalSectors);

    // Opening it fails as any unreadable drive does.
    OpenDrive(QStringLiteral("Physical Drive 200:"), -99);
}

TEST_F(DriveSourcePhysical, ThisMachineListsItsDisks)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "reading the sizes of block devices needs root";
    RFileUnixDrive::SetSystemPaths(RFileUnixDrive::SystemPaths());
    RecordList<RPhysicalDriveInfo> list(RFileDrive::ScanForPhysicalDrives());
    std::vector<QString> listed;
    for (int i = 0; i < list.Count(); ++i)
        listed.push_back(list[i].GetDevice());
    // Every whole disk with a device behind it and a size, whatever its driver names it.
    for (const QString& name : QDir(QStringLiteral("/sys/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QFileInfo::exists(QStringLiteral("/sys/block/") + name + QStringLiteral("/device")) ||
            ReadAll(QStringLiteral("/sys/block/") + name + QStringLiteral("/size")).trimmed() == "0")
            continue;
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), QStringLiteral("/dev/") + name))
            << name.toStdString();
    }
}

} // namespace
