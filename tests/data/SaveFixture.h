#pragma once

// Shared by the saving tests: an I/O seam that logs every step of a save and fails a chosen one, the four edit
// scenarios with a byte-vector model of their result, and checks of what a save leaves on disk.

#include "EditFixture.h"
#include "RProgress.h"
#include "RSaveJournal.h"

#include <QDir>
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Counts the steps that can fail a save (each write, sync, truncation and rename) and can fail step N (from 0):
// with an errno, or as a short write after which the disk is full. With persistent set, every step from N on
// fails. Bytes written are summed per file name.
class FaultIO : public TestIO
{
public:
    enum Op
    {
        kWrite,
        kSync,
        kTruncate,
        kRename
    };
    struct Step
    {
        Op op;
        std::string path;
    };

    QByteArray fullFolder; // statvfs reports no free space there
    bool noRoom = false;   // ... or everywhere
    int failAt = -1;
    int failErrno = EIO;
    bool failShort = false;
    bool persistent = false;
    std::vector<Step> steps;
    std::vector<int> points;
    std::vector<int> pointSteps;                      // the number of steps taken when each point was reached
    std::vector<std::pair<std::string, int>> unlinks; // name, steps taken before
    std::map<std::string, Rint64> bytesWritten;
    std::function<void(int)> onPoint;
    std::function<void(const Step&)> onStep;
    // The file's extended attributes cannot be listed, so a save in place cannot know what replacing the file
    // would lose and keeps to the journal. The default here, for the tests of the journal's way.
    bool unlistableXattrs = true;
    bool xattrSetFails = false;
    bool chownFails = false; // as for a user who may not give a file away
    bool noHoles = false;    // holes cannot be asked for, as on a file system without them
    bool noPunch = false;    // holes can be told but not made

    void Reset()
    {
        chownFails = false;
        noHoles = false;
        noPunch = false;
        unlistableXattrs = true;
        xattrSetFails = false;
        failAt = -1;
        failShort = persistent = noRoom = false;
        fullFolder.clear();
        steps.clear();
        points.clear();
        pointSteps.clear();
        unlinks.clear();
        bytesWritten.clear();
        fakeInodePath.clear();
        onPoint = nullptr;
        onStep = nullptr;
    }
    Rint64 BytesTo(const QString& path) const
    {
        const auto it = bytesWritten.find(QFile::encodeName(path).toStdString());
        return it == bytesWritten.end() ? 0 : it->second;
    }
    int CountSteps(Op op) const
    {
        return int(std::count_if(steps.begin(), steps.end(), [op](const Step& s) { return s.op == op; }));
    }

