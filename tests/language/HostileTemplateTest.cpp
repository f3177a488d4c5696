#include "BuiltinTestSupport.h"
#include "RFile.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

// A downloaded template runs on the user's file: it cannot change files, folders, permission bits or the
// environment without the checks that guard every other write, and whatever it tries leaves the file on disk and
// its mode as they were.

namespace {

int ModeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

struct HostileCase
{
    const char* what;
    std::string source; // DIR stands for the test folder
    std::string message;
    int permissions = 0; // the run's starting permission word; 0x20: writes to other files refused
};

class HostileTemplate : public BuiltinFixture
{
protected:
    std::string InDir(std::string source) const
    {
        const std::string path = dir.Path(QString()).toStdString();
        for (size_t at = source.find("DIR"); at != std::string::npos; at = source.find("DIR", at + path.size()))
            source.replace(at, 3, path);
        return source;
    }

    TestDir dir;
};

TEST_F(HostileTemplate, FileSystemChangesNeedAScriptOrPermission)
{
    const QByteArray bytes("\x7f"
                           "ELF and more bytes");
    driver.SetData(bytes);
    const QString target = driver.OpenDocument()->GetFile()->GetName();
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString victim = dir.Write(QStringLiteral("victim.txt"), "keep");

    const HostileCase cases[] = {
        {"permission bits of the target", "SetFileAttributesUnix(0x3330);",
         "Function 'SetFileAttributesUnix' can only be executed in a script."},
        {"permission bits, even to take them away", "SetFileAttributesUnix(0);",
         "Function 'SetFileAttributesUnix' can only be executed in a script."},
        {"deleting a file", "DeleteFile(\"DIR/victim.txt\");",
         "Function 'DeleteFile' can only be executed in a script."},
        {"renaming a file", "RenameFile(\"DIR/victim.txt\", \"DIR/moved.txt\");",
         "Function 'RenameFile' can only be executed in a script."},
        {"running a program", "Exec(\"/bin/sh\", \"-c \\\"touch DIR/ran\\\"\", 1);",
         "Function 'Exec' can only be executed in a script."},
        {"making a folder without permission", "MakeDir(\"DIR/made\");",
         "Function 'MakeDir' does not have permission to write to files in this template.", 0x20},
        {"setting the environment without permission", "SetEnv(\"ZYQ_HOSTILE_TEST\", \"x\");",
         "Function 'SetEnv' does not have permission to write to files in this template.", 0x20},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateRunOptions options;
        options.permissions = c.permissions;
        const TemplateRun run = Run(InDir("uchar first; " + c.source), 0, options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        ExpectError(run, c.message);
        EXPECT_EQ(ModeOf(target), 0640);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_FALSE(QFileInfo::exists(dir.Path(QStringLiteral("moved.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.Path(QStringLiteral("ran"))));
    EXPECT_FALSE(QFileInfo::exists(dir.Path(QStringLiteral("made"))));
    EXPECT_TRUE(qgetenv("ZYQ_HOSTILE_TEST").isEmpty());
}

TEST_F(HostileTemplate, AScriptStillSetsPermissionBits)
{
    driver.SetData(QByteArray("abc"));
    const QString target = driver.OpenDocument()->GetFile()->GetName();
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const TemplateRun run = Run("return SetFileAttributesUnix(0x1130);", 1);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "1");
    EXPECT_EQ(ModeOf(target), 0644);
}

} // namespace
