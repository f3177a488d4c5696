// The find built-ins of scripts and templates run headless over the real engine: arguments and their defaults,
// ranges and the start offset, the result structures, Find Next's memory, replacing, files and folders on disk, and
// a template's permission checks.

#include "BuiltinTestSupport.h"
#include "RAppGlobals.h"
#include "RCompile.h"
#include "RFindEngine.h"
#include "RFindPass.h"
#include "RSettings.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstring>

namespace {

class ScriptFind : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        R_InstallFindEngine();
        driver.SetData("abcMARKdefMARKghi");
    }
    void TearDown() override { R_SetFindPassFactory(nullptr); }

    void ExpectCasesOn(const QByteArray& data, const std::vector<BuiltinCase>& cases)
    {
        for (const BuiltinCase& c : cases) {
            driver.SetData(data);
            ExpectCase(c);
        }
    }

    std::string Quoted(const QString& text) const { return "\"" + text.toStdString() + "\""; }

    TestDir dir;
};

TEST_F(ScriptFind, FindAllGivesCountStartsAndSizes)
{
    QByteArray number(8, '\0');
    const double value = 1.25;
    std::memcpy(number.data(), &value, 8);
    ExpectCasesOn(
        "abcMARKdefMARKghi",
        {
            {"absent value", "TFindResults r = FindAll(\"zzz\"); return r.count;", "0"},
            {"a result nobody keeps", "FindAll(\"MARK\"); return 1;", "1"},
            {"default size searches to the end",
             "TFindResults r = FindAll(\"MARK\"); int a = r.start[0], b = r.start[1], n = r.size[1]; "
             "return Str(\"%d %d %d %d\", r.count, a, b, n);",
             "2 3 10 4"},
            {"starts are relative to the start offset",
             "OffsetSetStart(2); TFindResults r = FindAll(\"MARK\"); int a = r.start[0], b = r.start[1]; "
             "return Str(\"%d %d %d\", r.count, a, b);",
             "2 1 8"},
            {"a range", "TFindResults r = FindAll(\"MARK\", true, false, 0, 0.0, 1, 4); return r.count;", "1"},
            {"match case off", "TFindResults r = FindAll(\"mark\", false); return r.count;", "2"},
            {"match case on", "TFindResults r = FindAll(\"mark\"); return r.count;", "0"},
            {"regex with an int searches its bytes",
             "TFindResults r = FindAll(0x4B52414D, true, false, FINDMETHOD_REGEX); return r.count;", "2"},
            {"regex with a string",
             "TFindResults r = FindAll(\"M.RK\", true, false, FINDMETHOD_REGEX); return r.count;", "2"},
            {"wildcard length 0 keeps 24",
             "TFindResults r = FindAll(\"M*K\", true, false, FINDMETHOD_WILDCARDS, 0.0, 1, 0, 0, 0); "
             "return r.count;",
             "2"},
            {"wildcard length 1 is too short",
             "TFindResults r = FindAll(\"M*K\", true, false, FINDMETHOD_WILDCARDS, 0.0, 1, 0, 0, 1); "
             "return r.count;",
             "0"},
        });
    ExpectCasesOn(
        number,
        {
            {"within the tolerance", "TFindResults r = FindAll(1.2, true, false, 0, 0.1); return r.count;", "1"},
            {"outside the tolerance", "TFindResults r = FindAll(1.2, true, false, 0, 0.01); return r.count;", "0"},
            {"a small tolerance in exponent form",
             "TFindResults r = FindAll(1.25000001, true, false, 0, 1e-7); return r.count;", "1"},
        });
}

TEST_F(ScriptFind, FindFirstAndFindNextWalkTheHitsOnce)
{
    ExpectCasesOn(
        "MARK MARK MARK",
        {
            {"first hit", "return FindFirst(\"MARK\");", "0"},
            {"searching up gives the last hit", "return FindFirst(\"MARK\", true, false, 0, 0.0, 0);", "10"},
            {"an empty range", "return FindFirst(\"MARK\", true, false, 0, 0.0, 1, 100, 5);", "-1"},
            {"next hits in turn",
             "int a = FindFirst(\"MARK\"); int b = FindNext(); int c = FindNext(); "
             "return Str(\"%d %d %d\", a, b, c);",
             "0 5 10"},
            {"a hit reached only by wrapping", "FindFirst(\"MARK\", true, false, 0, 0.0, 0); return FindNext();", "-1"},
            {"next hits up", "FindFirst(\"MARK\", true, false, 0, 0.0, 0); return FindNext(0);", "5"},
            {"next before any search", "return FindNext();", "-1"},
            {"positions relative to the start offset",
             "OffsetSetStart(1); int a = FindFirst(\"MARK\"); int b = FindNext(); return Str(\"%d %d\", a, b);", "4 9"},
            {"not found", "return FindFirst(\"zzz\");", "-1"},
        });
}

