// The grammar of a command-line file argument: path, argument list and position suffix, and where a bare script
// or template name is looked for.

#include "RCommandLineSyntax.h"
#include "RSettings.h"
#include "RStandardPaths.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct FileArgumentCase
{
    const char* name;
    // Files made before the parse; "<cwd>/" and "<scripts>/" name the current and the scripts folder.
    QStringList files;
    const char* argument;
    int kind;
    const char* path;
    Rint64 start;
    Rint64 size;
    const char* positionText;
    const char* argumentList;

    friend void PrintTo(const FileArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineSyntax : public ::testing::TestWithParam<FileArgumentCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(fDir.Path(QStringLiteral("cwd"))));
        ASSERT_TRUE(QDir().mkpath(fDir.Path(QStringLiteral("scripts"))));
        fSavedScripts = gSettings->scriptDir;
        gSettings->scriptDir = fDir.Path(QStringLiteral("scripts")) + QLatin1Char('/');
        RStandardPaths::SetCurrentDir(fDir.Path(QStringLiteral("cwd")) + QLatin1Char('/'));
    }

    void TearDown() override { gSettings->scriptDir = fSavedScripts; }

    QString Resolve(QString name) const
    {
        name.replace(QLatin1String("<cwd>"), fDir.Path(QStringLiteral("cwd")));
        name.replace(QLatin1String("<scripts>"), fDir.Path(QStringLiteral("scripts")));
        return name;
    }

    void Make(const QString& name) const
    {
        const QString path = Resolve(name);
        ASSERT_TRUE(QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/')))));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    TestDir fDir;
    QString fSavedScripts;
};

TEST_P(CommandLineSyntax, ParsesTheFileArgument)
{
    const FileArgumentCase& c = GetParam();
    for (const QString& file : c.files)
        Make(file);
    Rint64 start = -7;
    Rint64 size = -7;
    QString position = QStringLiteral("stale");
    QString list = QStringLiteral("stale");
    const QString path =
        RCommandLineSyntax::ParseFilePath(Resolve(QLatin1String(c.argument)), c.kind, start, size, &position, &list);
    EXPECT_EQ(path, Resolve(QLatin1String(c.path)));
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(position, QLatin1String(c.positionText));
    EXPECT_EQ(list, QLatin1String(c.argumentList));
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineSyntax,
    ::testing::Values(
        FileArgumentCase{"ExistingNameWithAtSignIsWhole", {"<cwd>/a@b"}, "a@b", 0, "<cwd>/a@b", 0, 0, "", ""},
        FileArgumentCase{"ExistingNameWithListIsWhole", {"<cwd>/k:(1)"}, "k:(1)", 1, "<cwd>/k:(1)", 0, 0, "", ""},
        FileArgumentCase{"NotANumberStaysInThePath", {}, "data.bin@abc", 0, "<cwd>/data.bin@abc", 0, 0, "", ""},
        FileArgumentCase{"OnlyTheLastSuffixIsANumber", {}, "my@file@100", 0, "<cwd>/my@file", 100, 0, "@100", ""},
        FileArgumentCase{
            "ExistingShortenedNameTakesTheStartAlone", {"<cwd>/log@2"}, "log@2@5", 0, "<cwd>/log@2", 5, 0, "@5", ""},
        FileArgumentCase{
            "StartAndSizeInTheirOrder", {}, "data.bin@0x100@16", 0, "<cwd>/data.bin", 256, 16, "@0x100@16", ""},
        FileArgumentCase{"NumberForms", {}, "d.bin@10h@1010,b", 0, "<cwd>/d.bin", 16, 10, "@10h@1010,b", ""},
        FileArgumentCase{"SignedNumberIsNoSuffix", {}, "d.bin@-4", 0, "<cwd>/d.bin@-4", 0, 0, "", ""},
        FileArgumentCase{"ListBeforeSuffix", {}, "x.zsc:(1)@10", 1, "<cwd>/x.zsc", 10, 0, "@10", "(1)"},
        FileArgumentCase{"ListAfterSuffix", {}, "x.zsc@10:(1)", 1, "<cwd>/x.zsc", 10, 0, "@10", "(1)"},
        FileArgumentCase{
            "EscapedParenthesisStaysInTheList", {}, "s.zsc:(a\\)b, c)", 1, "<cwd>/s.zsc", 0, 0, "", "(a\\)b, c)"},
        FileArgumentCase{
            "SlashInTheListStillExpandsTheName", {}, "x.zsc:(/tmp/o.txt)", 1, "<cwd>/x.zsc", 0, 0, "", "(/tmp/o.txt)"},
        FileArgumentCase{"UnclosedListRunsToTheEnd", {}, "s.zsc:(1,2", 1, "<cwd>/s.zsc", 0, 0, "", "(1,2"},
        FileArgumentCase{"RelativeScriptFoundInTheScriptsFolder",
                         {"<scripts>/tools/x.zsc"},
                         "tools/x.zsc",
                         1,
                         "<scripts>/tools/x.zsc",
                         0,
                         0,
                         "",
                         ""},
        FileArgumentCase{"ScriptsFolderSecondPassGivesTheNumbers",
                         {"<scripts>/y.zsc"},
                         "y.zsc:(q)@7",
                         1,
                         "<scripts>/y.zsc",
                         7,
                         0,
                         "@7",
                         "(q)"},
        FileArgumentCase{"ScriptHereWinsOverTheScriptsFolder",
                         {"<cwd>/z.zsc", "<scripts>/z.zsc"},
                         "z.zsc",
                         1,
                         "<cwd>/z.zsc",
                         0,
                         0,
                         "",
                         ""},
        FileArgumentCase{"MissingEverywhereStaysHere", {}, "tools/x.zsc@2", 1, "<cwd>/tools/x.zsc", 2, 0, "@2", ""},
        FileArgumentCase{"DocumentsAreNeverLookedUpInTheScriptsFolder",
                         {"<scripts>/tools/x.zsc"},
                         "tools/x.zsc",
                         0,
                         "<cwd>/tools/x.zsc",
                         0,
                         0,
                         "",
                         ""},
        // "<scripts>" followed by "/a/x.zsc" would name this file: an absolute name must not get there.
        FileArgumentCase{"AbsoluteNameIsNeverLookedUpInTheScriptsFolder",
                         {"<scripts>/a/x.zsc"},
                         "/a/x.zsc",
                         1,
                         "/a/x.zsc",
                         0,
                         0,
                         "",
                         ""}),
    [](const ::testing::TestParamInfo<FileArgumentCase>& info) { return std::string(info.param.name); });

// The two cutters on their own: what stays in the text and what is cut out.
TEST(CommandLineSyntaxCutters, ArgumentListAndPositionSuffix)
{
    QString list;
    EXPECT_EQ(RCommandLineSyntax::ExtractArguments(QStringLiteral("x.zsc:(1)tail"), &list),
              QStringLiteral("x.zsctail"));
    EXPECT_EQ(list, QStringLiteral("(1)"));
    EXPECT_EQ(RCommandLineSyntax::ExtractArguments(QStringLiteral("x.zsc(1)"), &list), QStringLiteral("x.zsc(1)"));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(RCommandLineSyntax::ExtractArguments(QStringLiteral("s:(a\\"), &list), QStringLiteral("s"));
    EXPECT_EQ(list, QStringLiteral("(a\\"));

    // Without the existence check two numbers are always a start and a size.
    TestDir dir;
    const QString log = dir.Write(QStringLiteral("log@2"), "x");
    Rint64 start = 0;
    Rint64 size = 0;
    QString position;
    EXPECT_EQ(RCommandLineSyntax::ExtractStartSize(log + QStringLiteral("@5"), false, start, size, &position),
              dir.Path(QStringLiteral("log")));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(position, QStringLiteral("@2@5"));
    EXPECT_EQ(RCommandLineSyntax::ExtractStartSize(log + QStringLiteral("@5"), true, start, size, &position), log);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(position, QStringLiteral("@5"));
}

} // namespace
