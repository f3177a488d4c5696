#include "RQuickList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// Calls of user functions through whole runs: argument counts and defaults, by-value and by-reference binding,
// returns, recursion and the call stack.

namespace {

class LangFuncCall : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray::fromHex("0100000002000000030000000400000005000000")); }
    void TearDown() override { RTestCompile::probe = nullptr; }

    TemplateRun Run(const char* source, int isScript)
    {
        TemplateRunOptions options;
        options.isScript = isScript;
        return driver.Run(QByteArray(source), options);
    }

    RVariable* Variable(const char* name)
    {
        return driver.compile.variables ? driver.compile.FindVariable(driver.compile.variables.get(), name, -1)
                                        : nullptr;
    }

    TemplateTestDriver driver;
};

// A run whose program ends with "return <int>;" either gives that value or reports exactly one error.
struct CallCase
{
    const char* what;
    int isScript;
    const char* source;
    int result;        // when error is null
    const char* error; // the message the run must report, else null
};

const CallCase kCallCases[] = {
    {"default fills the missing argument", 1, "int f(int a, int b = 10) { return a + b; } return f(1);", 11, nullptr},
    {"given argument replaces the default", 1, "int f(int a, int b = 10) { return a + b; } return f(1, 2);", 3,
     nullptr},
    {"default sees the earlier parameters", 1, "int f(int a, int b = a * 2) { return b; } return f(4);", 8, nullptr},
    {"default evaluated at each call", 1,
     "local int n = 0; int next(int d = ++n) { return d; } next(); next(); return next();", 3, nullptr},
    {"too many for a range", 1, "int f(int a, int b = 1) { return a; } f(1, 2, 3);", 0,
     "Require 1 to 2 arguments when calling function 'f' but received 3."},
    {"too few for a fixed count", 1, "int g(int a, int b) { return a; } g(1);", 0,
     "Require 2 arguments when calling function 'g' but received 1."},
    {"none for one", 1, "int g(int a) { return a; } g();", 0,
     "Require 1 arguments when calling function 'g' but received 0."},
    {"unnamed parameter consumes its argument", 1, "int f(int, int b) { return b; } return f(1, 7);", 7, nullptr},
    {"by value leaves the caller's variable", 1, "void set(int a) { a = 9; } local int x = 1; set(x); return x;", 1,
     nullptr},
    {"by value converts to the parameter type", 1, "int f(uchar c) { return c; } return f(258);", 2, nullptr},
    {"by reference writes through", 1, "void inc(int &a) { a++; } local int x = 1; inc(x); inc(x); return x;", 3,
     nullptr},
    {"reference to a constant", 1, "void f(int &a) { a = 5; } f(3);", 0,
     "For function 'f', argument 1 required an l-value."},
    {"reference to an array element writes back", 1,
     "void set(int &a) { a = 42; } local int v[3]; set(v[1]); return v[0] + v[1] + v[2];", 42, nullptr},
    {"reference of another type", 1, "void f(int &a) { } local short x; f(x);", 0,
     "For function 'f', argument 1 was an incompatible type."},
    {"reference of another signedness", 1, "void f(int &a) { } local uint x; f(x);", 0,
     "For function 'f', argument 1 was an incompatible type."},
    {"array parameter gets the caller's array", 1,
     "void fill(int a[]) { a[1] = 42; } local int v[3]; fill(v); return v[1];", 42, nullptr},
    {"array parameter given a scalar", 1, "void f(int a[]) { } local int x; f(x);", 0,
     "For function 'f', argument 1 was an incompatible type."},
    {"string by value", 1, "int first(string s) { return s[1]; } return first(\"AB\");", 66, nullptr},
    {"recursion returns through every frame", 1,
     "int fact(int n) { if (n <= 1) return 1; return n * fact(n - 1); } return fact(10);", 3628800, nullptr},
    {"return inside a loop ends the function", 1,
     "int first(int n) { local int i; for (i = 0; i < 10; i++) if (i == n) return i * 10; return -1; } "
     "return first(3) + first(20);",
     29, nullptr},
    {"return value converted to the return type", 1, "uchar f() { return 300; } return f();", 44, nullptr},
    {"missing return", 1, "int f() { } f();", 0, "Return missing for function 'f'."},
    {"void function returning a value", 1, "void f() { return 1; } f();", 0,
     "Void function 'f' cannot return a value."},
    {"value that does not convert", 1, "int f() { return \"abc\"; } f();", 0,
     "Function 'f' returned an invalid value."},
    {"prototype without a body", 1, "int f(int a); f(1);", 0, "No body was found for function 'f'."},
    {"unknown function", 1, "Nowhere(1);", 0, "Function 'Nowhere' not found."},
    {"prototype default used by the definition", 1,
     "int f(int a, int b = 5); int f(int a, int b) { return a + b; } "
     "return f(1);",
     6, nullptr},
    {"calls as arguments of calls", 1,
     "int add(int a, int b) { return a + b; } return add(add(1, 2), add(add(3, 4), Strlen(Str(\"%d\", 12345))));", 15,
     nullptr},
    {"a built-in's own default among the arguments, call after call", 1,
     "local int i, n; for (i = 0; i < 3; i++) n += Strlen(SubStr(\"abcdef\", i)); return n;", 15, nullptr},
    {"a constant text argument after another of its length", 1,
     "return Strcmp(Str(\"%s\", \"ab\") + Str(\"%s\", \"cd\"), \"abcd\") == 0;", 1, nullptr},
    {"function_exists of a built-in", 1, "return function_exists(Exit);", 1, nullptr},
    {"function_exists of a user function", 1, "void mine() { } return function_exists(mine);", 1, nullptr},
    {"function_exists of nothing", 1, "return function_exists(NotThere);", 0, nullptr},
    {"struct by value", 0, "struct S { int a; }; void f(S s) { } S s; f(s);", 0,
     "For function 'f', struct or union argument 1 must be passed by reference."},
    {"struct by reference reads its members", 0,
     "struct S { int a; int b; }; int sum(S &s) { return s.a + s.b; } S s; return sum(s);", 3, nullptr},
    {"struct reference of another struct type", 0,
     "struct S { int a; }; struct T { int a; }; void f(S &s) { } T t; f(t);", 0,
     "For function 'f', argument 1 was an incompatible type."},
    {"file variable by value", 0, "int twice(int v) { return v * 2; } int a; int b; return twice(b);", 4, nullptr},
};

