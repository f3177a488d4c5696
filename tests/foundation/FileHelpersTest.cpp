#include "RUtilFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>

namespace {

mode_t ModeOf(const QString& name)
{
    struct stat st;
    return ::stat(name.toUtf8().constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

QSet<QString> Entries(const TestDir& dir)
{
    const QStringList names =
        QDir(dir.Path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

QSet<QString> Set(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromUtf8(name));
    return set;
}

struct FileCase
{
    const char* name;
    void (*run)(const TestDir& dir);
};

const FileCase kFileCases[] = {
    {"FOpenWaitNeedsAtLeastOneTry",
     [](const TestDir& dir) {
         const QString file = dir.Write("f", "x");
         EXPECT_EQ(R_FOpen_Wait(file, "rb", 0), nullptr);
         EXPECT_EQ(R_FOpen_Wait(file, "rb", -5), nullptr);
         EXPECT_EQ(R_FOpen_Wait(dir.Path("missing"), "rb", 3), nullptr);
         FILE* f = R_FOpen_Wait(file, "rb", 1);
         ASSERT_NE(f, nullptr);
         std::fclose(f);
     }},
    {"FOpenTakesUtf8NamesAndExclusiveCreation",
     [](const TestDir& dir) {
         const QString name = dir.Path(QString::fromUtf8("d\xC3\xA4t\xC3\xA9i.bin"));
         FILE* f = R_FOpen(name, "wbx");
         ASSERT_NE(f, nullptr);
         std::fclose(f);
         EXPECT_TRUE(QFile::exists(name));
         EXPECT_EQ(R_FOpen(name, "wbx"), nullptr);
     }},
    {"CopyKeepsAnExistingTargetWhenAsked",
     [](const TestDir& dir) {
         const QString source = dir.Write("s", "new");
         const QString target = dir.Write("t", "old");
         EXPECT_FALSE(R_CopyFile(source, target, 1));
         EXPECT_EQ(ReadAll(target), "old");
         EXPECT_TRUE(R_CopyFile(source, dir.Path("u"), 1));
         EXPECT_EQ(ReadAll(dir.Path("u")), "new");
     }},
    {"CopyReplacesTheTargetWithoutLeftovers",
     [](const TestDir& dir) {
         const QString source = dir.Write("s", QByteArray(300 * 1024, 'n') + "end");
         ::chmod(source.toUtf8().constData(), 0750);
         const QString target = dir.Write("t", "old");
         EXPECT_TRUE(R_CopyFile(source, target, 0));
         EXPECT_EQ(ReadAll(target), ReadAll(source));
         EXPECT_EQ(ModeOf(target), mode_t(0750));
         EXPECT_EQ(Entries(dir), Set({"s", "t"}));
     }},
    {"CopyOfAMissingSourceLeavesTheTarget",
     [](const TestDir& dir) {
         const QString target = dir.Write("t", "old");
         EXPECT_FALSE(R_CopyFile(dir.Path("missing"), target, 0));
         EXPECT_EQ(ReadAll(target), "old");
         EXPECT_EQ(Entries(dir), Set({"t"}));
     }},
    {"CopyOntoItselfIsRefusedAndKeepsTheFile",
     [](const TestDir& dir) {
         const QString file = dir.Write("f", "data");
         EXPECT_FALSE(R_CopyFile(file, file, 0));
         EXPECT_FALSE(R_CopyFile(file, dir.Path("./f"), 0));
         ASSERT_EQ(::link(file.toUtf8().constData(), dir.Path("hard").toUtf8().constData()), 0);
         EXPECT_FALSE(R_CopyFile(file, dir.Path("hard"), 0));
         EXPECT_EQ(ReadAll(file), "data");
     }},
    {"CopyOfAFolderFails",
     [](const TestDir& dir) {
         ASSERT_TRUE(QDir().mkdir(dir.Path("sub")));
         EXPECT_FALSE(R_CopyFile(dir.Path("sub"), dir.Path("t"), 0));
         EXPECT_EQ(Entries(dir), Set({"sub"}));
     }},
    {"RenameWaitWithReplace",
     [](const TestDir& dir) {
         const QString from = dir.Write("a", "new");
         const QString to = dir.Write("b", "old");
         EXPECT_TRUE(R_RenameFile_Wait(from, to, 1, 3));
         EXPECT_EQ(ReadAll(to), "new");
         EXPECT_EQ(Entries(dir), Set({"b"}));
     }},
    {"RenameWaitWithReplaceAndNoSourceKeepsTheTarget",
     [](const TestDir& dir) {
         const QString to = dir.Write("b", "old");
         EXPECT_FALSE(R_RenameFile_Wait(dir.Path("missing"), to, 1, 3));
         EXPECT_EQ(ReadAll(to), "old");
     }},
    {"RenameWaitWithoutReplace",
     [](const TestDir& dir) {
         const QString from = dir.Write("a", "new");
         const QString to = dir.Write("b", "old");
         EXPECT_FALSE(R_RenameFile_Wait(from, to, 0, 3));
         EXPECT_EQ(ReadAll(from), "new");
         EXPECT_EQ(ReadAll(to), "old");
         EXPECT_FALSE(R_RenameFile(from, to));
         EXPECT_TRUE(R_RenameFile_Wait(from, dir.Path("c"), 0, 3));
         EXPECT_EQ(Entries(dir), Set({"b", "c"}));
         EXPECT_FALSE(R_RenameFile_Wait(dir.Path("c"), dir.Path("d"), 1, 0));
         EXPECT_TRUE(R_RenameFile(dir.Path("c"), dir.Path("d")));
         EXPECT_EQ(ReadAll(dir.Path("d")), "new");
     }},
    {"DeleteOfAMissingFileIsFalse",
     [](const TestDir& dir) {
         EXPECT_FALSE(R_DeleteFile(dir.Path("missing")));
         EXPECT_FALSE(R_DeleteFile_Wait(dir.Path("missing"), 3));
         const QString file = dir.Write("f", "x");
         EXPECT_FALSE(R_DeleteFile_Wait(file, 0));
         EXPECT_TRUE(QFile::exists(file));
         EXPECT_TRUE(R_DeleteFile(file));
         EXPECT_FALSE(QFile::exists(file));
     }},
    {"MakeDir",
     [](const TestDir& dir) {
         EXPECT_TRUE(R_MakeDir(dir.Path(QString())));
         EXPECT_TRUE(R_MakeDir(dir.Path("a/b/c")));
         EXPECT_TRUE(QFileInfo(dir.Path("a/b/c")).isDir());
         const QString file = dir.Write("f", "x");
         EXPECT_FALSE(R_MakeDir(file + "/sub"));
         EXPECT_FALSE(R_MakeDir(file));
         EXPECT_TRUE(R_ForceDirectories(dir.Path("x/y/z/")));
         EXPECT_TRUE(QFileInfo(dir.Path("x/y/z")).isDir());
         EXPECT_FALSE(R_ForceDirectories(file + "/sub/deeper"));
     }},
    {"PermissionsMapBothWays",
     [](const TestDir& dir) {
         const QString file = dir.Write("f", "x");
         ASSERT_EQ(::chmod(file.toUtf8().constData(), 0754), 0);
         EXPECT_EQ(R_GetFileAttributesUnix(file), 0x1570);
         ASSERT_EQ(::chmod(file.toUtf8().constData(), 04700), 0);
         EXPECT_TRUE(R_SetFileAttributesUnix(file, 0x1570));
         EXPECT_EQ(ModeOf(file), mode_t(04754));
         EXPECT_TRUE(R_SetFileAttributesUnix(file, 0x4201));
         EXPECT_EQ(ModeOf(file), mode_t(04021));
         EXPECT_EQ(R_GetFileAttributesUnix(dir.Path("missing")), -1);
         EXPECT_FALSE(R_SetFileAttributesUnix(dir.Path("missing"), 0x10));
         EXPECT_EQ(R_GetFileAttributesWin(file), -1);
         EXPECT_EQ(R_SetFileAttributesWin(file, 1), 0);
         EXPECT_EQ(ModeOf(file), mode_t(04021));
     }},
    {"DiskFree",
     [](const TestDir& dir) {
         EXPECT_EQ(R_DiskFree(dir.Path("no/such/file/system")), ~Ruint64(0));
         const Ruint64 free = R_DiskFree(dir.Path(QString()));
         EXPECT_NE(free, ~Ruint64(0));
         struct statvfs vfs;
         ASSERT_EQ(::statvfs(dir.Path(QString()).toUtf8().constData(), &vfs), 0);
         // Blocks kept for the superuser are not free for the user.
         EXPECT_LE(free, Ruint64(vfs.f_bfree) * vfs.f_frsize);
     }},
    {"FileContainsLineMatchesStoredLines",
     [](const TestDir& dir) {
         const QString file = dir.Write("f", "first\nsecond\nlast");
         EXPECT_TRUE(R_FileContainsLine(file, "first\n"));
         EXPECT_TRUE(R_FileContainsLine(file, "second\n"));
         EXPECT_FALSE(R_FileContainsLine(file, "second"));
         EXPECT_FALSE(R_FileContainsLine(file, "last\n")); // the stored line has no line feed
         EXPECT_TRUE(R_FileContainsLine(file, "last"));
         EXPECT_FALSE(R_FileContainsLine(file, "fir"));
         EXPECT_FALSE(R_FileContainsLine(dir.Path("missing"), "first\n"));
         const QString withZero = dir.Write("z", QByteArray("a\0b\n", 4));
         EXPECT_FALSE(R_FileContainsLine(withZero, "a"));
     }},
    {"FileAppendText",
     [](const TestDir& dir) {
         const QString file = dir.Path("f");
         EXPECT_EQ(R_FileAppendText(file, "one\n"), 0);
         EXPECT_EQ(R_FileAppendText(file, nullptr), 0);
         EXPECT_EQ(R_FileAppendText(file, "two\n"), 0);
         EXPECT_EQ(ReadAll(file), "one\ntwo\n");
         EXPECT_EQ(R_FileAppendText(dir.Path("no/such/f"), "x"), -1);
         // Opens fine; the write fails only as the buffer goes out on closing.
         EXPECT_EQ(R_FileAppendText(QStringLiteral("/dev/full"), "x"), -1);
     }},
    {"FileExistsAndSizeNeverBlock",
     [](const TestDir& dir) {
         const QString fifo = dir.Path("fifo");
         ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
         EXPECT_TRUE(R_FileExists(fifo));
         EXPECT_EQ(R_GetFileSize(fifo), -1);
         EXPECT_FALSE(R_CompareFiles(fifo, dir.Write("f", "x")));
         EXPECT_TRUE(R_FileExists(dir.Path(QString())));
         EXPECT_EQ(R_GetFileSize(dir.Path(QString())), -1);
         EXPECT_FALSE(R_FileExists(dir.Path("missing")));
         EXPECT_EQ(R_GetFileSize(dir.Path("missing")), -1);
         EXPECT_EQ(R_GetFileSize(dir.Write("five", "12345")), 5);
         EXPECT_EQ(R_GetFileSize(dir.Write("empty", "")), 0);
     }},
    {"CompareFiles",
     [](const TestDir& dir) {
         // Longer than one read chunk, so that the difference lies in a later one.
         QByteArray bytes(600 * 1024, 'a');
         const QString a = dir.Write("a", bytes);
         const QString same = dir.Write("same", bytes);
         bytes[bytes.size() - 1] = 'b';
         const QString lastDiffers = dir.Write("last", bytes);
         const QString prefix = dir.Write("prefix", bytes.left(bytes.size() - 1));
         EXPECT_TRUE(R_CompareFiles(a, same));
         EXPECT_TRUE(R_CompareFiles(a, a));
         EXPECT_FALSE(R_CompareFiles(a, lastDiffers));
         EXPECT_FALSE(R_CompareFiles(a, prefix));
         EXPECT_FALSE(R_CompareFiles(prefix, a));
         EXPECT_FALSE(R_CompareFiles(a, dir.Path("missing")));
         EXPECT_FALSE(R_CompareFiles(dir.Path("missing"), dir.Path("missing")));
         EXPECT_TRUE(R_CompareFiles(dir.Write("e1", ""), dir.Write("e2", "")));
     }},
    {"ModifiedTimeAndSymbolicLinks",
     [](const TestDir& dir) {
         const QString file = dir.Write("f", "x");
         const struct utimbuf times = {1000000000, 1234567890};
         ASSERT_EQ(::utime(file.toUtf8().constData(), &times), 0);
         EXPECT_EQ(R_GetFileModifiedTime(file), 1234567890);
         EXPECT_EQ(R_GetFileModifiedTime(dir.Path("missing")), 0);

         ASSERT_TRUE(QDir().mkdir(dir.Path("sub")));
         ASSERT_EQ(::symlink(dir.Path("sub").toUtf8().constData(), dir.Path("link").toUtf8().constData()), 0);
         EXPECT_TRUE(R_IsSymbolicLink(dir.Path("link")));
         EXPECT_TRUE(R_IsSymbolicLink(dir.Path("link//")));
         EXPECT_FALSE(R_IsSymbolicLink(dir.Path("sub/")));
         EXPECT_FALSE(R_IsSymbolicLink(file));
         EXPECT_FALSE(R_IsSymbolicLink(dir.Path("missing")));
     }},
    {"ExtendedFileExistsAsksTheRegisteredHook",
     [](const TestDir& dir) {
         const QString drive = QStringLiteral("Drive sda1:");
         EXPECT_FALSE(R_ExtendedFileExists(drive)); // no engine registered: every name is a disk file
         EXPECT_TRUE(R_ExtendedFileExists(dir.Write("f", "x")));
         R_SetFileSourceHook([](const QString& name) { return name.startsWith(QStringLiteral("Drive ")) ? 1 : 0; });
         EXPECT_TRUE(R_ExtendedFileExists(drive));
         EXPECT_FALSE(R_ExtendedFileExists(dir.Path("missing")));
         R_SetFileSourceHook(nullptr);
         EXPECT_FALSE(R_ExtendedFileExists(drive));
     }},
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileHelpers : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(FileHelpers, InTemporaryFolder)
{
    TestDir dir;
    GetParam().run(dir);
}

INSTANTIATE_TEST_SUITE_P(, FileHelpers, ::testing::ValuesIn(kFileCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

} // namespace