TEST_F(ScriptFind, ReplaceAllCountsAndLeavesAFileWithoutHitsAlone)
{
    ExpectCasesOn(
        "abcMARKdefMARKghi",
        {
            {"replaced", "int n = ReplaceAll(\"MARK\", \"Zq\"); return Str(\"%d %s\", n, ReadString(0));",
             "2 abcZqdefZqghi"},
            {"nothing to replace", "int n = ReplaceAll(\"zzz\", \"q\"); return Str(\"%d %s\", n < 0, ReadString(0));",
             "1 abcMARKdefMARKghi"},
            {"a range",
             "int n = ReplaceAll(\"MARK\", \"Zq\", true, false, 0, 0.0, 1, 5); "
             "return Str(\"%d %s\", n, ReadString(0));",
             "1 abcMARKdefZqghi"},
        });
}

TEST_F(ScriptFind, FindInFilesListsFilesWithHitsAndAbsolutePositions)
{
    QDir().mkpath(dir.Path(QStringLiteral("tree/sub")));
    dir.Write(QStringLiteral("tree/one.txt"), "MARK then MARK");
    dir.Write(QStringLiteral("tree/none.txt"), "nothing");
    dir.Write(QStringLiteral("tree/sub/two.txt"), "..MARK");
    const std::string root = Quoted(dir.Path(QStringLiteral("tree")));
    ExpectCase({"nothing found",
                "TFindInFilesResults r = FindInFiles(\"absent\", " + root + ", \"*\"); return r.count;", "0"});
    const TemplateRun listed = Run("OffsetSetStart(1); TFindInFilesResults r = FindInFiles(\"MARK\", " + root +
                                   ", \"*.txt\"); int a = r.file[0].count, b = r.file[1].count; "
                                   "return Str(\"%d|%s|%d|%s|%d\", r.count, r.file[0].filename, a, "
                                   "r.file[1].filename, b);");
    ASSERT_EQ(listed.startResult, 0) << listed.output.toStdString();
    const QStringList parts = QString::fromStdString(ResultText()).split(u'|');
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0], QStringLiteral("2"));
    const QSet<QString> files = {parts[1] + u':' + parts[2], parts[3] + u':' + parts[4]};
    EXPECT_EQ(files, (QSet<QString>{dir.Path(QStringLiteral("tree/one.txt")) + QStringLiteral(":2"),
                                    dir.Path(QStringLiteral("tree/sub/two.txt")) + QStringLiteral(":1")}));
    ExpectCase({"positions are absolute in each file",
                "OffsetSetStart(1); TFindInFilesResults r = FindInFiles(\"MARK\", " + root +
                    ", \"two.txt\"); int a = r.file[0].start[0]; return a;",
                "2"});
    ExpectCase({"without sub-folders",
                "TFindInFilesResults r = FindInFiles(\"MARK\", " + root + ", \"*\", false); return r.count;", "1"});
}

TEST_F(ScriptFind, FindStringsLabelsTheKindsOfBoth)
{
    const QByteArray data = QByteArray("hello\0\0", 7) + QByteArray("w\0o\0r\0l\0d\0\0\0", 12);
    ExpectCasesOn(data, {
                            {"both kinds",
                             "TFindStringsResults r = FindStrings(4, FINDSTRING_BOTH, FINDSTRING_LETTERS); "
                             "int i; string s; for (i = 0; i < r.count; i++) s += Str(\"%d:%d \", (int)r.start[i], "
                             "r.type[i]); return s;",
                             "0:0 7:1 "},
                            {"8-bit only",
                             "TFindStringsResults r = FindStrings(4, FINDSTRING_ASCII, FINDSTRING_LETTERS); "
                             "return Str(\"%d %d\", r.count, r.type[0]);",
                             "1 0"},
                            {"a faulty custom text keeps what came before the fault",
                             "TFindStringsResults r = FindStrings(4, FINDSTRING_ASCII, FINDSTRING_CUSTOM, L\"leh..\"); "
                             "return Str(\"%d %d\", r.count, (int)r.start[0]);",
                             "1 0"},
                            {"none",
                             "TFindStringsResults r = FindStrings(40, FINDSTRING_ASCII, FINDSTRING_LETTERS); "
                             "return r.count;",
                             "0"},
                        });
}