TEST_F(LangFuncCall, CallsBindArgumentsAndReturn)
{
    for (const CallCase& c : kCallCases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source, c.isScript);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (c.error) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.error))) << run.output.toStdString();
            continue;
        }
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        int value = -12345;
        EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
        EXPECT_EQ(value, c.result);
        // Every frame is gone once the program is back at top level.
        EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
        EXPECT_EQ(driver.compile.locals, nullptr);
        EXPECT_EQ(driver.compile.runningFunction, nullptr);
    }
}

TEST_F(LangFuncCall, RecursionStopsAtTheFrameLimit)
{
    const TemplateRun run = Run("local int depth = 0; void down() { depth++; down(); } down();", 1);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Functions nested too deeply. Check for infinite recursion.")))
        << run.output.toStdString();
    // Frames 1 to 249 ran their body; pushing the 250th failed before it.
    RVariable* depth = Variable("depth");
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(depth->value, nullptr);
    EXPECT_EQ(depth->value->data.i, RCompile::kMaxCallDepth);
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
}

TEST_F(LangFuncCall, DeepExpressionsInDeepRecursionEndAsAnError)
{
    // Each of the allowed frames nests thousands of evaluations: far more machine stack than any thread has.
    const QByteArray source = "local int calls = 0; int f(int n) { calls++; return " + QByteArray("- ").repeated(4000) +
                              " f(n + 1); } local int x = f(0);";
    const TemplateRun run = Run(source.constData(), 1);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Functions nested too deeply. Check for infinite recursion.")))
        << run.output.toStdString();
    // The machine stack ran short long before the frame limit.
    RVariable* calls = Variable("calls");
    ASSERT_NE(calls, nullptr);
    EXPECT_LT(calls->value->data.i, RCompile::kMaxCallDepth);
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
}

