#include "SaveFixture.h"

#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#define ZYQ_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZYQ_THREAD_SANITIZER 1
#endif
#endif

namespace {

class SaveCrash : public SaveFixture
{
protected:
    // A big original made fast: one random MiB repeated, each copy marked with its number.
    void WriteBig(Rint64 size)
    {
        const QByteArray unit = RandomBytes(1 << 20, 3);
        fOriginal.clear();
        fOriginal.reserve(qsizetype(size));
        for (Rint64 i = 0; fOriginal.size() < size; ++i) {
            fOriginal += unit;
            fOriginal[fOriginal.size() - 1] = char(i);
        }
        fOriginal.truncate(qsizetype(size));
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
    }

    QStringList Leftovers() { return Strays(fDir.Path(QString()), {QStringLiteral("data.bin")}); }
};

TEST_F(SaveCrash, RealDiskFullFailsAndKeepsTheOriginal)
{
    constexpr Rint64 kSize = 64 << 20;
    constexpr rlim_t kLimit = 16 << 20;
    const QString fresh = fDir.Path(QStringLiteral("fresh.bin"));
    struct Case
    {
        const char* name;
        Rint64 editAt; // an overwrite there, or -1 for an insert at the start
        bool inPlace;
        int code;
    };
    const Case cases[] = {
        {"save as a new file", -1, false, 102},
        {"journal of an insert at the start", -1, true, 105},
        {"rewrite beyond the limit", 40 << 20, true, 102},
    };
    WriteBig(kSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef ZYQ_THREAD_SANITIZER
        // The new file's moved bytes are read ahead on a thread of their own: a start the thread sanitizer's
        // runtime does not support in a child forked while the case watchdog's thread runs.
        if (!c.inPlace)
            continue;
#endif
        RFile* file = OpenFile(fPath);
        const unsigned char bytes[4] = {1, 2, 3, 4};
        if (c.editAt < 0) {
            ASSERT_EQ(4, file->InsertBytes(0, 4, bytes, -1, 1));
        } else {
            ASSERT_EQ(4, file->ChangeBytes(c.editAt, 4, bytes, -1, 1));
        }
        const int status = RunChild([&]() {
            const struct rlimit limit = {kLimit, kLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
            return c.inPlace ? file->QuickSave(QString(), nullptr) : file->SaveFile(fresh, nullptr);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(c.code, WEXITSTATUS(status));
        EXPECT_TRUE(ReadAll(fPath) == fOriginal);
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(QStringList(), Leftovers());
        Close(file);
    }
}

enum Way
{
    kInPlace,       // the journal's way
    kReplace,       // a save under the file's name
    kInPlaceReplace // in place, by a sibling renamed over the file
};

TEST_F(SaveCrash, KilledSaveLeavesTheOldOrTheNewFile)
{
#ifdef ZYQ_THREAD_SANITIZER
    // The unkilled saves close the old file on a thread of their own, in a child forked while the case watchdog's
    // thread runs: a start the thread sanitizer's runtime does not support.
    GTEST_SKIP() << "a forked child that starts a thread is not supported under ThreadSanitizer";
#endif
    // Small by default for the sanitizer build; ZYQ_SAVE_KILL_MIB=256 runs it at full size.
    const Rint64 kSize = qEnvironmentVariableIntValue("ZYQ_SAVE_KILL_MIB") > 0
                             ? Rint64(qEnvironmentVariableIntValue("ZYQ_SAVE_KILL_MIB")) << 20
                             : Rint64(2) << 20;
    struct Case
    {
        int way;
        int point;       // kill when the save reaches it, or
        double fraction; // kill after this part of the time an unkilled save took
    };
    const Case cases[] = {
        {kInPlace, RFileIO::kSaveJournalSealed, 0},
        {kInPlace, RFileIO::kSaveMidWrite, 0},
        {kInPlace, RFileIO::kSaveInPlaceWritten, 0},
        {kReplace, RFileIO::kSaveMidWrite, 0},
        {kReplace, RFileIO::kSaveBeforeRename, 0},
        {kReplace, RFileIO::kSaveAfterRename, 0},
        {kInPlace, 0, 0.05},
        {kInPlace, 0, 0.25},
        {kInPlace, 0, 0.45},
        {kInPlace, 0, 0.6},
        {kInPlace, 0, 0.75},
        {kInPlace, 0, 0.9},
        {kInPlace, 0, 3},
        {kReplace, 0, 0.05},
        {kReplace, 0, 0.25},
        {kReplace, 0, 0.45},
        {kReplace, 0, 0.6},
        {kReplace, 0, 0.75},
        {kReplace, 0, 0.9},
        {kReplace, 0, 3},
        {kInPlaceReplace, RFileIO::kSaveMidWrite, 0},
        {kInPlaceReplace, RFileIO::kSaveBeforeRename, 0},
        {kInPlaceReplace, RFileIO::kSaveAfterRename, 0},
        {kInPlaceReplace, 0, 0.05},
        {kInPlaceReplace, 0, 0.25},
        {kInPlaceReplace, 0, 0.45},
        {kInPlaceReplace, 0, 0.6},
        {kInPlaceReplace, 0, 0.75},
        {kInPlaceReplace, 0, 0.9},
        {kInPlaceReplace, 0, 3},
    };
    auto save = [this](RFile* file, int way) {
        // Attributes that cannot be listed keep a save in place to the journal.
        fFault.unlistableXattrs = way == kInPlace;
        return way == kReplace ? file->SaveFile(fPath, nullptr) : file->QuickSave(QString(), nullptr);
    };
    // How long a save takes here and now, from fork to exit.
    double nanos[3] = {0, 0, 0};
    for (int way : {kInPlace, kReplace, kInPlaceReplace}) {
        RFile* file = Prepare(kInsertAtStart, kSize);
        const auto start = std::chrono::steady_clock::now();
        const int status = RunChild([&]() { return save(file, way); });
        nanos[way] = double(std::chrono::nanoseconds(std::chrono::steady_clock::now() - start).count());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        Close(file);
    }

    int thirdValues = 0;
    int newFiles = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.way == kInPlace   ? "in place"
                                            : c.way == kReplace ? "replace"
                                                                : "in place by rename")
                                        << ", point " << c.point << ", after " << c.fraction);
        RFile* file = Prepare(kInsertAtStart, kSize);
        const int status = RunChild(
            [&]() {
                fFault.onPoint = [&](int point) {
                    if (point == c.point)
                        ::kill(::getpid(), SIGKILL);
                };
                return save(file, c.way);
            },
            [&](pid_t pid) {
                if (c.fraction > 0) {
                    std::this_thread::sleep_for(std::chrono::nanoseconds(Rint64(c.fraction * nanos[c.way])));
                    ::kill(pid, SIGKILL);
                }
            });
        if (c.point != 0) {
            EXPECT_TRUE(WIFSIGNALED(status));
        }
        Close(file);

        const QByteArray killed = ReadAll(fPath);
        if (killed != fOriginal && killed != ModelBytes()) {
            // Only a half-rewritten file in place, and then its journal is there to undo it.
            EXPECT_EQ(kInPlace, c.way);
            EXPECT_EQ(1, Leftovers().size());
            ++thirdValues;
        }
        RFile* again = OpenFile(fPath);
        const QByteArray opened = ReadAll(fPath);
        EXPECT_TRUE(opened == fOriginal || opened == ModelBytes());
        newFiles += opened == ModelBytes() ? 1 : 0;
        if (c.point == RFileIO::kSaveMidWrite && c.way != kReplace) {
            EXPECT_TRUE(opened == fOriginal);
        }
        if (c.point == RFileIO::kSaveBeforeRename) {
            EXPECT_TRUE(opened == fOriginal);
        }
        if (c.point == RFileIO::kSaveAfterRename) {
            EXPECT_TRUE(opened == ModelBytes());
        }
        EXPECT_TRUE(ToVector(opened) == Read(again));
        EXPECT_EQ(QStringList(), Leftovers());
        EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));
        Close(again);
    }
    EXPECT_GE(thirdValues, 1);
    EXPECT_GE(newFiles, 2);
}

