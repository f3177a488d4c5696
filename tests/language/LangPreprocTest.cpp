#include "PreprocTestSupport.h"
#include "RAppGlobals.h"

#include <sys/stat.h>

namespace {

struct TextCase
{
    const char* what;
    QByteArray source;
    int isScript;
    Rint64 skipLines;
    QByteArray output;
    const char* map; // "file:line" per output line
};

using LangPreprocText = PreprocFixture;

TEST_F(LangPreprocText, OutputAndLineMap)
{
    const TextCase cases[] = {
        {"every kind of line break is one line", "a\r\nb\rc\nd", 0, 0, "a\r\nb\rc\nd", "0:0 0:1 0:2 0:3"},
        {"line feed then carriage return are two", "a\n\rb", 0, 0, "a\n\rb", "0:0 0:1 0:2"},
        {"a lone CR and a lone LF joined by a dropped directive stay two lines", "a\r#define X 1\nX", 0, 0, "a\r \n1",
         "0:0 0:1 0:2"},
        {"names replaced outside literals, comments and numbers",
         "#define N 10\nx = N; s = \"N\"; c = 'N'; // N\n/* N */ y = 0xN1 + NN + N_ + N;\n", 0, 0,
         "\nx = 10; s = \"N\"; c = 'N'; // N\n/* N */ y = 0xN1 + NN + N_ + 10;\n", "0:0 0:1 0:2 0:3"},
        {"values expand when used, not when defined", "#define A B+1\n#define B 2\nA\n", 0, 0, "\n\n2+1\n",
         "0:0 0:1 0:2 0:3"},
        {"an equal redefinition is accepted", "#define N 10\n#define N 10 // same\nN\n", 0, 0, "\n\n10\n",
         "0:0 0:1 0:2 0:3"},
        {"undef", "#define N 1\n#undef N trailing text ignored\nN\n", 0, 0, "\n\nN\n", "0:0 0:1 0:2 0:3"},
        {"blanks before the directive stay", "  #define N 2\n\tN\n", 0, 0, "  \n\t2\n", "0:0 0:1 0:2"},
        {"ifdef, else and ifndef drop false lines and keep the map",
         "#define A\n#ifdef A\nyes\n#else\nno\n#endif\n#ifndef A\nno2\n#endif\nend", 0, 0, "\n\nyes\n\n\nend",
         "0:0 0:1 0:2 0:3 0:6 0:9"},
        {"ifdef inside a false section changes nothing and its endif pops one level",
         "#ifdef NOPE\n#ifdef _ZYQEDITOR\na\n#endif\nb\n#else\nc\n#endif\nd\n", 0, 0, "\nc\n\nd\n",
         "0:0 0:6 0:7 0:8 0:9"},
        {"directives of a false section are not carried out",
         "#ifdef NOPE\n#define X 1\n#error no\n#include \"none.h\"\n#bogus\n#endif\nX\n", 0, 0, "\nX\n", "0:0 0:6 0:7"},
        {"a template does not define _ZYQ_SCRIPT", "#ifdef _ZYQ_SCRIPT\ns\n#endif\n", 0, 0, "\n", "0:0 0:3"},
        {"a script does", "#ifdef _ZYQ_SCRIPT\ns\n#endif\n", 1, 0, "\ns\n\n", "0:0 0:1 0:2 0:3"},
        {"predefined names are left alone before any define", "x = _ZYQEDITOR;", 0, 0, "x = _ZYQEDITOR;", "0:0"},
        {"a continued value keeps its break and maps it to the line of use", "#define TWO a\\\nb\nTWO;\nz", 0, 0,
         "\na\nb;\nz", "0:0 0:2 0:2 0:3"},
        {"a comment left open on a directive line goes on in the output", "#define X 1 /* note\nstill */ X\n", 0, 0,
         "/*\nstill */ 1\n", "0:0 0:1 0:2"},
        {"a comment opened on the endif line of a false section is written",
         "#ifdef NOPE\nx\n#endif /* open\nstill */ y\n", 0, 0, "/*\nstill */ y\n", "0:0 0:3 0:4"},
        {"comments on directive lines are dropped",
         "#define N 5 /* five */ // five\n#ifdef N /* c */\nN\n#endif // d\n", 0, 0, "\n\n5\n\n",
         "0:0 0:1 0:2 0:3 0:4"},
        {"comment marks inside a quoted value are text", "#define U \"http://x/*y\"\nU\n", 0, 0, "\n\"http://x/*y\"\n",
         "0:0 0:1 0:2"},
        {"escaped quotes and a continued string", "#define N 1\ns = \"a\\\"N\\\nN\" N;\n", 0, 0,
         "\ns = \"a\\\"N\\\nN\" 1;\n", "0:0 0:1 0:2 0:3"},
        {"leading lines left out keep their breaks", "#bad\r\n#define\nok\n", 0, 2, "\r\n\nok\n", "0:0 0:1 0:2 0:3"},
        {"a hash inside literals and comments is no directive", "s = \"#x\"; c = '#'; // #y\n/* #z */", 0, 0,
         "s = \"#x\"; c = '#'; // #y\n/* #z */", "0:0 0:1"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        receiver.log.clear();
        EXPECT_EQ(Run(c.source, c.isScript, c.skipLines), 0);
        EXPECT_EQ(Output(), c.output);
        EXPECT_EQ(MapText(), QString::fromLatin1(c.map));
        EXPECT_EQ(FirstMessage(), QString());
    }
}

TEST_F(LangPreprocText, PredefinedNameReplacedOnceItsFirstCharacterWasDefined)
{
    // The first-character table only holds names given to #define, so the empty predefined value shows up only
    // after a define of another name starting with "_".
    EXPECT_EQ(Run("#define _A 1\nx = _ZYQEDITOR + _A;"), 0);
    EXPECT_EQ(Output(), QByteArray("\nx =  + 1;"));
}

TEST_F(LangPreprocText, WarningDirectiveReportsAndGoesOn)
{
    EXPECT_EQ(Run("a\n#warning careful <b> %s\nb"), 0);
    EXPECT_EQ(Output(), QByteArray("a\n\nb"));
    // Shown as written: neither markup nor a format.
    EXPECT_EQ(FirstMessage(), QStringLiteral("*WARNING Line 2: careful <b> %s"));
    EXPECT_TRUE(receiver.errorLines.empty());
}

TEST_F(LangPreprocText, SourceTextInMemoryReplacesTheFile)
{
    const QString path = WriteFile(QStringLiteral("main/saved.bt"), "on disk");
    compile.fileName = path;
    pre.SetSourceText("#define W window\nW");
    EXPECT_EQ(pre.Run(path, 0, 0), 0);
    EXPECT_EQ(Output(), QByteArray("\nwindow"));
    ASSERT_EQ(compile.includeFiles.size(), 1u);
    EXPECT_EQ(compile.includeFiles[0].fileName, path);
}

TEST_F(LangPreprocText, UnreadableSourceGivesMinusOneWithoutOutput)
{
    const bool suppressed = gSuppressErrors;
    const int exitCode = gExitCode;
    gSuppressErrors = true;
    const QString fifo = dir.Path("main/fifo.bt");
    ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
    // A FIFO as the source must not block.
    for (const QString& path : {dir.Path("main/missing.bt"), fifo, dir.Path("main")}) {
        SCOPED_TRACE(path.toStdString());
        compile.fileName = path;
        EXPECT_EQ(pre.Run(path, 0, 0), -1);
        EXPECT_TRUE(compile.lineMap.empty());
        EXPECT_TRUE(Output().isEmpty());
    }
    gSuppressErrors = suppressed;
    gExitCode = exitCode;
}

struct ErrorCase
{
    const char* what;
    QByteArray source;
    const char* message; // plain text as printed
};

using LangPreprocErrors = PreprocFixture;

TEST_F(LangPreprocErrors, EachErrorStopsAtItsLine)
{
    const QByteArray longValue(RPreprocessor::kMaxDirectiveLine, 'v');
    const ErrorCase cases[] = {
        {"hash after text", "a\nb #define X\n",
         "*ERROR Line 2: Preprocessor directive (#) must be first non-whitespace character on a line."},
        {"hash after a comment", "/* c */ #define X",
         "*ERROR Line 1: Preprocessor directive (#) must be first non-whitespace character on a line."},
        {"define without a name", "x\n#define\n", "*ERROR Line 2: Error in define. Identifier expected."},
        {"define of a number", "#define 9X 1", "*ERROR Line 1: Error in define. Identifier expected."},
        {"macro", "#define F(x) x\n", "*ERROR Line 1: Macros not currently supported in defines."},
        {"junk after the define name", "#define N+1\n",
         "*ERROR Line 1: Expecting whitespace or newline after define identifier."},
        {"redefinition with another value", "#define N 10\n#define N 10\n#define N 11\n",
         "*ERROR Line 3: Define of 'N' does not match the previous definition."},
        {"undef without a name", "#undef\n", "*ERROR Line 1: Error in undef. Identifier expected."},
        {"ifdef without a name", "#ifdef\n#endif", "*ERROR Line 1: Error in ifdef or ifndef. Identifier expected."},
        {"ifndef with two names", "#ifndef A B\n#endif",
         "*ERROR Line 1: Expecting a newline after pre-processor directive."},
        {"two else", "#ifdef A\n#else\n#else\n#endif\n", "*ERROR Line 3: Unexpected #else statement."},
        {"else outside", "x\n#else\n", "*ERROR Line 2: Unexpected #else statement."},
        {"endif outside", "#endif\n", "*ERROR Line 1: Unexpected #endif statement."},
        {"a bad directive inside a false section names its own line", "#ifdef A\nx\n#ifdef\n#endif\n#endif",
         "*ERROR Line 3: Error in ifdef or ifndef. Identifier expected."},
        {"text after endif", "#ifdef A\n#endif x\n",
         "*ERROR Line 2: Expecting a newline after pre-processor directive."},
        {"missing endif, reported at the last line", "x\n#ifdef A\ny\nz",
         "*ERROR Line 4: Expecting #endif statement. Unexpected end of file."},
        {"error directive, shown as written", "ok\n#error Stop <here> %s\n", "*ERROR Line 2: Error: Stop <here> %s"},
        {"unknown directive", "#pragma once\n", "*ERROR Line 1: Unknown pre-processor directive 'pragma'."},
        {"include without a quote", "#include x.h\n", "*ERROR Line 1: Expecting \" or < after include statement."},
        {"include name not closed", "#include \"x.h\nmore",
         "*ERROR Line 1: Newline in constant. Expecting \" or > after include file name."},
        {"include name cut by the end of the file", "#include <x.h",
         "*ERROR Line 1: Newline in constant. Expecting \" or > after include file name."},
        {"include not found", "\n#include \"not-there.h\"\n", "*ERROR Line 2: Could not locate include file."},
        {"empty include name", "#include \"\"\n", "*ERROR Line 1: Could not locate include file."},
        {"link without a quote", "#link lib\n", "*ERROR Line 1: Expecting \" or < after link statement."},
        {"link name not closed", "#link <lib\n",
         "*ERROR Line 1: Newline in constant. Expecting \" or > after link file name."},
        {"endlink outside", "#endlink\n", "*ERROR Line 1: #endlink encountered without matching #link statement."},
        {"A and B define each other", "#define A B\n#define B A\nx = A;\n",
         "*ERROR Line 3: Error expanding #define constant. Could be a recursive definition."},
        {"a name defined as itself", "#define A A\nA",
         "*ERROR Line 2: Error expanding #define constant. Could be a recursive definition."},
        {"define longer than the limit", "#define L " + longValue + "v\n",
         "*ERROR Line 1: Pre-processor line is longer than 8094 characters."},
        {"limit over continued lines, named at the line that passes it",
         "#define L " + longValue.left(5000) + "\\\n" + longValue.left(5000) + "\n",
         "*ERROR Line 2: Pre-processor line is longer than 8094 characters."},
        {"error text longer than the limit", "#error " + longValue + "v\n",
         "*ERROR Line 1: Pre-processor line is longer than 8094 characters."},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        receiver.log.clear();
        EXPECT_EQ(Run(c.source), -2);
        EXPECT_EQ(FirstMessage(), QString::fromUtf8(c.message));
    }
}

TEST_F(LangPreprocErrors, ValueAtTheLimitIsKeptWhole)
{
    const QByteArray value(RPreprocessor::kMaxDirectiveLine, 'v');
    // Trailing blanks and comments do not count.
    EXPECT_EQ(Run("#define L " + value + "   // note\nL"), 0);
    EXPECT_EQ(Output(), "\n" + value);
}

TEST_F(LangPreprocErrors, ErrorAsksTheWindowForTheLine)
{
    EXPECT_EQ(Run("a\nb\n#else\n"), -2);
    ASSERT_EQ(receiver.errorLines.size(), 1u);
    EXPECT_EQ(receiver.errorLines[0].fileName, compile.fileName);
    EXPECT_EQ(receiver.errorLines[0].line, 3);
    EXPECT_EQ(receiver.errorLines[0].column, -1);
}

} // namespace
