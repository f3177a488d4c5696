#include "LinkTestSupport.h"
#include "RList.h"
#include "RNode.h"
#include "RTypeNames.h"
#include "RUserFunction.h"

// Calls into a real shared library through #link blocks: argument and result widths, pointers, writes through
// references, and the errors that stop a call before it is made.

namespace {

using LangLinkCall = LinkFixture;

struct CallCase
{
    const char* what;
    const char* body;
    int type;          // value code of the result
    long long integer; // codes 0-7
    double real;       // codes 8 and 9
    const char* text;  // code 100
};

const CallCase kCallCases[] = {
    {"int arguments and result", "return add(2, 3);", kTypeSignedInt, 5, 0, nullptr},
    {"negative int", "return add(-7, 2);", kTypeSignedInt, -5, 0, nullptr},
    {"argument converted to the declared type", "local uchar c = 200; return add(c, 100);", kTypeSignedInt, 300, 0,
     nullptr},
    {"double and float arguments, double result", "return scale(1.5, 2.0);", kTypeDouble, 0, 3.0, nullptr},
    {"float keeps its own precision", "return scale(1.0, 0.1);", kTypeDouble, 0, double(0.1f), nullptr},
    {"64-bit argument and result", "return big(0x123456789);", kTypeSignedInt64, 0x2468ACF12LL, 0, nullptr},
    {"negative 64-bit", "local int64 v = -0x100000000; return big(v);", kTypeSignedInt64, -0x200000000LL, 0, nullptr},
    {"char array result copies the text", "return greet();", 100, 0, 0, "hello"},
    {"reference parameter writes the variable", "local int x = 1; fill(x); return x;", kTypeSignedInt, 42, 0, nullptr},
    {"array parameter points at the storage", "local int v[4]; v[0] = 1; v[1] = 20; v[2] = 300; return sum(v, 3);",
     kTypeSignedInt, 321, 0, nullptr},
    {"every function of the block, in one expression", "local int x; fill(x); return add(x, (int)big(4));",
     kTypeSignedInt, 50, 0, nullptr},
};

TEST_F(LangLinkCall, ArgumentsAndResultsPassInFullWidth)
{
    for (const CallCase& c : kCallCases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.body, 1);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        const RVariant* result = driver.compile.returnValue.get();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->type, c.type);
        if (c.text) {
            EXPECT_EQ(result->ToQString(0, 0, 0), QString::fromLatin1(c.text));
        } else if (c.type == kTypeDouble) {
            EXPECT_EQ(result->data.d, c.real);
        } else if (c.type == kTypeSignedInt64) {
            EXPECT_EQ(result->data.q, c.integer);
        } else {
            EXPECT_EQ(result->data.i, c.integer);
        }
    }
}

