#include "RUtilText.h"
#include "RecoveryFixture.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using RecoveryManagerTest = RecoveryFixture;

// A recovery file with a header of the given kind and creation time, padded (sparsely) to size bytes.
QString WriteRecoveryFile(const QString& dir, const QString& name, int kind, int64_t created, qint64 size)
{
    QByteArray bytes("%ZRC");
    auto int32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char(uint32_t(v) >> (8 * i)));
    };
    auto int64 = [&](int64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.append(char(uint64_t(v) >> (8 * i)));
    };
    int32(17000);
    int32(int32_t(name.size()));
    for (QChar c : name) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    int64(0);
    int64(0);
    int64(created);
    int64(1);
    bytes.append(char(kind));
    bytes.append("%EOF");
    const QString path = dir + QStringLiteral("%1_%2.recovery").arg(created, 12, 16, QLatin1Char('0')).arg(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.resize(std::max<qint64>(size, bytes.size()));
    return path;
}

TEST_F(RecoveryManagerTest, DefaultsBeforeTheOptions)
{
    RRecoveryManager fresh;
    EXPECT_EQ(10, fresh.GetInterval());
    EXPECT_TRUE(fresh.GetRecoveryDir().isEmpty());
    // Exactly 100 files of exactly 100 MiB in all is not full; one byte or one file more is.
    const QString dir = fDir.Path(QStringLiteral("defaults")) + u'/';
    QDir().mkpath(dir);
    for (int i = 0; i < 100; ++i)
        WriteRecoveryFile(dir, QStringLiteral("f%1").arg(i), 2, 1000 + i, 1024 * 1024);
    fresh.ReadDirectory(dir);
    EXPECT_EQ(100, fresh.GetAutoCount());
    EXPECT_EQ(100 * 1024 * 1024, fresh.GetAutoUsed());
    EXPECT_EQ(0, fresh.IsAutoRecoveryCacheFull());
    EXPECT_EQ(100, fresh.GetNumEntries());
}

// With 101 files of 1 MiB in a 100 MiB cache, only the oldest auto-recovery file goes; kept changes stay.
TEST_F(RecoveryManagerTest, PruningDeletesOnlyTheOldestFileOfTheFullCache)
{
    const QString dir = fDir.Path(QStringLiteral("prune")) + u'/';
    QDir().mkpath(dir);
    QStringList autos;
    for (int i = 0; i < 101; ++i)
        autos << WriteRecoveryFile(dir, QStringLiteral("a%1").arg(i), 2, 5000 - i, 1024 * 1024);
    const QString kept = WriteRecoveryFile(dir, QStringLiteral("k"), 1, 1, 1024 * 1024);
    fManager->SetCacheSize(0x6400000, 0x6400000, 1000, 1000);
    fManager->ReadDirectory(dir);
    EXPECT_FALSE(QFile::exists(autos.last())); // created at 4900, the oldest auto-recovery file
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(QFile::exists(autos[i])) << i;
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(100, fManager->GetAutoCount());
    EXPECT_EQ(1, fManager->GetKeepCount());
    // Sorted oldest first; the pruned entry stays without a file.
    EXPECT_EQ(102, fManager->GetNumEntries());
    for (int i = 1; i < fManager->GetNumEntries(); ++i)
        EXPECT_LE(fManager->GetEntry(i - 1)->fCreateTime, fManager->GetEntry(i)->fCreateTime);
    EXPECT_TRUE(fManager->GetEntry(1)->fRecoveryFilename.isEmpty());
}

TEST_F(RecoveryManagerTest, ReadingTheSameFolderAgainDoesNotRescan)
{
    const QString dir = fManager->GetRecoveryDir();
    ASSERT_TRUE(dir.endsWith(u'/'));
    WriteRecoveryFile(dir, QStringLiteral("late"), 2, 77, 100);
    for (const QString& same : {dir, dir.chopped(1)}) {
        fManager->ReadDirectory(same);
        EXPECT_EQ(0, fManager->GetNumEntries());
    }
    RRecoveryManager other;
    other.ReadDirectory(dir.chopped(1));
    EXPECT_EQ(1, other.GetNumEntries());
    EXPECT_EQ(QStringLiteral("late"), other.GetEntry(0)->fFilename);
}

