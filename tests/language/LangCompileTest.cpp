#include "MessagesTestSupport.h"
#include "RCompileScope.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <QFileInfo>

// Compile from the outside: result codes, the run state it leaves, the messages of failed preprocessing and parsing
// with their lines, and watch compiles.

namespace {

struct ResultCase
{
    const char* name;
    const char* source;
    int result;
    const char* message; // a line the output must hold; null when nothing may be printed
};

const ResultCase kResultCases[] = {
    {"declarations", "int a;\nstruct S { uchar b; } s;\n", 0, nullptr},
    {"one expression", "1 + 2", 0, nullptr},
    {"syntax error", "int a;\nint b = ;\n", -1, "*ERROR Line 2(9): Syntax error."},
    {"end inside a statement", "int a;\nint b", -1, "Unexpected end of file."},
    {"preprocessor error", "int a;\n#error stop here\n", -2, "*ERROR Line 2: Error: stop here"},
    {"unknown directive", "#frobnicate\n", -2, "*ERROR Line 1: Unknown pre-processor directive 'frobnicate'."},
};

void PrintTo(const ResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompileResults : public ::testing::TestWithParam<ResultCase>
{
};

TEST_P(CompileResults, ResultOutputAndIdleAfterwards)
{
    const ResultCase& c = GetParam();
    TemplateTestDriver driver;
    const TemplateRun run = driver.Run(c.source, TemplateRunOptions{0, 0, 0, 0, 0, {}, 0, false});
    EXPECT_EQ(c.result, run.compileResult) << run.output.toStdString();
    if (c.message) {
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
    } else {
        EXPECT_EQ(QString(), run.output);
    }
    EXPECT_EQ(0, driver.compile.running);
    EXPECT_EQ(nullptr, gCompile);
}

INSTANTIATE_TEST_SUITE_P(LangCompile, CompileResults, ::testing::ValuesIn(kResultCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

TEST(LangCompile, MissingSourceSaysSoAndLeavesTheCompileUsable)
{
    TemplateTestDriver driver;
    RCompile& compile = driver.compile;
    FakeDocument* document = driver.OpenDocument();
    const QString missing =
        QFileInfo(driver.AddFile(QStringLiteral("present.bt"), "int a;")).path() + QStringLiteral("/absent.bt");

    gSuppressErrors = false;
    BoxCloser closer;
    EXPECT_EQ(-1, compile.Compile(missing, 0, missing, document, nullptr, 0, 0, 0, {}, 0, 0, 0, 0));
    gSuppressErrors = true;
    ASSERT_EQ(1u, closer.seen.size());
    EXPECT_EQ(QStringLiteral("Error: Error opening file '") + missing + QStringLiteral("'."), closer.seen[0].text);
    EXPECT_EQ(0, compile.running);

    // A compile that failed early must not refuse the next on-demand load.
    const RCompileRunHooks saved = gCompileRunHooks;
    static int loads;
    loads = 0;
    gCompileRunHooks.loadVariableChildren = [](RCompile*, RVariable*, int) { ++loads; };
    RVariable variable;
    variable.name = "v";
    EXPECT_EQ(0, compile.ExecuteVariable(&variable, document, 0));
    gCompileRunHooks = saved;
    EXPECT_EQ(1, loads);
}

TEST(LangCompile, RunStateFollowsTheArguments)
{
    TemplateTestDriver driver;
    RCompile& compile = driver.compile;
    struct Case
    {
        int isScript;
        int kind;
        Rint64 start;
        Rint64 size;
        int scriptMode;
        bool templateDocument;
        int calculatorRun, inspectorRun, bookmarkRun, watchRun;
        Rint64 offsetStart, limitSize;
    } cases[] = {
        {0, 0, 16, 32, 0, true, 0, 0, 0, 0, 16, 32},
        {1, 0, 0, 0, 1, false, 0, 0, 0, 0, 0, 0},
        {1, 1, 0, 0, 1, false, 1, 0, 0, 0, 0, 0},
        {0, 2, 0, 0, 0, true, 0, 1, 0, 0, 0, 0},
        // A bookmark compile is not an inspector run; only ExecuteVariable makes it one.
        {0, 3, 0, 0, 0, true, 0, 0, 1, 0, 0, 0},
        // A negative start and size count as none: the run reads from the start of the file.
        {0, 0, -8, -1, 0, true, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TemplateRunOptions options;
        options.isScript = c.isScript;
        options.kind = c.kind;
        options.start = c.start;
        options.size = c.size;
        options.byteOrder = 1;
        options.arguments = QStringList{QStringLiteral("-x")};
        options.run = false;
        ASSERT_EQ(0, driver.Run("int a;", options).compileResult);
        EXPECT_EQ(c.scriptMode, compile.scriptMode);
        EXPECT_EQ(c.templateDocument ? driver.Document() : nullptr, compile.templateDocument);
        EXPECT_EQ(driver.Document(), compile.targetDocument);
        EXPECT_EQ(driver.Document()->file, compile.targetFile);
        EXPECT_EQ(c.calculatorRun, compile.calculatorRun);
        EXPECT_EQ(c.inspectorRun, compile.inspectorRun);
        EXPECT_EQ(c.bookmarkRun, compile.bookmarkRun);
        EXPECT_EQ(c.watchRun, compile.watchRun);
        EXPECT_EQ(c.offsetStart, compile.offsetStart);
        EXPECT_EQ(c.offsetStart, compile.position);
        EXPECT_EQ(c.limitSize, compile.limitSize);
        EXPECT_EQ(1, compile.bigEndian);
        EXPECT_EQ(QStringList{QStringLiteral("-x")}, compile.arguments);
        EXPECT_EQ(0, compile.running);
        EXPECT_EQ(-1, compile.bitfieldType);
        EXPECT_EQ(1, compile.bitfieldRightToLeftLittle);
        EXPECT_FLOAT_EQ(0.5f, compile.colorScale);
    }
}

TEST(LangCompile, LoneExpressionIsACalculatorResultOnlyInKindOne)
{
    // The expression walker comes later; this one answers 3 for the parsed "1 + 2".
    const RCompileRunHooks saved = gCompileRunHooks;
    gCompileRunHooks.evaluate = [](RCompile*, _node* expression, RVariant* value, int) {
        *value = RVariant(4, expression && expression->kind == NODE_ADD ? 3 : -1);
    };
    TemplateTestDriver driver;
    struct Case
    {
        int kind;
        const char* output;
    } cases[] = {
        {1, "Result = 3 [3h]\n"},
        {0, ""},
    };
    for (const Case& c : cases) {
        TemplateRunOptions options;
        options.kind = c.kind;
        const TemplateRun run = driver.Run("1 + 2", options);
        EXPECT_EQ(0, run.compileResult);
        EXPECT_TRUE(run.started);
        EXPECT_EQ(0, run.startResult);
        EXPECT_EQ(QString::fromLatin1(c.output), run.output) << "kind " << c.kind;
    }
    gCompileRunHooks = saved;
}

TEST(LangCompile, ScriptPositionsResetOnlyWhenAsked)
{
    TemplateTestDriver driver;
    FakeDocument* document = driver.OpenDocument();
    FakeDocument other(nullptr, QStringLiteral("other.bin"));
    const QString source = driver.AddFile(QStringLiteral("s.1sc"), "int a;");
    ScopedDocumentList open({document, &other});
    for (int reset : {0, 1}) {
        document->scriptPosition = 40;
        other.scriptPosition = 50;
        ASSERT_EQ(0, driver.compile.Compile(source, 1, source, document, nullptr, 0, 0, 0, {}, 0, 0, reset, 0));
        EXPECT_EQ(reset ? 0 : 40, document->scriptPosition);
        EXPECT_EQ(reset ? 0 : 50, other.scriptPosition);
        EXPECT_EQ((std::vector<RDocumentLink*>{document, &other}), driver.compile.documents);
    }
}

TEST(LangCompile, ChildCompileTakesItsParentsTypes)
{
    TemplateTestDriver driver;
    ASSERT_EQ(0, driver.Run("typedef struct { int a; } PARENT_T;", TemplateRunOptions{0, 0, 0, 0, 0, {}, 0, false})
                     .compileResult);
    const QString script = driver.AddFile(QStringLiteral("child.1sc"), "PARENT_T p;");
    RCompile child;
    child.connect = &driver.bridge;
    EXPECT_EQ(0, child.Compile(script, 1, script, driver.Document(), &driver.compile, 0, 0, 0, {}, 0, 0, 0, 0))
        << driver.receiver.PlainOutput().toStdString();
    EXPECT_EQ(&driver.compile, child.parent);
    EXPECT_NE(-1, child.FindType("PARENT_T", 0));
}

// Preprocessor and grammar failures as the user sees them: the message, its file and line.
struct ErrorCase
{
    const char* name;
    const char* source;
    const char* include; // written as inc.bt when given
    int result;
    const char* message;
};

const ErrorCase kErrorCases[] = {
    {"second else", "#ifdef X\n#else\n#else\n#endif\n", nullptr, -2, "*ERROR Line 3: Unexpected #else statement."},
    {"stray endif", "int a;\n#endif\n", nullptr, -2, "*ERROR Line 2: Unexpected #endif statement."},
    {"open ifdef", "#ifdef X\nint a;\n", nullptr, -2,
     "*ERROR Line 3: Expecting #endif statement. Unexpected end of file."},
    {"recursive defines", "#define A B\n#define B A\nint x = A;\n", nullptr, -2,
     "*ERROR Line 3: Error expanding #define constant. Could be a recursive definition."},
    {"define mismatch", "#define N 10\n#define N 10\n#define N 11\n", nullptr, -2,
     "*ERROR Line 3: Define of 'N' does not match the previous definition."},
    {"macro", "\n#define F(x) x\n", nullptr, -2, "*ERROR Line 2: Macros not currently supported in defines."},
    {"directive not first", "int a; #define X 1\n", nullptr, -2,
     "*ERROR Line 1: Preprocessor directive (#) must be first non-whitespace character on a line."},
    {"include without name", "#include inc.bt\n", nullptr, -2,
     "*ERROR Line 1: Expecting \" or < after include statement."},
    {"missing include", "#include \"absent.bt\"\n", nullptr, -2, "*ERROR Line 1: Could not locate include file."},
    {"error in an include", "int a;\n#include \"inc.bt\"\n", "int b;\n#error inside\n", -2,
     "inc.bt) Line 2: Error: inside"},
    {"syntax error in an include", "int a;\n#include \"inc.bt\"\nint c;\n", "int b;\nint = 3;\n", -1,
     "inc.bt) Line 2(5): Syntax error."},
    {"misplaced comma", "void f(int a, int b) {}\nf(,1);\n", nullptr, -1,
     "*ERROR Line 2: Syntax error. Misplaced comma?"},
    {"double index", "int x[2];\nx[1][2] = 1;\n", nullptr, -1, "*ERROR Line 2(5): Syntax error."},
    {"empty array initialiser", "\n\nint a[] = {1,2};\n", nullptr, -1, "*ERROR Line 3(11): Syntax error."},
    {"end of file", "int a;\nif (a) {\n", nullptr, -1, "*ERROR Line 3(0): Unexpected end of file."},
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompileErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(CompileErrors, ReportAtTheirLine)
{
    const ErrorCase& c = GetParam();
    TemplateTestDriver driver;
    if (c.include)
        driver.AddFile(QStringLiteral("inc.bt"), c.include);
    const TemplateRun run = driver.Run(c.source, TemplateRunOptions{0, 0, 0, 0, 0, {}, 0, false});
    EXPECT_EQ(c.result, run.compileResult);
    EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
    // The window is asked to show the line: for an include, first the #include line of the main file.
    ASSERT_FALSE(run.errorLines.empty());
    if (c.include) {
        ASSERT_EQ(2u, run.errorLines.size());
        EXPECT_EQ(0, run.errorLines[0].fileIndex);
        EXPECT_EQ(2, run.errorLines[0].line);
        EXPECT_EQ(1, run.errorLines[1].fileIndex);
        EXPECT_EQ(2, run.errorLines[1].line);
    } else {
        EXPECT_EQ(0, run.errorLines.back().fileIndex);
        EXPECT_EQ(driver.TemplatePath(), run.errorLines.back().fileName);
    }
    EXPECT_EQ(0, driver.compile.running);
    EXPECT_EQ(nullptr, gCompile);
}

INSTANTIATE_TEST_SUITE_P(LangCompile, CompileErrors, ::testing::ValuesIn(kErrorCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

TEST(LangCompile, WatchesParseOneByOneAndKeepTheirExpressions)
{
    TemplateTestDriver driver;
    ASSERT_EQ(0, driver.Run("int a;", TemplateRunOptions{0, 0, 0, 0, 0, {}, 0, false}).compileResult);

    RCompile watches;
    watches.connect = &driver.bridge;
    watches.variables = std::make_unique<RQuickList>();
    const char* expressions[] = {"a + 1", "a +", "sizeof(int) * 2", "f(,1)"};
    for (const char* text : expressions) {
        auto* expression = new RVariable;
        expression->name = text;
        watches.variables->Add(expression->name.c_str(), expression, true);
    }
    driver.receiver.log.clear();
    driver.receiver.errorLines.clear();
    for (int pass = 0; pass < 2; ++pass) {
        // What the last evaluation left must not survive a new compile.
        for (RWatch& watch : watches.watches)
            watch.value = QStringLiteral("stale");
        EXPECT_EQ(0, watches.Compile(QStringLiteral("watches"), 0, QString(), driver.Document(), &driver.compile, 0, 0,
                                     4, {}, 0, 0, 0, 0));
        ASSERT_EQ(4, watches.variables->GetCount()) << "pass " << pass;
        ASSERT_EQ(4u, watches.watches.size());
        const int statuses[] = {0, -1, 0, -1};
        for (int i = 0; i < 4; ++i) {
            const RWatch* watch = watches.GetWatch(i);
            EXPECT_EQ(statuses[i], watch->status) << expressions[i];
            if (watch->status == 0) {
                EXPECT_EQ(QString(), watch->value) << expressions[i];
                continue;
            }
            EXPECT_TRUE(watch->value.startsWith(QLatin1Char('(')) && watch->value.endsWith(QLatin1Char(')')) &&
                        watch->value.size() > 2)
                << watch->value.toStdString();
        }
        EXPECT_EQ(QStringLiteral("(") + watches.parseError + QStringLiteral(")"), watches.GetWatch(3)->value);
    }
    // Watch errors are kept, never printed or shown.
    EXPECT_EQ(QString(), driver.receiver.PlainOutput());
    EXPECT_TRUE(driver.receiver.errorLines.empty());
    EXPECT_EQ(0, watches.running);
}

} // namespace