    int Open(const char* path, int flags, int mode) override
    {
        const int fd = TestIO::Open(path, flags, mode);
        if (fd >= 0) {
            std::lock_guard<std::mutex> lock(fLock);
            fPaths[fd] = path;
            fShortPending.erase(fd);
        }
        return fd;
    }
    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        {
            std::lock_guard<std::mutex> lock(fLock);
            if (fShortPending.erase(fd)) {
                errno = ENOSPC;
                return -1;
            }
        }
        if (Fails(kWrite, fd)) {
            if (!failShort)
                return -1;
            const Rint64 part = count / 2;
            const Rint64 done = part > 0 ? TestIO::PWrite(fd, buffer, part, offset) : 0;
            Count(fd, std::max<Rint64>(done, 0));
            std::lock_guard<std::mutex> lock(fLock);
            fShortPending.insert(fd);
            return done;
        }
        const Rint64 done = TestIO::PWrite(fd, buffer, count, offset);
        Count(fd, std::max<Rint64>(done, 0));
        return done;
    }
    Rint64 CopyFileRange(int from, Rint64 fromOffset, int to, Rint64 toOffset, Rint64 count) override
    {
        {
            std::lock_guard<std::mutex> lock(fLock);
            if (fShortPending.erase(to)) {
                errno = ENOSPC;
                return -1;
            }
        }
        Rint64 moved = 0;
        if (Fails(kWrite, to)) {
            if (!failShort)
                return -1;
            moved = count / 2 > 0 ? TestIO::CopyFileRange(from, fromOffset, to, toOffset, count / 2) : 0;
            std::lock_guard<std::mutex> lock(fLock);
            fShortPending.insert(to);
        } else {
            moved = TestIO::CopyFileRange(from, fromOffset, to, toOffset, count);
        }
        Count(to, std::max<Rint64>(moved, 0));
        return moved;
    }
    // The inode that stat reports for fakeInodePath (when set): another file under an old file's identity.
    QByteArray fakeInodePath;
    ino_t fakeInode = 0;
    int FStat(int fd, struct stat* info) override
    {
        const int result = TestIO::FStat(fd, info);
        if (result == 0 && !fakeInodePath.isEmpty() && PathOf(fd) == fakeInodePath.toStdString())
            info->st_ino = fakeInode;
        return result;
    }
    int Stat(const char* path, struct stat* info) override
    {
        const int result = TestIO::Stat(path, info);
        if (result == 0 && !fakeInodePath.isEmpty() && fakeInodePath == path)
            info->st_ino = fakeInode;
        return result;
    }
    int FSync(int fd) override { return Fails(kSync, fd) ? -1 : TestIO::FSync(fd); }
    int FChown(int fd, uid_t owner, gid_t group) override
    {
        if (chownFails) {
            errno = EPERM;
            return -1;
        }
        return TestIO::FChown(fd, owner, group);
    }
    Rint64 FListXattr(int fd, char* names, Rint64 size) override
    {
        if (unlistableXattrs) {
            errno = EIO;
            return -1;
        }
        return TestIO::FListXattr(fd, names, size);
    }
    int FSetXattr(int fd, const char* name, const void* value, Rint64 size) override
    {
        if (xattrSetFails) {
            errno = EPERM;
            return -1;
        }
        return TestIO::FSetXattr(fd, name, value, size);
    }
    int FTruncate(int fd, Rint64 size) override { return Fails(kTruncate, fd) ? -1 : TestIO::FTruncate(fd, size); }
    // A punched hole changes the file as a write does, and fails as one.
    int PunchHole(int fd, Rint64 offset, Rint64 length) override
    {
        if (noPunch) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return Fails(kWrite, fd) ? -1 : TestIO::PunchHole(fd, offset, length);
    }
    Rint64 LSeek(int fd, Rint64 offset, int whence) override
    {
        if (noHoles && (whence == SEEK_DATA || whence == SEEK_HOLE)) {
            errno = EINVAL;
            return -1;
        }
        return TestIO::LSeek(fd, offset, whence);
    }
    int Rename(const char* from, const char* to) override
    {
        return Fails(kRename, -1, to) ? -1 : TestIO::Rename(from, to);
    }
    int StatVFS(const char* path, struct statvfs* info) override
    {
        const int result = TestIO::StatVFS(path, info);
        if (result == 0 && (noRoom || fullFolder == path))
            info->f_bavail = 0;
        return result;
    }
    int Unlink(const char* path) override
    {
        unlinks.emplace_back(path, int(steps.size()));
        return TestIO::Unlink(path);
    }
    void Reached(int point) override
    {
        points.push_back(point);
        pointSteps.push_back(int(steps.size()));
        if (onPoint)
            onPoint(point);
    }

private:
    bool Fails(Op op, int fd, const char* path = nullptr)
    {
        Step step{op, path ? std::string(path) : PathOf(fd)};
        steps.push_back(step);
        if (onStep)
            onStep(step);
        const int n = int(steps.size()) - 1;
        if (failAt < 0 || n < failAt || (n > failAt && !persistent))
            return false;
        errno = failErrno;
        return true;
    }
    std::string PathOf(int fd)
    {
        std::lock_guard<std::mutex> lock(fLock);
        const auto it = fPaths.find(fd);
        return it == fPaths.end() ? std::string() : it->second;
    }
    void Count(int fd, Rint64 bytes) { bytesWritten[PathOf(fd)] += bytes; }

    std::mutex fLock;
    std::map<int, std::string> fPaths;
    std::set<int> fShortPending;
};

// The four edits that the saving tests run, each with the bytes it must give.
enum SaveScenario
{
    kInsertAtStart,
    kDeleteSecondHalf,
    kScatteredOverwrites,
    kAppend,
    kInsertPageAtStart // the unchanged bytes move by whole pages
};

inline const char* ScenarioName(int scenario)
{
    static const char* names[] = {"InsertAtStart", "DeleteSecondHalf", "ScatteredOverwrites", "Append",
                                  "InsertPageAtStart"};
    return names[scenario];
}

