#include "ERuntimeError.h"
#include "RNode.h"
#include "RNodeBuilders.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "ReadFunctionText.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// Functions and expressions that attributes attach to variables: size, colour, hidden and read.

namespace {

class LangFuncAttached : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver.SetData(QByteArray::fromHex("01000000020000000300000004000000050000000600000007000000"));
    }
    void TearDown() override { RTestCompile::probe = nullptr; }

    TemplateRun Run(const char* source)
    {
        const TemplateRun run = driver.Run(QByteArray(source));
        EXPECT_EQ(run.compileResult, 0) << run.output.toStdString();
        return run;
    }

    RVariable* Top(const char* name)
    {
        return driver.compile.variables ? driver.compile.FindVariable(driver.compile.variables.get(), name, -1)
                                        : nullptr;
    }

    static RVariable* Member(RVariable* structure, const char* name)
    {
        return structure && structure->children ? static_cast<RVariable*>(structure->children->Find(name)) : nullptr;
    }

    TemplateTestDriver driver;
};

TEST_F(LangFuncAttached, SizeComesFromTheAttribute)
{
    const struct
    {
        const char* what;
        const char* source;
        Rint64 size;
        int bodyRuns; // TestProbe calls in the structure body while declaring
    } cases[] = {
        {"constant", "struct S { TestProbe(); int a; }; S s <size=16>; int after;", 16, 0},
        {"named function",
         "struct S { TestProbe(); int a; }; int64 GetSize(S &s) { return 12; } S s <size=GetSize>; "
         "int after;",
         12, 0},
        {"function reading the bytes at the structure",
         "struct S { TestProbe(); int a; }; int64 GetSize(S &s) { return ReadInt(startof(s)) * 4; } "
         "uchar pad[4]; S s <size=GetSize>; int after;",
         8, 0},
        {"expression", "struct S { TestProbe(); int a; }; S s <size=(3 * 4)>; int after;", 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int probes = 0;
        RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
            ++probes;
            return RVariant(4, 0);
        };
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        RVariable* s = Top("s");
        RVariable* after = Top("after");
        ASSERT_NE(s, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(s->size, c.size);
        EXPECT_EQ(after->start, s->start + c.size);
        EXPECT_EQ(probes, c.bodyRuns);
        // The size function's flag is back once the function has run.
        EXPECT_NE(s->flags & FLAG_SIZE_FUNC, 0u);
    }
}

TEST_F(LangFuncAttached, SizeFunctionErrors)
{
    const struct
    {
        const char* what;
        const char* source;
        const char* error;
    } cases[] = {
        {"string from a named function",
         "struct S { int a; }; string GetSize(S &s) { return \"x\"; } S s <size=GetSize>;",
         "Size function 'GetSize' should return an int64."},
        {"string from an expression", "struct S { int a; }; string Text() { return \"x\"; } S s <size=(Text())>;",
         "Size function expression should return an int64."},
        {"function that takes no argument", "struct S { int a; }; int64 GetSize() { return 4; } S s <size=GetSize>;",
         "Require 0 arguments when calling function 'GetSize' but received 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source);
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.error))) << run.output.toStdString();
        EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
    }
}

// ExecuteSizeFunction on records made by hand, outside a declaration.
TEST_F(LangFuncAttached, ExecuteSizeFunctionRecords)
{
    ASSERT_EQ(Run("int64 Twice(int &v) { return v * 2; } int a; int b;").startResult, 0);
    RCompile& compile = driver.compile;
    RVariable* b = Top("b");
    ASSERT_NE(b, nullptr);
    _node* node = compile.NewNode();
    node->kind = NODE_DECLARATOR;

    // A positive constant is the answer without any call; nothing named "Nothing" exists.
    const int constant = compile.AddCustomFunction("Nothing", 20, nullptr);
    EXPECT_EQ(compile.ExecuteSizeFunction(node, constant, b, RCompile::kFunctionSize), 20);

    const int named = compile.AddCustomFunction("Twice", 0, nullptr);
    for (int kind : {RCompile::kFunctionSize, RCompile::kFunctionFgColor, RCompile::kFunctionHidden}) {
        EXPECT_EQ(compile.ExecuteSizeFunction(node, named, b, kind), 4) << kind;
        EXPECT_EQ(compile.GetCallStackSize(), 0);
    }

    const int missing = compile.AddCustomFunction("Missing", 0, nullptr);
    driver.receiver.log.clear();
    EXPECT_THROW(compile.ExecuteSizeFunction(node, missing, b, RCompile::kFunctionFgColor), ERuntimeError);
    EXPECT_TRUE(driver.receiver.PlainOutput().contains(QStringLiteral("Size function 'Missing' was not found.")))
        << driver.receiver.PlainOutput().toStdString();
}