TEST_F(SaveCrash, KilledSaveThatTrimsHistoryLeavesTheOldOrTheNewFile)
{
    // Six deletes of 10 MiB at the start share more with the file than unlinking copies out: the save drops the
    // oldest one on its way.
    constexpr Rint64 kSize = Rint64(64) << 20;
    constexpr Rint64 kCut = Rint64(10) << 20;
    auto prepare = [&]() {
        WriteBig(kSize);
        RFile* file = OpenFile(fPath);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(kCut, file->DeleteBytes(0, kCut, 1));
        fModel = ToVector(fOriginal.mid(6 * kCut));
        return file;
    };
    struct Case
    {
        int point;
        double fraction;
    };
    const Case cases[] = {
        {RFileIO::kSaveJournalSealed, 0},
        {RFileIO::kSaveMidWrite, 0},
        {RFileIO::kSaveInPlaceWritten, 0},
        {0, 0.3},
        {0, 0.6},
        {0, 0.9},
    };
    double nanos = 0;
    {
        RFile* file = prepare();
        const auto start = std::chrono::steady_clock::now();
        const int status = RunChild([&]() { return file->QuickSave(QString(), nullptr); });
        nanos = double(std::chrono::nanoseconds(std::chrono::steady_clock::now() - start).count());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(ModelBytes() == ReadAll(fPath));
        Close(file);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point << ", after " << c.fraction);
        RFile* file = prepare();
        RunChild(
            [&]() {
                fFault.onPoint = [&](int point) {
                    if (point == c.point)
                        ::kill(::getpid(), SIGKILL);
                };
                return file->QuickSave(QString(), nullptr);
            },
            [&](pid_t pid) {
                if (c.fraction > 0) {
                    std::this_thread::sleep_for(std::chrono::nanoseconds(Rint64(c.fraction * nanos)));
                    ::kill(pid, SIGKILL);
                }
            });
        Close(file);
        RFile* again = OpenFile(fPath);
        const QByteArray opened = ReadAll(fPath);
        EXPECT_TRUE(opened == fOriginal || opened == ModelBytes());
        if (c.point == RFileIO::kSaveMidWrite || c.point == RFileIO::kSaveJournalSealed) {
            EXPECT_TRUE(opened == fOriginal);
        }
        EXPECT_EQ(QStringList(), Leftovers());
        EXPECT_EQ(QStringList(), Strays(fFallback.Path(QString()), {}));
        Close(again);
    }
}