class SaveFixture : public EditFixture
{
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        R_SetFileIO(&fFault);
        RSaveJournal::SetFallbackFolder(fFallback.Path(QString()));
        fPath = fDir.Path(QStringLiteral("data.bin"));
    }
    void TearDown() override
    {
        fFault.Reset();
        RSaveJournal::SetFallbackFolder(QString());
        EditFixture::TearDown();
    }

    // Writes the original file of size bytes at fPath, opens it and applies the scenario's edit to the file and
    // to fModel.
    RFile* Prepare(int scenario, Rint64 size, unsigned seed = 7)
    {
        // Loops prepare the same file many times; the bytes are made once.
        static std::map<std::pair<Rint64, unsigned>, QByteArray> made;
        QByteArray& bytes = made[{size, seed}];
        if (bytes.isEmpty())
            bytes = RandomBytes(size, seed);
        fOriginal = bytes;
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        RFile* file = OpenFile(fPath);
        Edit(file, scenario, seed);
        return file;
    }
    // Edits a file that holds fOriginal.
    void Edit(RFile* file, int scenario, unsigned seed)
    {
        fModel = ToVector(fOriginal);
        const Rint64 size = Rint64(fModel.size());
        switch (scenario) {
        case kInsertAtStart: {
            const unsigned char bytes[5] = {'H', 'E', 'A', 'D', '!'};
            ASSERT_EQ(5, file->InsertBytes(0, 5, bytes, -1, 1));
            fModel.insert(fModel.begin(), bytes, bytes + 5);
            break;
        }
        case kDeleteSecondHalf:
            ASSERT_EQ(size - size / 2, file->DeleteBytes(size / 2, size - size / 2, 1));
            fModel.resize(size_t(size / 2));
            break;
        case kScatteredOverwrites: {
            std::mt19937 random(seed);
            for (int i = 0; i < 100; ++i) {
                const Rint64 at = Rint64(random() % Ruint64(size - 8));
                const unsigned char bytes[8] = {uint8_t(i), 0xA5, uint8_t(i * 7), 0x5A, 1, 2, 3, uint8_t(~i)};
                const Rint64 count = 1 + i % 8;
                ASSERT_EQ(count, file->ChangeBytes(at, count, bytes, -1, 1));
                std::copy(bytes, bytes + count, fModel.begin() + at);
            }
            break;
        }
        case kAppend: {
            const QByteArray tail = RandomBytes(3000, seed + 1);
            ASSERT_EQ(3000,
                      file->InsertBytes(size, 3000, reinterpret_cast<const unsigned char*>(tail.constData()), -1, 1));
            fModel.insert(fModel.end(), tail.begin(), tail.end());
            break;
        }
        case kInsertPageAtStart: {
            const QByteArray head = RandomBytes(4096, seed + 2);
            ASSERT_EQ(4096,
                      file->InsertBytes(0, 4096, reinterpret_cast<const unsigned char*>(head.constData()), -1, 1));
            fModel.insert(fModel.begin(), head.begin(), head.end());
            break;
        }
        }
    }

    QByteArray ModelBytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(fModel.data()), qsizetype(fModel.size()));
    }
    // The names in a folder besides the ones expected: left-over journals and sibling files.
    static QStringList Strays(const QString& folder, const QStringList& expected)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : expected)
            names.removeAll(name);
        names.removeAll(QStringLiteral("swap"));
        return names;
    }
    static std::vector<Rint64> BlockSources(RFile* file)
    {
        std::vector<Rint64> sources;
        RBlock* block = file->GetFirstBlock();
        do {
            sources.push_back(block->sourceID);
            block = block->next;
        } while (block != file->GetFirstBlock());
        return sources;
    }
    // Runs save in a child process, which leaves through _exit with the save's code negated; parent, when
    // given, runs in this process meanwhile. Returns the child's wait status.
    int RunChild(const std::function<int()>& save, const std::function<void(pid_t)>& parent = nullptr)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int result = save();
            ::_exit(result < 0 ? -result : 0);
        }
        EXPECT_GT(pid, 0);
        if (parent)
            parent(pid);
        int status = 0;
        EXPECT_EQ(pid, ::waitpid(pid, &status, 0));
        return status;
    }
    // Saves file in place in a child process that is killed when the save reaches point.
    void KillSaveAt(RFile* file, int point)
    {
        const int status = RunChild([&]() {
            fFault.onPoint = [&](int reached) {
                if (reached == point)
                    ::kill(::getpid(), SIGKILL);
            };
            return file->QuickSave(QString(), nullptr);
        });
        EXPECT_TRUE(WIFSIGNALED(status));
    }

    // Destroys a file the fixture opened, so that the path can be opened afresh.
    void Close(RFile* file)
    {
        for (auto it = fFiles.begin(); it != fFiles.end(); ++it) {
            if (it->get() == file) {
                fFiles.erase(it);
                return;
            }
        }
    }

    FaultIO fFault;
    TestDir fFallback;
    QString fPath;
    QByteArray fOriginal;
    std::vector<uint8_t> fModel;
};