TEST_F(LangFuncCall, RecursiveStructsStopWithTheirOwnWord)
{
    driver.SetData(QByteArray(1000, '\0'));
    const TemplateRun run = Run("struct R; struct R (int n) { uchar b; R next(n + 1); }; R r(0);", 0);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Structs nested too deeply. Check for infinite recursion.")))
        << run.output.toStdString();
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
}

TEST_F(LangFuncCall, StructPassedByReferenceKeepsMembersMadeInside)
{
    // An on-demand structure gets its members only when read; reading them through the parameter fills the caller's
    // variable, which keeps them after the call.
    const TemplateRun run =
        Run("struct S { int a; int b; }; int second(S &s) { return s.b; } S s <size=8>; return second(s);", 0);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    int value = 0;
    EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
    EXPECT_EQ(value, 2);
    RVariable* s = Variable("s");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->children, nullptr);
    ASSERT_EQ(s->children->GetCount(), 2);
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(static_cast<RVariable*>(s->children->Get(i))->parent, s);
}

TEST_F(LangFuncCall, CallStackShowsEachCallSite)
{
    std::vector<int> depths;
    std::vector<int> lines;
    RTestCompile::probe = [&](RTestCompile* compile, _node*, RList*) {
        depths.push_back(compile->GetCallStackSize());
        for (int i = 0; i < compile->GetCallStackSize(); i++) {
            QString file;
            lines.push_back(compile->GetCallStackLineAndFile(i, &file));
            EXPECT_EQ(file, driver.TemplatePath());
        }
        QString untouched = QStringLiteral("x");
        EXPECT_EQ(compile->GetCallStackLineAndFile(compile->GetCallStackSize(), &untouched), -1);
        EXPECT_EQ(compile->GetCallStackLineAndFile(-1, &untouched), -1);
        EXPECT_EQ(untouched, QStringLiteral("x"));
        return RVariant(4, 0);
    };
    const TemplateRun run = Run("void inner()\n{\n    TestProbe();\n}\nvoid outer()\n{\n    inner();\n}\n"
                                "TestProbe();\nouter();\n",
                                1);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(depths, (std::vector<int>{0, 2}));
    // Lines from 0: outer() is called on line 9, inner() on line 6.
    EXPECT_EQ(lines, (std::vector<int>{9, 6}));
}

TEST_F(LangFuncCall, ErrorInsideACallLeavesNoFrame)
{
    const TemplateRun run = Run("int bad(int a) { return a / 0; } int outer(int b) { return bad(b); } outer(1);", 1);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
    EXPECT_EQ(driver.compile.locals, nullptr);
    EXPECT_EQ(driver.compile.runningFunction, nullptr);
    EXPECT_EQ(driver.compile.argumentDepth, 0);
}

TEST_F(LangFuncCall, ErrorWhileEvaluatingArgumentsLeavesTheirLevelsFree)
{
    // The error comes from the innermost argument, with two calls' arguments half evaluated around it.
    TemplateRun run = Run("int bad(int a) { return a / 0; } int two(int a, int b) { return a + b; } "
                          "two(Strlen(\"abc\"), two(4, bad(1)));",
                          1);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("Division by zero.")) << run.output.toStdString();
    EXPECT_EQ(driver.compile.argumentDepth, 0);

    // The same compile runs the next program's calls from the outermost level again.
    run = Run("int two(int a, int b) { return a + b; } return two(Strlen(\"abc\"), two(4, 5));", 1);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    int value = 0;
    EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(driver.compile.argumentDepth, 0);
}

} // namespace

namespace {

TEST_F(LangFuncCall, StructsWithoutParametersHitTheLimitToo)
{
    driver.SetData(QByteArray(1000, '\0'));
    const TemplateRun run = Run("struct R; struct R { uchar b; R next; }; R r;", 0);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Structs nested too deeply. Check for infinite recursion.")))
        << run.output.toStdString();
}

TEST_F(LangFuncCall, UnionsNameThemselves)
{
    driver.SetData(QByteArray(1000, '\0'));
    const TemplateRun run = Run("union U; union U (int n) { uchar b; U next(n); }; U u(0);", 0);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Unions nested too deeply. Check for infinite recursion.")))
        << run.output.toStdString();
}

} // namespace