TEST_F(LangFuncAttached, KindWordsNameTheFailingFunction)
{
    const struct
    {
        int kind;
        const char* word;
    } cases[] = {
        {RCompile::kFunctionSize, "Size"},         {RCompile::kFunctionFgColor, "Fgcolor"},
        {RCompile::kFunctionBgColor, "Bgcolor"},   {RCompile::kFunctionDisasm, "Disasm"},
        {RCompile::kFunctionHidden, "Hidden"},     {RCompile::kFunctionPos, "pos"},
        {RCompile::kFunctionLocalPos, "localpos"}, {99, "A"},
    };
    ASSERT_EQ(Run("string Text(int &v) { return \"no\"; } int a;").startResult, 0);
    RCompile& compile = driver.compile;
    _node* node = compile.NewNode();
    node->kind = NODE_DECLARATOR;
    const int text = compile.AddCustomFunction("Text", 0, nullptr);
    for (const auto& c : cases) {
        driver.receiver.log.clear();
        EXPECT_THROW(compile.ExecuteSizeFunction(node, text, Top("a"), c.kind), ERuntimeError);
        const QString expected =
            QString::fromLatin1(c.word) + QStringLiteral(" function 'Text' should return an int64.");
        EXPECT_TRUE(driver.receiver.PlainOutput().contains(expected)) << driver.receiver.PlainOutput().toStdString();
    }
}

TEST_F(LangFuncAttached, HiddenAndColourFunctionsTakeEffect)
{
    const TemplateRun run = Run("int Hide(int &v) { return v == 2; }\n"
                                "struct S { int a; int b <fgcolor=0x00FF00>; };\n"
                                "int Colour(S &s) { return 0x0000FF; }\n"
                                "int one <hidden=Hide>;\n"
                                "int two <hidden=Hide>;\n"
                                "S s <fgcolor=Colour>;\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* one = Top("one");
    RVariable* two = Top("two");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->flags & FLAG_HIDDEN, 0u);
    EXPECT_NE(two->flags & FLAG_HIDDEN, 0u);
    RVariable* s = Top("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->color.fore, 0x0000FF);
    ASSERT_NE(Member(s, "a"), nullptr);
    ASSERT_NE(Member(s, "b"), nullptr);
    EXPECT_EQ(Member(s, "a")->color.fore, 0x0000FF);
    EXPECT_EQ(Member(s, "b")->color.fore, 0x00FF00);
}

TEST_F(LangFuncAttached, ReadFunctionsGiveText)
{
    const TemplateRun run = Run("string Show(int &v) { local string s; SPrintf(s, \"v=%d\", v); return s; }\n"
                                "struct S { int a; int b; };\n"
                                "string Sum(S &s) { local string t; SPrintf(t, \"%d+%d\", s.a, s.b); return t; }\n"
                                "int first <read=Show>;\n"
                                "S pair <read=Sum>;\n"
                                "int plain;\n"
                                "int third <read=(this * 10)>;\n"
                                "int bad <read=Broken>;\n"
                                "int Broken(int &v) { return v / 0; }\n"
                                // Declarations in a read function make locals, as in a script.
                                "string Declare(int &v) { string s; int n = v * 2; SPrintf(s, \"%d\", n); return s; }\n"
                                "int declared <read=Declare>;\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    const struct
    {
        const char* name;
        const char* text; // null: no read function
    } cases[] = {
        {"first", "v=1"}, {"pair", "2+3"}, {"plain", nullptr}, {"third", "50"}, {"bad", "(error)"}, {"declared", "14"},
    };
    for (const auto& c : cases) {
        RVariable* variable = Top(c.name);
        ASSERT_NE(variable, nullptr) << c.name;
        const QString text = R_ReadFunctionText(&driver.compile, variable);
        if (c.text) {
            EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name << driver.receiver.PlainOutput().toStdString();
        } else {
            EXPECT_TRUE(text.isNull()) << c.name;
        }
    }
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
    EXPECT_EQ(driver.compile.runningFunction, nullptr);
    EXPECT_EQ(Top("s"), nullptr);
    EXPECT_EQ(Top("n"), nullptr);
}

} // namespace
