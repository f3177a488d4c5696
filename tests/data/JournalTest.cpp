#include "SaveFixture.h"

#include <QFileInfo>
#include <cstring>
#include <sys/stat.h>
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
               QString::number(Ruint64(info.st_dev), 16) + QLatin1Char('-') +
               QString::number(Ruint64(info.st_ino), 16);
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
    QString HalfSavedFirstVersion(Rint64 size, Rint64 at, Rint64 count, bool beside)
    {
        fOriginal = RandomBytes(size, 17);
        fDir.Write(QStringLiteral("data.bin"), fOriginal);
        const struct stat info = StatOf(fPath);
        QByteArray half = fOriginal;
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

TEST_F(JournalIdentity, JournalsOfTheFirstVersionNeedTheirFolderSizeAndTime)
{
    struct Case
    {
        const char* name;
        bool beside;
        bool fileNewer;    // the file changed after the journal was written
        Rint64 otherSize;  // the file now has this size (0: as the save left it)
        bool applied;
    };
    const Case cases[] = {
        {"beside the file, older than it", true, false, 0, true},
        {"the file changed after it", true, true, 0, false},
        {"in the fallback folder, where no path ties it to the file", false, false, 0, false},
        {"the file's size outside the save's", true, false, 1000, false},
    };
    constexpr Rint64 kSize = 1 << 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString journal = HalfSavedFirstVersion(kSize, 5000, 3000, c.beside);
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
        {"seal torn at 0 bytes", 0, -1, -1, true},
        {"seal torn at 32 bytes", 32, -1, -1, false},
        {"seal torn at 63 bytes", 63, -1, -1, false},
        {"journal cut inside its header", -1, 32, -1, false},
        {"checksum byte flipped", -1, -1, 56, false},
        {"state flipped", -1, -1, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = Prepare(kInsertAtStart, 1 << 20);
        const QString journal = BesideName(fPath, StatOf(fPath));
        // Sealed and synced; nothing of the file is overwritten yet.
        KillSaveAt(file, RFileIO::kSaveJournalSealed);
        Close(file);
        ASSERT_TRUE(ReadAll(fPath) == fOriginal);
        QFile damaged(journal);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        QByteArray header = damaged.read(RSaveJournal::kHeaderSize);
        if (c.keep >= 0)
            header.replace(c.keep, RSaveJournal::kHeaderSize - c.keep, QByteArray(RSaveJournal::kHeaderSize - c.keep, 0));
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

} // namespace