TEST_F(RecoveryManagerTest, ClosingKeepsAnEntryOnlyWithARecoveryFile)
{
    RFile* written = OpenBytes(QStringLiteral("w.bin"), RandomBytes(100, 1));
    RFile* plain = OpenBytes(QStringLiteral("p.bin"), RandomBytes(100, 2));
    written->ChangeBytes(0, 1, U(QByteArrayLiteral("x")), -1, 1);
    plain->ChangeBytes(0, 1, U(QByteArrayLiteral("x")), -1, 1);
    RRecoveryEntry* withFile = Entry(written);
    Entry(plain);
    ASSERT_EQ(0, fManager->WriteEntry(withFile, RRecoveryManager::kKindAuto));
    const QString name = written->GetFilenameWithUID();
    CloseFile(written);
    CloseFile(plain);
    ASSERT_EQ(1, fManager->GetNumEntries());
    EXPECT_EQ(withFile, fManager->FindEntry(name));
    EXPECT_EQ(nullptr, withFile->fFile);
    EXPECT_TRUE(QFile::exists(withFile->fRecoveryFilename));
}

TEST_F(RecoveryManagerTest, SavingUnderANameWithAStaleEntryDropsIt)
{
    const QString target = fDir.Write(QStringLiteral("target.bin"), RandomBytes(10, 3));
    RFile* old = OpenFile(target);
    old->ChangeBytes(0, 1, U(QByteArrayLiteral("x")), -1, 1);
    RRecoveryEntry* stale = Entry(old);
    ASSERT_EQ(0, fManager->WriteEntry(stale, RRecoveryManager::kKindKept));
    const QString staleFile = stale->fRecoveryFilename;
    CloseFile(old);
    ASSERT_TRUE(QFile::exists(staleFile));

    // Another document saved as target.bin: the main window attaches the entry of the name and removes it.
    RFile* saved = OpenFile(target);
    ASSERT_EQ(stale, fManager->LocateEntry(saved, 0));
    fManager->RemoveRecovery(saved);
    EXPECT_FALSE(QFile::exists(staleFile));
    EXPECT_EQ(0, fManager->GetNumEntries());
    EXPECT_EQ(nullptr, saved->GetRecoveryEntry());
    EXPECT_EQ(0, fManager->GetKeepUsed());
}

// The folder becomes the owner's alone when it is the recovery files' own; one that holds anything else (the
// program's folder the default falls back to, a folder of the user's other things) keeps its mode.
TEST_F(RecoveryManagerTest, FolderIsMadePrivateOnlyWhenItIsTheRecoveryFilesOwn)
{
    struct Case
    {
        const char* name;
        QStringList contents; // "sub/" a folder
        mode_t mode;          // after reading
    };
    const Case cases[] = {
        {"new", {}, 0700},
        {"empty", {QString()}, 0700},
        {"recovery files only", {QStringLiteral("000000000001_a.recovery")}, 0700},
        {"a program beside", {QStringLiteral("000000000001_a.recovery"), QStringLiteral("zyqeditor")}, 0755},
        {"a folder beside", {QStringLiteral("sub/")}, 0755},
        {"a hidden file beside", {QStringLiteral(".keep")}, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = fDir.Path(QStringLiteral("mode-") + QLatin1String(c.name));
        const QByteArray native = QFile::encodeName(dir);
        if (!c.contents.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(dir));
            ASSERT_EQ(0, ::chmod(native.constData(), 0755));
        }
        for (const QString& entry : c.contents) {
            if (entry.endsWith(u'/'))
                ASSERT_TRUE(QDir(dir).mkdir(entry));
            else if (entry.endsWith(QLatin1String(".recovery")))
                WriteRecoveryFile(dir + u'/', entry.mid(13).chopped(9), 2, 1, 100);
            else if (!entry.isEmpty())
                fDir.Write(QStringLiteral("mode-") + QLatin1String(c.name) + u'/' + entry, QByteArrayLiteral("x"));
        }
        RRecoveryManager manager;
        manager.ReadDirectory(dir);
        struct stat st = {};
        ASSERT_EQ(0, ::stat(native.constData(), &st));
        EXPECT_EQ(c.mode, st.st_mode & 0777u);
    }
}

