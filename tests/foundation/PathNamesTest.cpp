#include "RStandardPaths.h"
#include "RUtilPath.h"

#include <gtest/gtest.h>

namespace {

// Every helper that maps one text to another, as one table.
struct TextCase
{
    const char* what;
    QString (*apply)(const QString&);
    const char* input;
    const char* expected;
};

QString EnsureSlashOn(const QString& path)
{
    QString result = path;
    R_EnsureSlash(result, true);
    return result;
}

QString EnsureSlashOff(const QString& path)
{
    QString result = path;
    R_EnsureSlash(result, false);
    return result;
}

QString BaseName(const QString& path)
{
    return R_GetBaseName(path, 0);
}

QString DriveName(const QString& path)
{
    return R_GetBaseName(path, 1);
}

QString PathWithSlash(const QString& path)
{
    return R_GetPathName(path, true);
}

QString PathWithoutSlash(const QString& path)
{
    return R_GetPathName(path, false);
}

QString ToForward(const QString& path)
{
    return R_ConvertSlashes(path, true);
}

QString Unconverted(const QString& path)
{
    return R_ConvertSlashes(path, false);
}

const TextCase kTextCases[] = {
    {"EnsureSlash on", EnsureSlashOn, "/a", "/a/"},
    {"EnsureSlash on", EnsureSlashOn, "/a/", "/a/"},
    {"EnsureSlash on", EnsureSlashOn, "", ""},
    {"EnsureSlash off", EnsureSlashOff, "/a///", "/a"},
    {"EnsureSlash off", EnsureSlashOff, "/", ""},
    {"EnsureSlash off", EnsureSlashOff, "", ""},
    {"BaseName", BaseName, "/x/y.txt", "y.txt"},
    {"BaseName", BaseName, "y.txt", "y.txt"},
    {"BaseName", BaseName, "/x/", ""},
    {"BaseName drive", DriveName, "C: (System)", "C:"},
    {"BaseName drive", DriveName, "/dev/sda (Disk)", "/dev/sda (Disk)"}, // no colon: not a drive name
    {"BaseName drive", DriveName, "/x/y.txt", "/x/y.txt"},
    {"BaseNameNoExt", R_GetBaseNameNoExt, "/x/archive.tar.gz", "archive.tar"},
    {"BaseNameNoExt", R_GetBaseNameNoExt, "/x/.profile", ""},
    {"BaseNameNoExt", R_GetBaseNameNoExt, "/x/README", "README"},
    {"BaseNameNoExt", R_GetBaseNameNoExt, "/x.d/y", "y"},
    {"PathName with slash", PathWithSlash, "/x/y.txt", "/x/"},
    {"PathName with slash", PathWithSlash, "y.txt", ""},
    {"PathName with slash", PathWithSlash, "/y.txt", "/"},
    {"PathName without slash", PathWithoutSlash, "/x/y.txt", "/x"},
    {"PathName without slash", PathWithoutSlash, "y.txt", ""},
    {"PathName without slash", PathWithoutSlash, "/y.txt", ""},
    {"PathName without slash", PathWithoutSlash, "/x//y.txt", "/x"},
    {"FileNameNoExt", R_GetFileNameNoExt, "/x.d/y", "/x.d/y"},
    {"FileNameNoExt", R_GetFileNameNoExt, "/x/y.tar.gz", "/x/y.tar"},
    {"Extension", R_GetExtension, "/x/y.txt", ".txt"},
    {"Extension", R_GetExtension, "/x.d/y", ""},
    {"Extension", R_GetExtension, "/x/.profile", ".profile"},
    {"Extension", R_GetExtension, "/x/y.", "."},
    {"ConvertSlashes on", ToForward, "a\\b/c", "a/b/c"},
    {"ConvertSlashes off", Unconverted, "a\\b/c", "a\\b/c"},
    {"CleanPath", R_CleanPath, "/a/b/../c", "/a/c"},
    {"CleanPath", R_CleanPath, "/a/./b", "/a/./b"},
    {"CleanPath", R_CleanPath, "/a//b/../c/", "/a/c"},
    {"ConvertAmpersands", R_ConvertAmpersands, "A&B", "A&&B"},
    {"ConvertAmpersands", R_ConvertAmpersands, "&&", "&&&&"},
    {"RemoveAmpersand", R_RemoveAmpersand, "&File && Edit", "File  Edit"},
};

} // namespace

TEST(PathNames, TextHelpersFollowTheTable)
{
    for (const TextCase& c : kTextCases) {
        EXPECT_EQ(c.apply(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.what << " of \"" << c.input << "\"";
    }
}

TEST(PathNames, LastSlashAndDotPositions)
{
    EXPECT_EQ(R_FindLastSlash(QStringLiteral("/a/b.c")), 2);
    EXPECT_EQ(R_FindLastSlash(QStringLiteral("b.c")), -1);
    EXPECT_EQ(R_FindLastSlashOrDot(QStringLiteral("/a/b.c")), 4);
    EXPECT_EQ(R_FindLastSlashOrDot(QStringLiteral("/a.b/c")), 4);
    EXPECT_EQ(R_FindLastSlashOrDot(QStringLiteral("abc")), -1);
}

TEST(PathNames, SetExtensionReplacesOrRemovesTheLastExtension)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"a.txt", "bin", "a.bin"},       {"a.txt", ".bin", "a.bin"}, {"a.txt", "", "a"},
        {"/x.d/y", "bin", "/x.d/y.bin"}, {"a.tar.gz", "", "a.tar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R_SetExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.expected))
            << c.path << " with " << c.extension;
    }
}

class PathNamesExpand : public ::testing::Test
{
protected:
    void SetUp() override { RStandardPaths::SetCurrentDir(QStringLiteral("/home/u/")); }
    void TearDown() override { RStandardPaths::SetCurrentDir(QString()); }
};

TEST_F(PathNamesExpand, RelativeNamesResolveAgainstTheCurrentFolder)
{
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"f.bin", "/home/u/f.bin"},
        {"sub/f.bin", "/home/u/sub/f.bin"},
        {"./f.bin", "/home/u/f.bin"},
        {"../f.bin", "/home/f.bin"},
        {"../../x/f.bin", "/x/f.bin"},
        {".././f.bin", "/home/f.bin"},
        {"/abs/f.bin", "/abs/f.bin"},
        {"\\\\server/share/f.bin", "\\\\server/share/f.bin"},
        // A hidden folder is a name, not a "." segment.
        {".config/f.bin", "/home/u/.config/f.bin"},
        {"../.config/f.bin", "/home/.config/f.bin"},
        // Climbing above the root stays at the root instead of turning the result relative.
        {"../../../../f.bin", "/f.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R_ExpandFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST_F(PathNamesExpand, CurrentFolderWithoutTrailingSlashStillJoinsWithOne)
{
    RStandardPaths::SetCurrentDir(QStringLiteral("/home/u"));
    EXPECT_EQ(R_ExpandFileName(QStringLiteral("f.bin")), QStringLiteral("/home/u/f.bin"));
    EXPECT_EQ(R_ExpandFileName(QStringLiteral("../f.bin")), QStringLiteral("/home/f.bin"));
}