TEST_F(ScriptFind, FindFilesListsFilesByFilterAndEveryFolder)
{
    QDir().mkpath(dir.Path(QStringLiteral("list/d1")));
    QDir().mkpath(dir.Path(QStringLiteral("list/d2.bin")));
    dir.Write(QStringLiteral("list/a.bin"), "x");
    dir.Write(QStringLiteral("list/b.txt"), "x");
    const std::string root = Quoted(dir.Path(QStringLiteral("list")));
    const BuiltinCase cases[] = {
        {"empty filter lists only folders",
         "TFileList l = FindFiles(" + root + ", \"\"); return Str(\"%d %d\", l.filecount, l.dircount);", "0 2"},
        {"folders are never filtered",
         "TFileList l = FindFiles(" + root +
             ", \"*.bin\"); return Str(\"%d %d %s\", l.filecount, l.dircount, "
             "l.file[0].filename);",
         "1 2 a.bin"},
        {"several masks", "TFileList l = FindFiles(" + root + ", \"*.BIN;*.txt\"); return l.filecount;", "2"},
    };
    ExpectCases(cases);
    const TemplateRun folders =
        Run("TFileList l = FindFiles(" + root + ", \"\"); return Str(\"%s %s\", l.dir[0].dirname, l.dir[1].dirname);");
    ASSERT_EQ(folders.startResult, 0) << folders.output.toStdString();
    QStringList names = QString::fromStdString(ResultText()).split(u' ');
    names.sort();
    EXPECT_EQ(names, (QStringList{"d1", "d2.bin"}));
}

TEST(ScriptFindMethod, KeepsMethodsOnlyForTextData)
{
    const int cases[][3] = {
        // method, type code, result
        {0, 100, 0}, {1, 100, 1},  {2, 100, 2}, {2, 101, 2}, {1, 103, 1},
        {3, 100, 0}, {-1, 100, 0}, {2, 4, 0},   {1, 9, 0},   {2, 102, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RCompile::CheckSearchMethod(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

class ScriptFindPermission : public ScriptFind
{
protected:
    void SetUp() override
    {
        ScriptFind::SetUp();
        savedSettings = gSettings;
        settings = *gSettings;
        gSettings = &settings;
        gSuppressErrors = false;
    }
    void TearDown() override
    {
        gSuppressErrors = true;
        gSettings = savedSettings;
        ScriptFind::TearDown();
    }
    RSettings settings;
    RSettings* savedSettings = nullptr;
};

TEST_F(ScriptFindPermission, TemplatesAskBeforeReadingFilesAndNeverReplaceInTheirData)
{
    QDir().mkpath(dir.Path(QStringLiteral("tree")));
    dir.Write(QStringLiteral("tree/one.txt"), "MARK");
    const std::string call =
        "local TFindInFilesResults r = FindInFiles(\"MARK\", " + Quoted(dir.Path(QStringLiteral("tree"))) + ", \"*\");";
    TemplateRunOptions options;
    options.templateName = QStringLiteral("x.bt");
    driver.receiver.answers = {{2, 0}};
    TemplateRun run = Run(call, 0, options);
    ASSERT_EQ(driver.receiver.boxes.size(), 1u);
    EXPECT_EQ(driver.receiver.boxes[0].text,
              QStringLiteral("Template 'x.bt' is attempting to read from other files. Would you like to give "
                             "permission to this Template to access other files on your computer?"));
    ExpectError(run, "Function 'FindInFiles' does not have permission to access other files in this template.");

    driver.receiver.boxes.clear();
    run = Run("ReplaceAll(\"MARK\", \"Zq\");", 0, options);
    ExpectError(run, "Function 'ReplaceAll' cannot write to the current file in a template. Use a script instead.");

    // Scripts are not asked.
    driver.receiver.boxes.clear();
    run = Run(call + " return r.count;", 1, options);
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(driver.receiver.boxes.empty());
    EXPECT_EQ(ResultText(), "1");
}

} // namespace