TEST_F(LangLinkCall, PrototypesWithoutNamesAndRepeatedBlocksShareOneLibrary)
{
    // C prototypes often leave the names out; each argument still reaches the library.
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run("#link \"liblinktest\"\nint add(int, int);\n#endlink\n"
                                       "#link \"liblinktest.so\"\nint64 big(int64);\n#endlink\n"
                                       "return add(40, 2) + (int)big(1);",
                                       options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    int value = 0;
    ASSERT_EQ(driver.compile.GetReturnValInteger(&value), 0);
    EXPECT_EQ(value, 44);
    ASSERT_EQ(driver.compile.linkedFiles.size(), 2u);
    EXPECT_EQ(driver.compile.linkedFiles[1].shared, 1);
    // One load for both blocks.
    EXPECT_EQ(ReadAll(markerPath), QByteArray("loaded\n"));
}

TEST_F(LangLinkCall, LibrariesAreUnloadedWhenTheRunEndsAndLoadAgainAtTheNextCall)
{
    const TemplateRun first = Run("return add(1, 2);", 1);
    ASSERT_EQ(first.startResult, 0) << first.output.toStdString();
    EXPECT_FALSE(InProcess());
    ASSERT_EQ(driver.compile.linkedFiles.size(), 1u);
    EXPECT_EQ(driver.compile.linkedFiles[0].library, nullptr);
    const _node* add = driver.compile.FindUserFunction("add")->declaration;
    EXPECT_EQ(add->aux3, nullptr);

    // A later evaluation of the same compile (an attached function, say) loads it again.
    RUserFunction* function = driver.compile.FindUserFunction("add");
    RVariant a(kTypeSignedInt, 5);
    RVariant b(kTypeSignedInt, 6);
    RList args;
    args.Add(&a);
    args.Add(&b);
    _node call{};
    call.kind = NODE_CALL;
    const RVariant sum = driver.compile.ExecuteUserFunction(&call, &args, function);
    EXPECT_EQ(sum.data.i, 11);
    EXPECT_TRUE(InProcess());
    EXPECT_NE(add->aux3, nullptr);

    driver.compile.Clear(1);
    EXPECT_FALSE(InProcess());
    EXPECT_TRUE(driver.compile.linkedFiles.empty());
}

struct ErrorCase
{
    const char* what;
    const char* source; // after the prototypes unless it has its own #link block
    const char* error;
    bool loads; // the library is loaded before the error
};

const ErrorCase kErrorCases[] = {
    {"too few arguments", "add(1);", "Require 2 arguments for 'add' but received 1.", false},
    {"too many arguments", "add(1, 2, 3);", "Require 2 arguments for 'add' but received 3.", false},
    {"struct argument",
     "#link \"liblinktest\"\nstruct S { int a; };\nvoid fill(S &s);\n#endlink\nlocal int x; fill(x);",
     "For function 'fill', struct or union argument 1 cannot be passed to a linked function as the formats are not "
     "compatible.",
     false},
    {"scalar variable where an array is declared", "local int x = 1; sum(x, 1);",
     "For function 'sum', argument 1 was an incompatible type.", false},
    {"constant where an array is declared", "sum(5, 1);", "For function 'sum', argument 1 was an incompatible type.",
     false},
    {"array where a scalar is declared", "local int v[2]; add(v, 1);",
     "For function 'add', argument 1 was an incompatible type.", false},
    {"constant for a reference", "fill(3);", "For function 'fill', argument 1 required an l-value.", false},
    {"reference of another type", "local short s; fill(s);",
     "For function 'fill', argument 1 was an incompatible type.", false},
    {"scalar kind a library cannot take",
     "#link \"liblinktest\"\nint add(DOSDATE a, int b);\n#endlink\nlocal DOSDATE d; add(d, 1);",
     "For function 'add', argument 1 was an incompatible type.", false},
    {"result kind a library cannot give", "#link \"liblinktest\"\nDOSDATE add(int a, int b);\n#endlink\nadd(1, 2);",
     "Unsupported return type for function 'add'", false},
    {"symbol the library lacks", "nosuch();", "Could not resolve the symbol 'nosuch' in the linked file.", true},
};

TEST_F(LangLinkCall, ErrorsStopTheCallBeforeItIsMade)
{
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.what);
        QFile::remove(markerPath);
        const bool ownBlock = QByteArray(c.source).startsWith("#link");
        TemplateRunOptions options;
        options.isScript = 1;
        const TemplateRun run =
            driver.Run(ownBlock ? QByteArray(c.source) : QByteArray(kLinkPrototypes) + c.source, options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.error))) << run.output.toStdString();
        EXPECT_EQ(Loaded(), c.loads);
        EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
    }
}

TEST_F(LangLinkCall, AFileThatIsNoLibraryFailsAtItsFirstCall)
{
    driver.AddFile(QStringLiteral("libtext.so"), "not a library\n");
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run("#link \"libtext\"\nint add(int a, int b);\n#endlink\nadd(1, 2);", options);
    // Compiling never looks inside the file.
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("Could not load link file. Check the file is a valid 64-bit library.")))
        << run.output.toStdString();
}

} // namespace
