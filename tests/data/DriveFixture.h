#pragma once

// Shared by the drive tests: an I/O seam that records every transfer and open, the drive lists pointed at a
// scratch folder, and disk images standing in for devices.

#include "DataEngineFixture.h"
#include "DriveFolder.h"
#include "RAppGlobals.h"
#include "RFileDrive.h"
#include "RFileUnixDrive.h"
#include "RList.h"
#include "RLogicalDriveInfo.h"
#include "RPhysicalDriveInfo.h"

#include <QDir>
#include <mutex>
#include <vector>

class DriveIO : public TestIO
{
public:
    struct Transfer
    {
        Rint64 offset;
        Rint64 count;
        bool operator==(const Transfer& o) const { return offset == o.offset && count == o.count; }
        friend void PrintTo(const Transfer& t, std::ostream* os) { *os << "(" << t.offset << ", " << t.count << ")"; }
    };

    std::mutex lock;
    std::vector<Transfer> reads;
    std::vector<Transfer> writes;
    std::vector<const void*> readBuffers;
    std::vector<const void*> writeBuffers;
    std::vector<QString> opened; // every path asked for, also when the open failed
    bool failReads = false;      // every read fails with EIO
    bool busyExclusive = false;  // an O_EXCL open fails with EBUSY, as for a mounted device

    void Forget()
    {
        std::lock_guard<std::mutex> guard(lock);
        reads.clear();
        writes.clear();
        readBuffers.clear();
        writeBuffers.clear();
        opened.clear();
    }

    int Open(const char* path, int flags, int mode) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            opened.push_back(QString::fromLocal8Bit(path));
        }
        if (busyExclusive && (flags & O_EXCL) && !(flags & O_CREAT)) {
            errno = EBUSY;
            return -1;
        }
        return TestIO::Open(path, flags, mode);
    }
    Rint64 PRead(int fd, void* buffer, Rint64 count, Rint64 offset) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            reads.push_back({offset, count});
            readBuffers.push_back(buffer);
        }
        if (failReads) {
            errno = EIO;
            return -1;
        }
        return TestIO::PRead(fd, buffer, count, offset);
    }
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            writes.push_back({offset, count});
            writeBuffers.push_back(buffer);
        }
        return TestIO::PWrite(fd, buffer, count, offset);
    }
};

// The drive lists look into the scratch folder: devices in dev/, whole disks in block/, tables in mtab and fstab.
class DriveFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        R_SetFileIO(&fDriveIO);
        fSavedPaths = R_PointDrivesAtFolder(fDir);
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        RFileUnixDrive::SetSystemPaths(fSavedPaths);
    }

    static void SetImageSectorSize(int size)
    {
        RFileUnixDrive::SystemPaths paths = RFileUnixDrive::GetSystemPaths();
        paths.imageSectorSize = size;
        RFileUnixDrive::SetSystemPaths(paths);
    }

    // A disk image standing in for the device dev/<name>.
    QString MakeDevice(const QString& name, const QByteArray& bytes)
    {
        return fDir.Write(QStringLiteral("dev/") + name, bytes);
    }

    // Opens a drive by its display name; the fixture destroys it before the engine stops.
    RFileUnixDrive* OpenDrive(const QString& name, int expect = 0, int readOnly = 0)
    {
        const int kind = RFileFactory::DetermineFileSource(name);
        fFiles.emplace_back(RFileFactory::NewFile(RFile::kDocument, kind));
        auto* drive = dynamic_cast<RFileUnixDrive*>(fFiles.back().get());
        EXPECT_NE(nullptr, drive) << name.toStdString();
        if (drive) {
            EXPECT_EQ(expect, drive->Open(name, readOnly)) << name.toStdString();
        }
        return drive;
    }

    DriveIO fDriveIO;

private:
    RFileUnixDrive::SystemPaths fSavedPaths;
};

// Message boxes shown rather than suppressed, and the privilege level put back afterwards.
class DriveMessagesFixture : public DriveFixture
{
protected:
    void SetUp() override
    {
        DriveFixture::SetUp();
        fSavedSuppress = gSuppressErrors;
        fSavedAdmin = gIsAdminUser;
        gSuppressErrors = false;
    }
    void TearDown() override
    {
        gSuppressErrors = fSavedSuppress;
        gIsAdminUser = fSavedAdmin;
        DriveFixture::TearDown();
    }

    bool fSavedSuppress = false;
    bool fSavedAdmin = false;
};

// Owns a list of drive records.
template <class Record> class RecordList
{
public:
    explicit RecordList(RList* list) : fList(list) {}
    ~RecordList()
    {
        if (!fList)
            return;
        for (int i = 0; i < fList->GetCount(); ++i)
            delete static_cast<Record*>(fList->Get(i));
        delete fList;
    }
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    int Count() const { return fList ? fList->GetCount() : 0; }
    const Record& operator[](int i) const { return *static_cast<Record*>(fList->Get(i)); }

private:
    RList* fList;
};