TEST_F(SaveCrash, StaleOrDamagedJournals)
{
    struct Case
    {
        const char* name;
        bool shrinkFile; // another program rewrote the file after the crash
        bool damage;     // a byte of the journal's table is wrong
    };
    const Case cases[] = {{"stale", true, false}, {"damaged", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = Prepare(kScatteredOverwrites, 1 << 20);
        KillSaveAt(file, RFileIO::kSaveMidWrite);
        Close(file);
        const QStringList journals = Leftovers();
        ASSERT_EQ(1, journals.size());
        const QString journal = fDir.Path(journals.first());
        const QByteArray killed = ReadAll(fPath);
        if (c.shrinkFile)
            fDir.Write(QStringLiteral("data.bin"), QByteArray("rewritten"));
        if (c.damage) {
            QFile damaged(journal);
            ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
            damaged.seek(RSaveJournal::kHeaderSize + 3);
            damaged.write("\x7F", 1);
        }
        Warnings();
        // Neither is applied nor blocks the open; the journal is kept aside for the user.
        std::unique_ptr<RFile> again(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(0, again->Open(fPath, 0));
        EXPECT_TRUE((c.shrinkFile ? QByteArray("rewritten") : killed) == ReadAll(fPath));
        const QString aside = journal + QLatin1String(RSaveJournal::kAsideSuffix);
        EXPECT_EQ(QStringList{QFileInfo(aside).fileName()}, Leftovers());
        const QStringList warnings = Warnings();
        ASSERT_EQ(1, warnings.size());
        EXPECT_TRUE(warnings.first().contains(journal) && warnings.first().contains(fPath) &&
                    warnings.first().contains(aside))
            << warnings.first().toStdString();
        QFile::remove(aside);
    }
}

} // namespace