// A folder that cannot be made, and no folder at all (an empty setting, or one whose variables did not resolve):
// writes fail, and nothing is created or changed elsewhere, neither in the current folder nor at the root.
TEST_F(RecoveryManagerTest, UnusableFolderFailsWrites)
{
    const QString blocker = fDir.Write(QStringLiteral("blocker"), QByteArrayLiteral("file"));
    struct Case
    {
        const char* name;
        QString folder;
        QString kept; // what the manager keeps as its folder
    };
    const Case cases[] = {
        {"under a file", blocker + QStringLiteral("/sub"), blocker + QStringLiteral("/sub/")},
        {"none", QString(), QString()},
    };
    const QString current = fDir.Path(QStringLiteral("current"));
    ASSERT_TRUE(QDir().mkpath(current));
    const QString start = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current));
    struct stat root = {};
    ASSERT_EQ(0, ::stat("/", &root));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RRecoveryManager manager;
        manager.ReadDirectory(c.folder);
        struct stat after = {};
        ASSERT_EQ(0, ::stat("/", &after));
        if (after.st_mode != root.st_mode)
            ::chmod("/", root.st_mode & 07777); // a regression must not leave the machine locked
        EXPECT_EQ(root.st_mode, after.st_mode);
        EXPECT_EQ(c.kept, manager.GetRecoveryDir());
        RFile* file = OpenBytes(QStringLiteral("f.bin"), RandomBytes(10, 4));
        file->ChangeBytes(0, 1, U(QByteArrayLiteral("x")), -1, 1);
        auto* entry = static_cast<RRecoveryEntry*>(manager.LocateEntry(file, 1));
        EXPECT_EQ(-99, manager.WriteEntry(entry, RRecoveryManager::kKindAuto));
        EXPECT_EQ(-99, manager.WriteAutoRecoveryFile(file));
        EXPECT_EQ(RRecoveryManager::kStateError, file->GetRecoveryState());
        EXPECT_EQ(QStringLiteral("Auto-Recovery: Error\nCould not create recovery file."),
                  manager.GetStatusBarToolTip(file));
        manager.RemoveRecovery(file);
        CloseFile(file);
    }
    EXPECT_TRUE(QDir(current).isEmpty());
    QDir::setCurrent(start);
}

TEST_F(RecoveryManagerTest, StatusBarToolTip)
{
    RFile* file = OpenBytes(QStringLiteral("t.bin"), RandomBytes(100, 5));
    EXPECT_EQ(QStringLiteral("Auto-Recovery"), fManager->GetStatusBarToolTip(nullptr));
    EXPECT_EQ(QStringLiteral("Auto-Recovery: None Active"), fManager->GetStatusBarToolTip(file));
    file->ChangeBytes(0, 1, U(QByteArrayLiteral("x")), -1, 1);
    file->InsertBytes(0, 3, U(QByteArrayLiteral("abc")), -1, 1);
    RRecoveryEntry* entry = Entry(file);
    struct Case
    {
        int state;
        int error;
        const char* tip;
    };
    const Case cases[] = {
        {1, 0, "Auto-Recovery: Pending"},
        {4, -93, "Auto-Recovery: Error\nNot enough disk space for recovery file."},
        {4, -92, "Auto-Recovery: Error\nChanges too large for auto-recovery cache."},
        {4, -102, "Auto-Recovery: Error\nCould not write recovery file. Drive may be full."},
        {4, -99, "Auto-Recovery: Error\nCould not create recovery file."},
        {4, -1, "Auto-Recovery: Error"},
        {0, 0, "Auto-Recovery: "},
    };
    for (const Case& c : cases) {
        entry->fState = uint8_t(c.state);
        entry->fError = int8_t(c.error);
        EXPECT_EQ(QString::fromUtf8(c.tip), fManager->GetStatusBarToolTip(file));
    }
    ASSERT_EQ(0, fManager->WriteEntry(entry, RRecoveryManager::kKindAuto));
    entry->fState = 2;
    EXPECT_EQ(QStringLiteral("Auto-Recovery: Available\n2 Editing Operations\nFile Size: %1")
                  .arg(R_GetFileSizeShortStr(entry->fRecoverySize)),
              fManager->GetStatusBarToolTip(file));
}

} // namespace
