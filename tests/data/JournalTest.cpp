#include "SaveFixture.h"

#include <QFileInfo>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

namespace {

// Leftover journals of in-place saves: applied only to the file whose interrupted save made them; damaged,
// inconsistent or foreign ones are set aside and the file opens as it is.
class JournalFixture : public SaveFixture
{
protected:
    static struct stat StatOf(const QString& path)
    {
        struct stat info;
        std::memset(&info, 0, sizeof info);
        EXPECT_EQ(0, ::stat(QFile::encodeName(path).constData(), &info));
        return info;
    }
    // The name a journal of the file at path has beside it.
    static QString BesideName(const QString& path, const struct stat& info)
    {
        return QFileInfo(path).absolutePath() + QStringLiteral("/.zyqjournal-") +
               QString::number(Ruint64(info.st_dev), 16) + QLatin1Char('-') + QString::number(Ruint64(info.st_ino), 16);
    }
    QStringList Leftovers(const QStringList& expected = {QStringLiteral("data.bin")})
    {
        return Strays(fDir.Path(QString()), expected);
    }
    // Opens path as a document and returns the open's result.
    int OpenAgain(const QString& path)
    {
        std::unique_ptr<RFile> again(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        return again->Open(path, 0);
    }
    void ExpectSetAside(const QString& journal, const QString& file)
    {
        const QString aside = journal + QLatin1String(RSaveJournal::kAsideSuffix);
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_TRUE(QFile::exists(aside));
        const QStringList warnings = Warnings();
        ASSERT_EQ(1, warnings.size());
        EXPECT_TRUE(warnings.first().contains(journal) && warnings.first().contains(file) &&
                    warnings.first().contains(aside))
            << warnings.first().toStdString();
        QFile::remove(aside);
    }

    struct OldRange
    {
        Rint64 offset;
        QByteArray bytes;
    };
    // A journal as the first version wrote it: no path and no hashes; count overrides the number of ranges.
    static QByteArray FirstVersionJournal(const struct stat& info, Rint64 oldSize, Rint64 newSize,
                                          const std::vector<OldRange>& ranges, Rint64 count = -1)
    {
        auto put = [](QByteArray& out, Ruint64 value) { out.append(reinterpret_cast<const char*>(&value), 8); };
        QByteArray fields;
        put(fields, Ruint64(info.st_dev));
        put(fields, Ruint64(info.st_ino));
        put(fields, Ruint64(oldSize));
        put(fields, Ruint64(newSize));
        put(fields, Ruint64(count >= 0 ? count : Rint64(ranges.size())));
        QByteArray records;
        QByteArray table;
        for (const OldRange& range : ranges) {
            QByteArray head;
            put(head, Ruint64(range.offset));
            put(head, Ruint64(range.bytes.size()));
            table += head;
            records += head + range.bytes;
        }
        Ruint64 hash = 0xcbf29ce484222325ULL;
        for (char c : fields + table) {
            hash ^= uint8_t(c);
            hash *= 0x100000001b3ULL;
        }
        QByteArray out("ZYQJRNL1");
        put(out, 1);
        out += fields;
        put(out, hash);
        return out + records;
    }
    // The original of size bytes at fPath, then part of a save in place of the first version: new bytes at
    // [at, at + count) and a journal of the old ones at journal, written after them.
    // With overwrite false the save died before it wrote: the file still holds the old bytes.
    QString HalfSavedFirstVersion(Rint64 size, Rint64 at, Rint64 count, bool beside, bool overwrite = true)
    {
        fOriginal = RandomBytes(size, 17);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        const struct stat info = StatOf(fPath);
        QByteArray half = fOriginal;
        if (overwrite)
            half.replace(qsizetype(at), qsizetype(count), RandomBytes(count, 18));
        QFile file(fPath);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(half);
        file.close();
        const QString journal =
            beside ? BesideName(fPath, info)
                   : fFallback.Path(QStringLiteral("zyqjournal-") + QString::number(Ruint64(info.st_dev), 16) +
                                    QLatin1Char('-') + QString::number(Ruint64(info.st_ino), 16));
        QFile out(journal);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(FirstVersionJournal(info, size, size, {{at, fOriginal.mid(qsizetype(at), qsizetype(count))}}));
        out.close();
        fHalf = half;
        return journal;
    }

    // Rewrites the journal at path, made by this build, as the first layout would have written it: the same
    // identity, sizes and old bytes, without path and hashes.
    static void ToFirstLayout(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        auto at = [&](qsizetype offset) {
            Ruint64 value = 0;
            std::memcpy(&value, bytes.constData() + offset, 8);
            return value;
        };
        struct stat info;
        std::memset(&info, 0, sizeof info);
        info.st_dev = dev_t(at(16));
        info.st_ino = ino_t(at(24));
        const Rint64 oldSize = Rint64(at(32));
        const Rint64 newSize = Rint64(at(40));
        const Ruint64 count = at(48);
        qsizetype offset = RSaveJournal::kHeaderSize;
        offset += 8 + qsizetype((at(offset) + 7) & ~Ruint64(7));
        offset += 8 + qsizetype(at(offset)) * 16;
        std::vector<OldRange> ranges;
        for (Ruint64 i = 0; i < count; ++i) {
            const Rint64 from = Rint64(at(offset));
            const qsizetype length = qsizetype(at(offset + 8));
            ranges.push_back({from, bytes.mid(offset + RSaveJournal::kRecordHeaderSize, length)});
            offset += RSaveJournal::kRecordHeaderSize + length;
        }
        ASSERT_EQ(bytes.size(), offset);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(FirstVersionJournal(info, oldSize, newSize, ranges));
    }
    // Puts other bytes at fPath in a new file that has the old one's inode, as after a delete and a restore.
    void ReplaceKeepingInode(const QString& name, const QByteArray& bytes)
    {
        const ino_t inode = StatOf(fPath).st_ino;
        QFile::remove(fPath);
        const QString path = fDir.Write(name, bytes);
        fFault.fakeInodePath = QFile::encodeName(path);
        fFault.fakeInode = inode;
    }
    static void BackDate(const QString& path, const QString& before)
    {
        const struct stat info = StatOf(before);
        const struct utimbuf times = {info.st_atime, info.st_mtime - 3600};
        EXPECT_EQ(0, ::utime(QFile::encodeName(path).constData(), &times));
    }

    QByteArray fHalf;
};

class JournalIdentity : public JournalFixture
{
};
class JournalDamage : public JournalFixture
{
};

TEST_F(JournalIdentity, OnlyTheInterruptedSavesOwnFileGetsItsJournal)
{
    enum Outcome
    {
        kApplied,   // the file is the original again, the journal gone
        kSetAside,  // the file is as found, the journal kept under another name, the user told
        kNotReached // the file is as found, the journal not even found
    };
    struct Case
    {
        const char* name;
        Outcome outcome;
        // Changes what the killed save left; returns the name to open.
        std::function<QString()> change;
    };
    const QByteArray other = RandomBytes(1 << 20, 99);
    const Case cases[] = {
        {"the interrupted file itself", kApplied, [this]() { return fPath; }},
        {"rewritten in place with other bytes of the same size", kSetAside,
         [&, this]() {
             QFile file(fPath);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(other);
             return fPath;
         }},
        {"replaced by a rename with other bytes of the same size", kNotReached,
         [&, this]() {
             const QString made = fDir.Write(QStringLiteral("replacement.tmp"), other);
             EXPECT_TRUE(::rename(QFile::encodeName(made).constData(), QFile::encodeName(fPath).constData()) == 0);
             return fPath;
         }},
        {"deleted, and a new file of the same size has its inode", kSetAside,
         [&, this]() {
             const ino_t inode = StatOf(fPath).st_ino;
             QFile::remove(fPath);
             // Freed inodes come back soon on most file systems; where not, stat reports the old one.
             for (int i = 0; i < 64; ++i) {
                 fDir.Write(QStringLiteral("data.bin"), other);
                 if (StatOf(fPath).st_ino == inode)
                     return fPath;
                 QFile::rename(fPath, fDir.Path(QStringLiteral("filler%1.tmp").arg(i)));
             }
             // Another process took the inode: the last try was moved aside, so the file is made once more.
             fDir.Write(QStringLiteral("data.bin"), other);
             fFault.fakeInodePath = QFile::encodeName(fPath);
             fFault.fakeInode = inode;
             return fPath;
         }},
        {"the same file under another name (a hard link)", kSetAside,
         [this]() {
             const QString link = fDir.Path(QStringLiteral("link.bin"));
             EXPECT_EQ(0, ::link(QFile::encodeName(fPath).constData(), QFile::encodeName(link).constData()));
             return link;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = Prepare(kScatteredOverwrites, 1 << 20);
        const QString journal = BesideName(fPath, StatOf(fPath));
        KillSaveAt(file, RFileIO::kSaveMidWrite);
        Close(file);
        ASSERT_TRUE(QFile::exists(journal));
        ASSERT_FALSE(ReadAll(fPath) == fOriginal);
        const QString opened = c.change();
        const QByteArray found = ReadAll(opened);
        Warnings();
        EXPECT_EQ(0, OpenAgain(opened));
        if (c.outcome == kApplied) {
            EXPECT_TRUE(ReadAll(opened) == fOriginal);
            EXPECT_FALSE(QFile::exists(journal));
            EXPECT_EQ(QStringList(), Warnings());
        } else {
            EXPECT_TRUE(ReadAll(opened) == found);
        }
        if (c.outcome == kSetAside)
            ExpectSetAside(journal, opened);
        if (c.outcome == kNotReached) {
            EXPECT_TRUE(QFile::exists(journal));
            EXPECT_EQ(QStringList(), Warnings());
        }
        // Clean slate for the next case.
        for (const QString& name : Leftovers({}))
            QFile::remove(fDir.Path(name));
        fFault.fakeInodePath.clear();
    }
}

TEST_F(JournalIdentity, JournalsOfTheFirstVersionNeedTheirFolderSizeAndOldBytes)
{
    // Without hashes of the new bytes only a file whose journalled bytes are all still old can be told to be the
    // journal's; its times prove nothing (a copy or an archive keeps older ones).
    struct Case
    {
        const char* name;
        bool beside;
        bool overwritten; // the save wrote new bytes into the journalled range
        bool fileNewer;   // the file changed after the journal was written, else before it
        Rint64 otherSize; // the file now has this size (0: as the save left it)
        bool applied;
    };
    const Case cases[] = {
        {"beside the file, its bytes still old", true, false, false, 0, true},
        {"beside the file, its bytes old, the file newer", true, false, true, 0, true},
        {"beside the file, new bytes no hash vouches for", true, true, false, 0, false},
        {"beside the file, new bytes, the file newer", true, true, true, 0, false},
        {"in the fallback folder, where no path ties it to the file", false, false, false, 0, false},
        {"the file's size outside the save's", true, false, false, 1000, false},
    };
    constexpr Rint64 kSize = 1 << 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString journal = HalfSavedFirstVersion(kSize, 5000, 3000, c.beside, c.overwritten);
        if (c.otherSize > 0) {
            EXPECT_TRUE(QFile::resize(fPath, c.otherSize));
        }
        const QByteArray found = ReadAll(fPath);
        // Later than the journal, whatever the clock's resolution.
        if (c.fileNewer) {
            const struct stat info = StatOf(journal);
            const struct utimbuf times = {info.st_atime, info.st_mtime + 10};
            EXPECT_EQ(0, ::utime(QFile::encodeName(fPath).constData(), &times));
        } else {
            const struct stat info = StatOf(fPath);
            const struct utimbuf times = {info.st_atime, info.st_mtime + 10};
            EXPECT_EQ(0, ::utime(QFile::encodeName(journal).constData(), &times));
        }
        Warnings();
        EXPECT_EQ(0, OpenAgain(fPath));
        if (c.applied) {
            EXPECT_TRUE(ReadAll(fPath) == fOriginal);
            EXPECT_FALSE(QFile::exists(journal));
            EXPECT_EQ(QStringList(), Warnings());
        } else {
            EXPECT_TRUE(ReadAll(fPath) == found);
            ExpectSetAside(journal, fPath);
        }
    }
}

TEST_F(JournalDamage, TornOrWrongSealNeverBlocksOpening)
{
    struct Case
    {
        const char* name;
        int keep;       // bytes of the seal written before the tear, the rest still zeros; -1 none torn
        int truncateTo; // the journal cut to this size; -1 not cut
        int flip;       // a header byte flipped; -1 none
        bool removed;   // never sealed: removed without a word, else set aside
    };
    const Case cases[] = {
        {"seal torn at 0 bytes", 0, -1, -1, true},    {"seal torn at 32 bytes", 32, -1, -1, false},
        {"seal torn at 63 bytes", 63, -1, -1, false}, {"journal cut inside its header", -1, 32, -1, false},
        {"checksum byte flipped", -1, -1, 56, false}, {"state flipped", -1, -1, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString journal;
        QByteArray header;
        // A tear changes the header only where the seal has a byte that is not zero; the checksum's last bytes
        // are zeros now and then, so such a seal is made again.
        for (int attempt = 0; attempt < 16; ++attempt) {
            RFile* file = Prepare(kInsertAtStart, 1 << 20);
            journal = BesideName(fPath, StatOf(fPath));
            // Sealed and synced; nothing of the file is overwritten yet.
            KillSaveAt(file, RFileIO::kSaveJournalSealed);
            Close(file);
            ASSERT_TRUE(ReadAll(fPath) == fOriginal);
            QFile sealed(journal);
            ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
            header = sealed.read(RSaveJournal::kHeaderSize);
            if (c.keep < 0 || header.mid(c.keep).count('\0') < header.size() - c.keep)
                break;
            sealed.close();
            QFile::remove(journal);
        }
        QFile damaged(journal);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        if (c.keep >= 0)
            header.replace(c.keep, RSaveJournal::kHeaderSize - c.keep,
                           QByteArray(RSaveJournal::kHeaderSize - c.keep, 0));
        if (c.flip >= 0)
            header[c.flip] = char(header[c.flip] ^ 0x01);
        damaged.seek(0);
        damaged.write(header);
        if (c.truncateTo >= 0)
            damaged.resize(c.truncateTo);
        damaged.close();
        Warnings();

        EXPECT_EQ(0, OpenAgain(fPath));
        EXPECT_TRUE(ReadAll(fPath) == fOriginal);
        if (c.removed) {
            EXPECT_EQ(QStringList(), Leftovers());
            EXPECT_EQ(QStringList(), Warnings());
        } else {
            ExpectSetAside(journal, fPath);
        }
        EXPECT_EQ(QStringList(), Leftovers());
    }
}

TEST_F(JournalDamage, InconsistentSizesAreNeverTrusted)
{
    // Journals with a right checksum whose tables do not hold together: each would write bytes it does not
    // have, or grow the file far beyond anything saved.
    constexpr Rint64 kSize = 4096;
    const QByteArray some = RandomBytes(100, 3);
    struct Case
    {
        const char* name;
        Rint64 oldSize;
        Rint64 newSize;
        std::vector<OldRange> ranges;
        Rint64 count;
        QByteArray trailer;
    };
    const Case cases[] = {
        {"an old size of 2^40 without the bytes cut off", Rint64(1) << 40, kSize, {}, -1, {}},
        {"an old size above the new one without its tail", kSize + 100, kSize, {{0, some}}, -1, {}},
        {"a range beyond the old size", kSize, kSize, {{kSize - 50, some}}, -1, {}},
        {"ranges out of order", kSize, kSize, {{1000, some}, {500, some}}, -1, {}},
        {"ranges overlapping", kSize, kSize, {{1000, some}, {1050, some}}, -1, {}},
        {"more ranges than the journal holds", kSize, kSize, {{1000, some}}, 1000, {}},
        {"bytes after its last range", kSize, kSize, {{1000, some}}, -1, QByteArray(8, 'x')},
        {"a negative new size", kSize, -5, {{1000, some}}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fOriginal = RandomBytes(kSize, 23);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        const struct stat info = StatOf(fPath);
        const QString journal = BesideName(fPath, info);
        QFile out(journal);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(FirstVersionJournal(info, c.oldSize, c.newSize, c.ranges, c.count) + c.trailer);
        out.close();
        const struct utimbuf times = {info.st_atime, info.st_mtime + 10};
        EXPECT_EQ(0, ::utime(QFile::encodeName(journal).constData(), &times));
        Warnings();

        EXPECT_EQ(0, OpenAgain(fPath));
        EXPECT_EQ(kSize, QFileInfo(fPath).size());
        EXPECT_TRUE(ReadAll(fPath) == fOriginal);
        ExpectSetAside(journal, fPath);
    }
}

// ---- Journals of the first layout against files that took their inode ----

class JournalLegacy : public JournalFixture
{
};

TEST_F(JournalLegacy, OnlyTheOwnFileWithOldBytesGetsTheJournalInEitherLayout)
{
    enum Outcome
    {
        kApplied,
        kSetAside
    };
    struct Case
    {
        const char* name;
        Outcome second; // with the journal as this build writes it
        Outcome first;  // rewritten in the first layout
        // Changes the file the killed save left, given the journal; returns the name to open.
        std::function<QString(const QString&)> change;
    };
    const QByteArray other = RandomBytes(1 << 20, 99);
    const Case cases[] = {
        {"the interrupted file itself", kApplied, kApplied, [this](const QString&) { return fPath; }},
        {"a file of another name that took the inode", kSetAside, kSetAside,
         [&, this](const QString&) {
             ReplaceKeepingInode(QStringLiteral("other.bin"), other);
             return fDir.Path(QStringLiteral("other.bin"));
         }},
        {"a back-dated copy in its place with the same inode", kSetAside, kSetAside,
         [&, this](const QString& journal) {
             ReplaceKeepingInode(QStringLiteral("data.bin"), other);
             BackDate(fPath, journal);
             return fPath;
         }},
        // The same file: its bytes are the ones the journal holds, so the first layout may take it.
        {"the same file under another name (a hard link)", kSetAside, kApplied,
         [this](const QString&) {
             const QString link = fDir.Path(QStringLiteral("link.bin"));
             EXPECT_EQ(0, ::link(QFile::encodeName(fPath).constData(), QFile::encodeName(link).constData()));
             return link;
         }},
        {"rewritten in place with other bytes, back-dated", kSetAside, kSetAside,
         [&, this](const QString& journal) {
             QFile file(fPath);
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(other);
             file.close();
             BackDate(fPath, journal);
             return fPath;
         }},
    };
    for (bool firstLayout : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (firstLayout ? ", first layout" : ", this layout"));
            RFile* file = Prepare(kScatteredOverwrites, 1 << 20);
            const QString journal = BesideName(fPath, StatOf(fPath));
            // Durable, nothing of the file written yet: all a first-layout journal can ever be applied to.
            KillSaveAt(file, RFileIO::kSaveJournalSealed);
            Close(file);
            ASSERT_TRUE(QFile::exists(journal));
            if (firstLayout)
                ToFirstLayout(journal);
            const QString opened = c.change(journal);
            const QByteArray found = ReadAll(opened);
            Warnings();
            EXPECT_EQ(0, OpenAgain(opened));
            if ((firstLayout ? c.first : c.second) == kApplied) {
                EXPECT_TRUE(ReadAll(opened) == fOriginal);
                EXPECT_FALSE(QFile::exists(journal));
                EXPECT_EQ(QStringList(), Warnings());
            } else {
                EXPECT_TRUE(ReadAll(opened) == found);
                ExpectSetAside(journal, opened);
            }
            for (const QString& name : Leftovers({}))
                QFile::remove(fDir.Path(name));
            fFault.fakeInodePath.clear();
        }
    }
}

TEST_F(JournalLegacy, BackDatedFileOfTheSameSizeKeepsItsBytes)
{
    // A file extracted with its old time over the inode of one whose save died: "BBBBBBBB" must not become
    // "OLDBBBBB".
    fOriginal = QByteArray("OLDAAAAA");
    fDir.Write(QStringLiteral("data.bin"), QByteArray("NEWAAAAA"));
    const struct stat info = StatOf(fPath);
    const QString journal = BesideName(fPath, info);
    QFile out(journal);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(FirstVersionJournal(info, 8, 8, {{0, QByteArray("OLD")}}));
    out.close();
    fDir.Write(QStringLiteral("data.bin"), QByteArray("BBBBBBBB"));
    BackDate(fPath, journal);
    Warnings();
    EXPECT_EQ(0, OpenAgain(fPath));
    EXPECT_EQ(QByteArray("BBBBBBBB"), ReadAll(fPath));
    ExpectSetAside(journal, fPath);
}

// ---- A page that a power cut left with some sectors new and some old ----

// Cuts the write that covers a page of the file with the given inode: everything before the page and the
// sectors of the mask reach the file (and, with a garbage sector, bytes that are neither old nor new), then the
// process dies.
class TornIO : public FaultIO
{
public:
    ino_t inode = 0;
    Rint64 page = 0;
    unsigned mask = 0;
    int garbage = -1;

    Rint64 PWrite(int fd, const void* buffer, Rint64 count, Rint64 offset) override
    {
        struct stat info;
        if (TestIO::FStat(fd, &info) == 0 && info.st_ino == inode && offset <= page && offset + count >= page + kPage) {
            const auto* bytes = static_cast<const unsigned char*>(buffer);
            TestIO::PWrite(fd, bytes, page - offset, offset);
            for (int sector = 0; sector < kPage / kSector; ++sector) {
                const Rint64 at = page + sector * kSector;
                if (mask & (1u << sector))
                    TestIO::PWrite(fd, bytes + (at - offset), kSector, at);
                if (sector == garbage) {
                    const QByteArray noise(kSector, char(0x5C));
                    TestIO::PWrite(fd, noise.constData(), kSector, at);
                }
            }
            ::kill(::getpid(), SIGKILL);
        }
        return FaultIO::PWrite(fd, buffer, count, offset);
    }

    static constexpr Rint64 kPage = 4096;
    static constexpr Rint64 kSector = 512;
};

class JournalTornPage : public JournalFixture
{
};

TEST_F(JournalTornPage, SectorsOldOrNewRollBackAndOthersAreForeign)
{
    struct Case
    {
        std::string name;
        unsigned mask; // the page's sectors that hold new bytes
        int garbage;   // a sector that holds neither, or -1
    };
    std::vector<Case> cases;
    // Cut at every sector boundary of the page: its first k sectors new.
    for (int k = 0; k <= 8; ++k)
        cases.push_back({"first " + std::to_string(k) + " sectors new", (1u << k) - 1, -1});
    cases.push_back({"every other sector new", 0x55, -1});
    cases.push_back({"only the last sector new", 0x80, -1});
    cases.push_back({"a sector of neither among new ones", 0x07, 5});
    cases.push_back({"a sector of neither alone", 0x00, 0});
    constexpr Rint64 kSize = 1 << 16;
    constexpr Rint64 kPageAt = 3 * 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five bytes inserted at the start: every byte of the file moves and is journalled.
        RFile* file = Prepare(kInsertAtStart, kSize);
        const struct stat info = StatOf(fPath);
        const QString journal = BesideName(fPath, info);
        TornIO torn;
        torn.inode = info.st_ino;
        torn.page = kPageAt;
        torn.mask = c.mask;
        torn.garbage = c.garbage;
        const int status = RunChild([&]() {
            R_SetFileIO(&torn);
            return file->QuickSave(QString(), nullptr);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        Close(file);
        const QByteArray found = ReadAll(fPath);
        ASSERT_EQ(kSize, found.size());
        // The tear is there: new bytes before the page, old ones after it.
        const QByteArray model = ModelBytes();
        ASSERT_TRUE(found.left(kPageAt) == model.left(kPageAt));
        ASSERT_TRUE(found.mid(kPageAt + 4096) == fOriginal.mid(kPageAt + 4096));
        ASSERT_TRUE(QFile::exists(journal));
        Warnings();

        EXPECT_EQ(0, OpenAgain(fPath));
        if (c.garbage < 0) {
            EXPECT_TRUE(ReadAll(fPath) == fOriginal);
            EXPECT_FALSE(QFile::exists(journal));
            EXPECT_EQ(QStringList(), Warnings());
        } else {
            EXPECT_TRUE(ReadAll(fPath) == found);
            ExpectSetAside(journal, fPath);
        }
        EXPECT_EQ(QStringList(), Leftovers());
    }
}

// ---- Set-aside journals do not pile up ----

class JournalAside : public JournalFixture
{
protected:
    // The numbers of the set-aside journals of journal in its folder; other names are listed as they are.
    static QStringList AsideNames(const QString& journal)
    {
        const QString prefix = QFileInfo(journal).fileName() + QLatin1String(RSaveJournal::kAsideSuffix);
        QStringList names;
        for (const QString& name :
             QDir(QFileInfo(journal).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (name.startsWith(prefix))
                names << name.mid(prefix.size());
        }
        names.sort();
        return names;
    }
    static void MakeOld(const QString& path, int days)
    {
        const time_t when = ::time(nullptr) - time_t(days) * 24 * 3600;
        const struct utimbuf times = {when, when};
        EXPECT_EQ(0, ::utime(QFile::encodeName(path).constData(), &times));
    }
};

TEST_F(JournalAside, OnlyTheNewestFewOfAFileStay)
{
    struct Case
    {
        const char* name;
        QStringList present; // suffixes after ".aside" before the open ("" the first one)
        QStringList after;
        QString newest; // the one this open set aside
    };
    const Case cases[] = {
        {"the first", {}, {""}, ""},
        {"a second", {""}, {"", "2"}, "2"},
        {"a third", {"", "2"}, {"", "2", "3"}, "3"},
        {"a fourth drops the oldest", {"", "2", "3"}, {"2", "3", "4"}, "4"},
        {"many left by older builds", {"", "2", "5", "17", "999"}, {"17", "999", "1000"}, "1000"},
        {"a name that only looks like one stays", {"-notes", "4"}, {"-notes", "4", "5"}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A journal whose bytes the file no longer holds: set aside at the open.
        const QString journal = HalfSavedFirstVersion(1 << 16, 5000, 3000, true);
        for (const QString& suffix : c.present)
            fDir.Write(QFileInfo(journal).fileName() + QLatin1String(RSaveJournal::kAsideSuffix) + suffix, "x");
        Warnings();
        EXPECT_EQ(0, OpenAgain(fPath));
        EXPECT_FALSE(QFile::exists(journal));
        QStringList expected = c.after;
        expected.sort();
        EXPECT_EQ(expected, AsideNames(journal));
        // The newest one is this journal, and the warning says where the kept ones are.
        const QString aside = journal + QLatin1String(RSaveJournal::kAsideSuffix) + c.newest;
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.read(8) == QByteArray("ZYQJRNL1"));
        kept.close();
        const QStringList warnings = Warnings();
        ASSERT_EQ(1, warnings.size());
        EXPECT_TRUE(warnings.first().contains(aside) &&
                    warnings.first().contains(QStringLiteral("stay in '%1'").arg(QFileInfo(journal).absolutePath())))
            << warnings.first().toStdString();
        for (const QString& name : Leftovers())
            QFile::remove(fDir.Path(name));
    }
}

TEST_F(JournalAside, StartUpRemovesOldJournalsOfNoFileFromTheFallbackFolderOnly)
{
    struct Case
    {
        const char* name;
        int days;         // age of the journal
        bool fileGone;    // the file it records was deleted
        bool aside;       // it was set aside before
        bool firstLayout; // rewritten without path (only the fallback folder case)
        bool held;        // a running save holds it
        bool beside;      // it lies beside its file instead of in the fallback folder
        bool removed;
    };
    const Case cases[] = {
        {"old, its file gone", 40, true, false, false, false, false, true},
        {"old, its file there", 40, false, false, false, false, false, false},
        {"recent, its file gone", 29, true, false, false, false, false, false},
        {"old and set aside, its file gone", 40, true, true, false, false, false, true},
        {"old, of the first layout", 40, false, false, true, false, false, true},
        {"old, its file gone, held by a running save", 40, true, false, false, true, false, false},
        {"old beside its gone file", 40, true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = Prepare(kScatteredOverwrites, 1 << 16);
        if (!c.beside) {
            fFault.fullFolder = QFile::encodeName(fDir.Path(QString()));
            while (fFault.fullFolder.endsWith('/'))
                fFault.fullFolder.chop(1);
        }
        KillSaveAt(file, RFileIO::kSaveJournalSealed);
        Close(file);
        fFault.fullFolder.clear();
        const QStringList made = c.beside ? Leftovers() : Strays(fFallback.Path(QString()), {});
        ASSERT_EQ(1, made.size());
        QString journal = (c.beside ? fDir.Path(made.first()) : fFallback.Path(made.first()));
        if (c.aside) {
            const QString aside = journal + QLatin1String(RSaveJournal::kAsideSuffix);
            ASSERT_TRUE(QFile::rename(journal, aside));
            journal = aside;
        }
        if (c.firstLayout)
            ToFirstLayout(journal);
        if (c.fileGone)
            QFile::remove(fPath);
        MakeOld(journal, c.days);
        int holder = -1;
        if (c.held) {
            holder = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(0, ::flock(holder, LOCK_EX | LOCK_NB));
        }
        // Something else of that age in the fallback folder is not ours to remove.
        const QString stranger = fFallback.Path(QStringLiteral("notes.txt"));
        {
            QFile note(stranger);
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        }
        MakeOld(stranger, 400);

        EXPECT_EQ(c.removed ? 1 : 0, RSaveJournal::RemoveStale());
        EXPECT_EQ(!c.removed, QFile::exists(journal));
        EXPECT_TRUE(QFile::exists(stranger));
        if (holder >= 0)
            ::close(holder);
        for (const QString& name : Strays(fFallback.Path(QString()), {}))
            QFile::remove(fFallback.Path(name));
        for (const QString& name : Leftovers({}))
            QFile::remove(fDir.Path(name));
    }
}

// A walk over many files asks once per folder whether Recover could find anything there: every kind of leftover
// makes the folder unclean, a link is named for the walk to check on its own, and the fallback folder is asked apart.
using JournalFolderListing = JournalFixture;

TEST_F(JournalFolderListing, EveryLeftoverMakesTheFolderUnclean)
{
    struct Case
    {
        const char* name;
        std::function<void()> make;
        bool folderClean, fallbackClean;
    } cases[] = {
        {"Nothing", [this] { fDir.Write(QStringLiteral("data.bin"), "x"); }, true, true},
        {"JournalBeside", [this] { HalfSavedFirstVersion(4096, 10, 20, true); }, false, true},
        {"JournalInTheFallback", [this] { HalfSavedFirstVersion(4096, 10, 20, false); }, true, false},
        {"JournalSetAside",
         [this] { fDir.Write(QStringLiteral(".zyqjournal-1-2") + QLatin1String(RSaveJournal::kAsideSuffix), "x"); },
         false, true},
        {"SiblingOfAFullSave", [this] { fDir.Write(QStringLiteral(".data.bin.zyqsave"), "x"); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        std::set<QByteArray> links;
        EXPECT_EQ(c.folderClean, RSaveJournal::FolderIsClean(fDir.Path(QString()), &links));
        EXPECT_EQ(c.fallbackClean, RSaveJournal::FallbackIsClean());
        EXPECT_TRUE(links.empty());
        for (const QString& name : Strays(fFallback.Path(QString()), {}))
            QFile::remove(fFallback.Path(name));
        for (const QString& name : Leftovers({}))
            QFile::remove(fDir.Path(name));
    }
}

TEST_F(JournalFolderListing, LinksAreNamedAndAMissingFolderIsNotClean)
{
    fDir.Write(QStringLiteral("data.bin"), "x");
    ASSERT_EQ(0, ::symlink(QFile::encodeName(fPath).constData(),
                           QFile::encodeName(fDir.Path(QStringLiteral("link.bin"))).constData()));
    std::set<QByteArray> links;
    EXPECT_TRUE(RSaveJournal::FolderIsClean(fDir.Path(QString()), &links));
    EXPECT_EQ(std::set<QByteArray>{QByteArray("link.bin")}, links);
    EXPECT_FALSE(RSaveJournal::FolderIsClean(fDir.Path(QStringLiteral("none")), nullptr));
}

} // namespace
