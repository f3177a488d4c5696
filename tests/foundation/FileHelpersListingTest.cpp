#include "RList.h"
#include "RUtilFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QSet<QString> ToSet(const QStringList& names)
{
    return QSet<QString>(names.begin(), names.end());
}

QSet<QString> Set(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromUtf8(name));
    return set;
}

QStringList EntriesOf(const TestDir& dir)
{
    return QDir(dir.Path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(FileHelpersListing, ScanDirectoryListsMatchingFilesThenEveryFolder)
{
    TestDir dir;
    for (const char* name : {"a.bin", "B.BIN", "c.txt", "bin", ".hidden.bin"})
        dir.Write(name, "x");
    for (const char* name : {"sub", "x.bin", "other"})
        ASSERT_TRUE(QDir().mkdir(dir.Path(name)));

    RList types;
    types.Add(reinterpret_cast<void*>(std::intptr_t(7)));
    int count = -1;
    const QStringList names = R_ScanDirectory(dir.Path("*.bin"), 1, 0, &types, nullptr, &count);
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(ToSet(names.mid(0, 2)), Set({"a.bin", "B.BIN"}));
    EXPECT_EQ(ToSet(names.mid(2)), Set({"sub", "x.bin", "other"}));
    ASSERT_EQ(types.GetCount(), 5);
    for (int i = 0; i < types.GetCount(); ++i)
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(types.Get(i)), i < 2 ? 0 : 1) << i;
    EXPECT_EQ(count, 0);

    const QStringList filesOnly = R_ScanDirectory(dir.Path("?.bin"), 0, 0, &types);
    EXPECT_EQ(ToSet(filesOnly), Set({"a.bin", "B.BIN"}));
    EXPECT_EQ(types.GetCount(), 2);
    EXPECT_EQ(ToSet(R_ScanDirectory(dir.Path("[ab].*"), 0)), Set({"a.bin", "B.BIN"}));
    EXPECT_EQ(ToSet(R_ScanDirectory(dir.Path("*"), 0)), Set({"a.bin", "B.BIN", "c.txt", "bin"}));
    EXPECT_TRUE(R_ScanDirectory(dir.Path("missing/*"), 1, 0, &types).isEmpty());
    EXPECT_EQ(types.GetCount(), 0);
}

TEST(FileHelpersListing, UniqueLocalFilename)
{
    TestDir dir;
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("f"), 1), dir.Path("f1"));
    dir.Write("f1", "");
    dir.Write("f2", "");
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("f"), 1), dir.Path("f3"));
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("f"), 2), dir.Path("f3"));

    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("Project%1.zpj"), 1), dir.Path("Project1.zpj"));
    dir.Write("50_x.recovery", "");
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("5%1_x.recovery"), 0), dir.Path("51_x.recovery"));
    // A dangling link takes its name as well, or creating the file would fail.
    ASSERT_EQ(::symlink("nowhere", dir.Path("Project1.zpj").toUtf8().constData()), 0);
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("Project%1.zpj"), 1), dir.Path("Project2.zpj"));

    for (int i = 1; i <= 100; ++i)
        dir.Write(QStringLiteral("n%1.bak").arg(i), "");
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("n%1.bak"), 1), QString());
    EXPECT_EQ(R_GetUniqueLocalFilename(dir.Path("n%1.bak"), 2), dir.Path("n101.bak"));
}

TEST(FileHelpersListing, ReplaceTextTable)
{
    using namespace std::literals;
    const char* kMarker = " #MARK\n";
    struct Case
    {
        const char* name;
        std::string_view source;
        const char* replacement;
        std::string_view expected;
    };
    const Case cases[] = {
        {"appends when nothing matches", "a\nb\n", "export X=2 #MARK\n", "a\nb\nexport X=2 #MARK\n"},
        {"replaces every matching line", "export X=1 #MARK\nkeep\nexport Y=1 #MARK\n", "export X=2 #MARK\n",
         "export X=2 #MARK\nkeep\nexport X=2 #MARK\n"},
        {"removes them for no replacement", "export X=1 #MARK\nkeep\nexport Y=1 #MARK\n", nullptr, "keep\n"},
        {"needs the prefix", "unset X #MARK\n", nullptr, "unset X #MARK\n"},
        {"needs the suffix with its line feed", "export X=1 #MARK", "new\n", "export X=1 #MARKnew\n"},
        {"keeps zero bytes", "a\0b\nexport #MARK\n"sv, nullptr, "a\0b\n"sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const QByteArray sourceBytes(c.source.data(), qsizetype(c.source.size()));
        const QByteArray expected(c.expected.data(), qsizetype(c.expected.size()));
        const QString source = dir.Write("profile.old", sourceBytes);
        const QString target = dir.Write("profile", "to be replaced\n");
        EXPECT_EQ(R_FileReplaceText(target, source, "export", kMarker, c.replacement), 0);
        EXPECT_EQ(ReadAll(target), expected);
        EXPECT_EQ(ReadAll(source), sourceBytes);

        // Rewriting a file in place gives the same text.
        const QString same = dir.Write("same", sourceBytes);
        EXPECT_EQ(R_FileReplaceText(same, same, "export", kMarker, c.replacement), 0);
        EXPECT_EQ(ReadAll(same), expected);
        EXPECT_EQ(ToSet(EntriesOf(dir)), Set({"profile.old", "profile", "same"}));
    }
}

TEST(FileHelpersListing, ReplaceTextEdgeCases)
{
    TestDir dir;
    // No source: the replacement is appended to the target as it is.
    const QString target = dir.Write("t", "kept\n");
    EXPECT_EQ(R_FileReplaceText(target, dir.Path("missing"), "export", "#M\n", "export A #M\n"), 0);
    EXPECT_EQ(ReadAll(target), "kept\nexport A #M\n");

    // An empty suffix matches on the prefix alone; lines longer than a read piece are copied whole.
    const QByteArray longLine = QByteArray(5000, 'x') + "\n";
    const QString source = dir.Write("s", "export A\n" + longLine + "export B\n");
    EXPECT_EQ(R_FileReplaceText(target, source, "export", "", "E\n"), 0);
    EXPECT_EQ(ReadAll(target), "E\n" + longLine + "E\n");
    EXPECT_EQ(R_FileReplaceText(target, source, "export", nullptr, nullptr), 0);
    EXPECT_EQ(ReadAll(target), longLine);

    // The rewritten file keeps its permissions, and a link keeps pointing at it.
    const QString real = dir.Write("real", "export A #M\n");
    ASSERT_EQ(::chmod(real.toUtf8().constData(), 0640), 0);
    ASSERT_EQ(::symlink("real", dir.Path("link").toUtf8().constData()), 0);
    EXPECT_EQ(R_FileReplaceText(dir.Path("link"), dir.Path("link"), "export", "#M\n", "export B #M\n"), 0);
    EXPECT_TRUE(QFileInfo(dir.Path("link")).isSymLink());
    EXPECT_EQ(ReadAll(real), "export B #M\n");
    struct stat st;
    ASSERT_EQ(::stat(real.toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));

    // A line must be longer than the suffix, not just end with it.
    const QString hashes = dir.Write("h", "#M\n#x #M\n");
    EXPECT_EQ(R_FileReplaceText(hashes, hashes, "#", "#M\n", nullptr), 0);
    EXPECT_EQ(ReadAll(hashes), "#M\n");

    // A target that cannot be created: -1, and nothing is written anywhere.
    EXPECT_EQ(R_FileReplaceText(dir.Path("no/such/t"), source, "export", "", "x\n"), -1);
    EXPECT_FALSE(QFileInfo::exists(dir.Path("no")));
}
