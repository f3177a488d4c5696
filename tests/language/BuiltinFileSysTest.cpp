#include "BuiltinTestSupport.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RStandardPaths.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>

// Paths, files, folders, the environment, permission bits of the target file and the program's own working
// directory.

namespace {

class BuiltinFileSys : public BuiltinFixture
{
protected:
    void SetUp() override { savedWorkingDirectory = RStandardPaths::GetCurrentDir(true); }
    void TearDown() override { RStandardPaths::SetCurrentDir(savedWorkingDirectory); }

    // The source with every "DIR" replaced by the test folder.
    std::string InDir(std::string source) const
    {
        const std::string path = dir.Path(QString()).toStdString();
        for (size_t at = source.find("DIR"); at != std::string::npos; at = source.find("DIR", at + path.size()))
            source.replace(at, 3, path);
        return source;
    }

    TestDir dir;
    QString savedWorkingDirectory;
};

TEST_F(BuiltinFileSys, FileNames)
{
    const BuiltinCase cases[] = {
        {"base without extension", "return FileNameGetBase(\"/a/b.txt\", 0);", "b"},
        {"base", "return FileNameGetBase(\"/a/b.txt\");", "b.txt"},
        {"no extension after the last slash", "return FileNameGetExtension(\"/a.d/b\");", ""},
        {"extension", "return FileNameGetExtension(\"/a/b.tar.gz\");", ".gz"},
        {"path with slash", "return FileNameGetPath(\"/a/b/c.txt\");", "/a/b/"},
        {"path without slash", "return FileNameGetPath(\"/a/b/c.txt\", 0);", "/a/b"},
        {"path of a bare name", "return FileNameGetPath(\"c.txt\");", ""},
        {"set extension", "return FileNameSetExtension(\"a.txt\", \"bin\");", "a.bin"},
        {"remove extension", "return FileNameSetExtension(\"a.txt\", \"\");", "a"},
        {"wide base", "return FileNameGetBaseW(L\"/a/b.txt\", 0);", "b"},
        {"wide extension", "return FileNameGetExtensionW(L\"/a.d/b\");", ""},
        {"wide path", "return FileNameGetPathW(L\"/a/b/c.txt\", 0);", "/a/b"},
        {"wide set extension", "return FileNameSetExtensionW(L\"a.txt\", L\".bin\");", "a.bin"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinFileSys, WorkingDirectoryIsTheProgramsOwn)
{
    const QString processDir = QDir::currentPath();
    const BuiltinCase cases[] = {
        {"missing folder", InDir("return SetWorkingDirectory(\"DIR/missing\");"), "-1"},
        {"ends in a slash", "local string d = GetWorkingDirectory(); return d[Strlen(d) - 1] == '/';", "1"},
        {"set and read back",
         InDir("local int r = SetWorkingDirectory(\"DIR\"); return Str(\"%d %s\", r, "
               "GetWorkingDirectory());"),
         InDir("0 DIR/")},
        {"wide", InDir("SetWorkingDirectoryW(L\"DIR\"); return GetWorkingDirectoryW();"), InDir("DIR/")},
        {"a missing folder leaves it",
         InDir("SetWorkingDirectory(\"DIR\"); SetWorkingDirectory(\"DIR/missing\"); "
               "return GetWorkingDirectory();"),
         InDir("DIR/")},
    };
    ExpectCases(cases);
    EXPECT_EQ(QDir::currentPath(), processDir);
}

TEST_F(BuiltinFileSys, FilesAndFolders)
{
    dir.Write(QStringLiteral("a.txt"), "abc");
    const BuiltinCase cases[] = {
        {"file exists", InDir("return FileExists(\"DIR/a.txt\") * 10 + FileExists(\"DIR/none\");"), "10"},
        {"directory exists", InDir("return DirectoryExists(\"DIR\") * 10 + DirectoryExists(\"DIR/a.txt\");"), "10"},
        {"MakeDir makes every level",
         InDir("local int r = MakeDir(\"DIR/x/y\"); return r * 10 + "
               "DirectoryExists(\"DIR/x/y\");"),
         "11"},
        {"MakeDir that fails says so", InDir("return MakeDir(\"DIR/a.txt/sub\");"), "0"},
        {"RenameFile",
         InDir("local int r = RenameFile(\"DIR/a.txt\", \"DIR/b.txt\"); return r * 10 + "
               "FileExists(\"DIR/b.txt\");"),
         "1"},
        {"RenameFile of a missing file", InDir("return RenameFile(\"DIR/none\", \"DIR/c.txt\");"), "-1"},
        {"DeleteFile", InDir("local int r = DeleteFile(\"DIR/b.txt\"); return r * 10 + FileExists(\"DIR/b.txt\");"),
         "0"},
        {"DeleteFile of a missing file", InDir("return DeleteFile(\"DIR/b.txt\");"), "-1"},
        {"temporary folder", "local string d = GetTempDirectory(); return d[Strlen(d) - 1] == '/';", "1"},
        {"temporary name",
         "local string d = GetTempDirectory(); local string f = GetTempFileName(); "
         "return Str(\"%d %d %s\", Strstr(f, d), FileExists(f), FileNameGetExtension(f));",
         "0 0 .tmp"},
        {"temporary name prefix", "return Strstr(FileNameGetBase(GetTempFileName()), \"zyq\");", "0"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinFileSys, Environment)
{
    const BuiltinCase cases[] = {
        {"set and get",
         "local int r = SetEnv(\"ZYQ_BUILTIN_TEST\", \"v1\"); return Str(\"%d %s\", r, "
         "GetEnv(\"ZYQ_BUILTIN_TEST\"));",
         "0 v1"},
        {"an empty name", "return SetEnv(\"\", \"x\");", "-1"},
        {"unset", "return GetEnv(\"ZYQ_BUILTIN_TEST_NEVER_SET\");", ""},
    };
    ExpectCases(cases);
    qunsetenv("ZYQ_BUILTIN_TEST");
}

TEST_F(BuiltinFileSys, TemplatesNeedPermissionToChangeThings)
{
    TemplateRunOptions options;
    options.isScript = 0;
    ExpectCase({"DeleteFile is for scripts", InDir("DeleteFile(\"DIR/a.txt\");"),
                "Function 'DeleteFile' can only be executed in a script.", true},
               0);
    dir.Write(QStringLiteral("a.txt"), "abc");
    ExpectCase({"FileExists works anywhere", InDir("return FileExists(\"DIR/a.txt\");"), "1"}, 0);
    options.permissions = 0x20;
    ExpectCase({"MakeDir refused", InDir("MakeDir(\"DIR/t\");"),
                "Function 'MakeDir' does not have permission to write to files in this template.", true},
               0, options);
    ExpectCase({"SetEnv refused", "SetEnv(\"ZYQ_BUILTIN_TEST\", \"x\");",
                "Function 'SetEnv' does not have permission to write to files in this template.", true},
               0, options);
    EXPECT_FALSE(QFileInfo::exists(dir.Path(QStringLiteral("t"))));
    options.permissions = 0x10;
    ExpectCase({"MakeDir allowed", InDir("return MakeDir(\"DIR/t\");"), "1"}, 0, options);
}

TEST_F(BuiltinFileSys, PermissionBitsOfTheTarget)
{
    const TemplateRun run = Run("local int set = SetFileAttributesUnix(0x1130); return Str(\"%d %x %d %d\", set, "
                                "GetFileAttributesUnix(), GetFileAttributesWin(), SetFileAttributesWin(1));");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "1 1130 -1 0");
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(driver.Document()->GetFile()->GetName()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    ASSERT_EQ(Run("SetFileAttributesUnix(0x70); return GetFileAttributesUnix();").startResult, 0);
    EXPECT_EQ(ResultText(), "112");

    // A file whose bits were set outside the program, made the target by selecting it.
    const QString path = dir.Write(QStringLiteral("bits.bin"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    ASSERT_EQ(file->Open(path, 0), 0);
    FakeDocument document(file.get(), path);
    TemplateRunOptions options;
    options.otherDocuments = {&document};
    ASSERT_EQ(Run("FileSelect(1); return GetFileAttributesUnix();", 1, options).startResult, 0);
    EXPECT_EQ(ResultText(), std::to_string(0x1130));
}

} // namespace
