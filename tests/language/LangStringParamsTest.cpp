#include "RFile.h"
#include "RUndoStack.h"
#include "RVariable.h"
#include "ReadFunctionText.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <ostream>

// String parameters of user functions and structures: without '&' a string is a value like an int, so the function
// gets a converted copy of whatever it was given (char arrays of the file or of locals, members, elements,
// constants, expressions); with '&' it aliases the caller's variable. Other array parameters keep passing the
// caller's array.

namespace {

// The bytes every case runs on:
//   0  char top[4]            "AB" 00 "D"   (text ends at the zero byte)
//   4  struct { char n[4]; }  "WXYZ"        (no zero: all four elements)
//   8  struct P { uchar k; char m[4]; } arr[2]: 01 "abc" 00, 02 "defg"
//   18 wchar_t w[3]           "hi" 0
const char kHex[] = "41420044 5758595A 0161626300 0264656667 680069000000";

#define FILE_VARIABLES                                                                                                 \
    "char top[4];\n"                                                                                                   \
    "struct ONE { char n[4]; } one;\n"                                                                                 \
    "struct P { uchar k; char m[4]; };\n"

#define ECHO "string E(string s) { return s; }\n"
#define APPEND "void M(string s) { s += \"X\"; }\n"
#define APPEND_REF "void R(string &s) { s += \"X\"; }\n"

struct StringParamCase
{
    const char* name;
    int isScript;
    const char* source;
    const char* output; // the whole output of a run that ends well
    const char* error;  // else the message the run must end with

    friend void PrintTo(const StringParamCase& c, std::ostream* os) { *os << c.name; }
};

const StringParamCase kCases[] = {
    // The reference case: a by-value int never reaches the caller's variable.
    {"IntByValueLeavesTheCallersVariable", 1, "void Set(int a) { a = 9; } local int x = 1; Set(x); Printf(\"%d\", x);",
     "1", nullptr},

    {"FileCharArrayUpToItsZeroByte", 0, FILE_VARIABLES ECHO "Printf(\"[%s] %d\", E(top), Strlen(E(top)));", "[AB] 2",
     nullptr},
    {"StructureMemberWithoutZeroByte", 0, FILE_VARIABLES ECHO "Printf(\"[%s] %d\", E(one.n), Strlen(E(one.n)));",
     "[WXYZ] 4", nullptr},
    {"MemberOfAnElementOfAnUnoptimisedArray", 0,
     FILE_VARIABLES "P arr[2] <optimize=false>;\n" ECHO "Printf(\"[%s][%s]\", E(arr[0].m), E(arr[1].m));",
     "[abc][defg]", nullptr},
    {"MemberOfAnElementOfAnOptimisedArray", 0,
     FILE_VARIABLES "P arr[2];\n" ECHO "Printf(\"[%s][%s]\", E(arr[0].m), E(arr[1].m));", "[abc][defg]", nullptr},
    {"LocalCharArray", 1, ECHO "local char b[4]; b[0] = 'h'; b[1] = 'i'; Printf(\"[%s]\", E(b));", "[hi]", nullptr},
    {"LocalString", 1, ECHO "local string t = \"abc\"; Printf(\"[%s]\", E(t));", "[abc]", nullptr},
    {"Constant", 1, ECHO "Printf(\"[%s]\", E(\"lit\"));", "[lit]", nullptr},
    {"Expression", 1, ECHO "Printf(\"[%s]\", E(Str(\"%d\", 5)));", "[5]", nullptr},
    {"ElementOfALocalCharArrayConverts", 1, ECHO "local char b[2] = \"q\"; Printf(\"[%s]\", E(b[0]));", "[q]", nullptr},

    {"ByValueLeavesTheCallersString", 1, APPEND "local string t = \"abc\"; M(t); Printf(\"[%s]\", t);", "[abc]",
     nullptr},
    // A template may not assign to the file: a parameter that wrote through would end the run.
    {"ByValueInsideATemplateWritesNothing", 0,
     FILE_VARIABLES APPEND "M(top); M(one.n); Printf(\"[%s][%s]\", top, one.n);", "[AB][WXYZ]", nullptr},
    {"ByValueChangesOnlyTheCopy", 1,
     "string Twice(string s) { s += s; return s; } local string t = \"ab\"; Printf(\"[%s][%s]\", Twice(t), t);",
     "[abab][ab]", nullptr},

    {"ByReferenceWritesThrough", 1, APPEND_REF "local string t = \"abc\"; R(t); Printf(\"[%s]\", t);", "[abcX]",
     nullptr},
    {"ByReferenceNeedsAVariable", 1, APPEND_REF "R(\"abc\");", nullptr,
     "For function 'R', argument 1 required an l-value."},
    {"ByReferenceRefusesAFileCharArray", 0, FILE_VARIABLES APPEND_REF "R(top);", nullptr,
     "For function 'R', argument 1 was an incompatible type."},
    {"ByReferenceRefusesACharArray", 1, APPEND_REF "local char b[4]; R(b);", nullptr,
     "For function 'R', argument 1 was an incompatible type."},

    {"WideFromAWideArray", 0,
     "FSeek(18); wchar_t w[3];\nwstring W(wstring s) { return s; }\n"
     "Printf(\"[%s] %d\", WStringToString(W(w)), WStrlen(W(w)));",
     "[hi] 2", nullptr},
    {"WideFromAString", 1,
     "wstring W(wstring s) { return s; } local string t = \"abc\"; "
     "Printf(\"[%s] %d\", WStringToString(W(t)), WStrlen(W(t)));",
     "[abc] 3", nullptr},
    {"StringFromAWideString", 1,
     "string S(string s) { return s; } local wstring t = L\"xyz\"; Printf(\"[%s] %d\", S(t), Strlen(S(t)));", "[xyz] 3",
     nullptr},
    {"WideByValueLeavesTheCaller", 1,
     "void N(wstring s) { s += L\"!\"; } local wstring t = L\"ab\"; N(t); Printf(\"[%s]\", WStringToString(t));",
     "[ab]", nullptr},

    {"IntGivenACharArray", 1, "int I(int v) { return v; } local char b[4]; I(b);", nullptr,
     "For function 'I', argument 1 was an incompatible type."},
    {"StructureGivenByValue", 0, FILE_VARIABLES "void F(ONE o) { } F(one);", nullptr,
     "For function 'F', struct or union argument 1 must be passed by reference."},
    {"StringGivenAStructure", 0, FILE_VARIABLES ECHO "E(one);", nullptr,
     "For function 'E', argument 1 was an incompatible type."},
    {"CharArrayParameterStillGetsTheCallersArray", 1,
     "void C(char c[]) { c[0] = 'z'; } local char b[4] = \"abc\"; C(b); Printf(\"[%s]\", b);", "[zbc]", nullptr},
    {"CharArrayParameterStillChecksTheType", 1, "void C(char c[]) { } local uchar b[4]; C(b);", nullptr,
     "For function 'C', argument 1 was an incompatible type."},

    {"StructureParameterGetsACopy", 0,
     FILE_VARIABLES "struct T (string tag) { tag += \"X\"; Printf(\"[%s]\", tag); uchar b; };\n"
                    "local string name = \"abc\"; T t1(name); T t2(top); Printf(\"[%s][%s]\", name, top);",
     "[abcX][ABX][abc][AB]", nullptr},
};

class LangStringParams : public ::testing::TestWithParam<StringParamCase>
{
};

TEST_P(LangStringParams, RunGivesItsOutputOrError)
{
    const StringParamCase& c = GetParam();
    TemplateTestDriver driver;
    const QByteArray bytes = QByteArray::fromHex(QByteArray(kHex).replace(' ', ""));
    driver.SetData(bytes);
    TemplateRunOptions options;
    options.isScript = c.isScript;
    const TemplateRun run = driver.Run(QByteArray(c.source), options);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    if (c.error) {
        EXPECT_EQ(run.startResult, -2) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.error))) << run.output.toStdString();
    } else {
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.output.trimmed().toStdString(), c.output);
    }
    EXPECT_EQ(driver.compile.GetCallStackSize(), 0);
    // No case writes: a copy that wrote through would show here.
    RFile* file = driver.Document()->GetFile();
    QByteArray after(int(file->GetSize()), 0);
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(after.data()), 1);
    EXPECT_EQ(after.toHex().toStdString(), bytes.toHex().toStdString());
}

INSTANTIATE_TEST_SUITE_P(, LangStringParams, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StringParamCase>& info) {
                             return std::string(info.param.name);
                         });

// A script may edit the file through its template's variables, so there a parameter that wrote through would.
TEST(LangStringParamsScript, ByValueLeavesTheTemplatesFileVariables)
{
    TemplateTestDriver driver;
    const QByteArray bytes = QByteArray::fromHex(QByteArray(kHex).replace(' ', ""));
    driver.SetData(bytes);
    ASSERT_EQ(driver.Run(FILE_VARIABLES).startResult, 0);
    RFile* file = driver.Document()->GetFile();
    const int undoBefore = file->GetUndoStack()->GetUndoCount();

    const QString scriptPath =
        driver.AddFile(QStringLiteral("edit.1sc"), APPEND "M(top); M(one.n); Printf(\"[%s][%s]\", top, one.n);");
    RCompile script;
    script.connect = &driver.bridge;
    ASSERT_EQ(0,
              script.Compile(scriptPath, 1, scriptPath, driver.Document(), &driver.compile, 0, 0, 0, {}, 0, 0, 0, 0));
    ASSERT_EQ(0, script.Start()) << driver.receiver.PlainOutput().toStdString();
    EXPECT_TRUE(driver.receiver.PlainOutput().contains(QStringLiteral("[AB][WXYZ]")))
        << driver.receiver.PlainOutput().toStdString();

    QByteArray after(int(file->GetSize()), 0);
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(after.data()), 1);
    EXPECT_EQ(after.toHex().toStdString(), bytes.toHex().toStdString());
    EXPECT_EQ(file->GetUndoStack()->GetUndoCount(), undoBefore);
}

// Attached functions are called through the same frames: a read function may take the variable as a string.
TEST(LangStringParamsAttached, ReadFunctionTakesTheVariableAsAString)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex(QByteArray(kHex).replace(' ', "")));
    const TemplateRun run = driver.Run("string Show(string s) { s += \"!\"; return s; }\n"
                                       "string ShowRef(string &s) { return s; }\n"
                                       "string ShowInt(int v) { return Str(\"%d\", v); }\n"
                                       "char top[4] <read=Show>; struct ONE { char n[4] <read=Show>; } one;\n"
                                       "char third[4] <read=ShowRef>; FSeek(13); uchar u <read=ShowInt>;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariable* top = driver.compile.FindVariable(driver.compile.variables.get(), "top", -1);
    RVariable* one = driver.compile.FindVariable(driver.compile.variables.get(), "one", -1);
    RVariable* third = driver.compile.FindVariable(driver.compile.variables.get(), "third", -1);
    ASSERT_TRUE(top && one && third && one->children);
    EXPECT_EQ(R_ReadFunctionText(&driver.compile, top).toStdString(), "AB!");
    EXPECT_EQ(R_ReadFunctionText(&driver.compile, static_cast<RVariable*>(one->children->Get(0))).toStdString(),
              "WXYZ!");
    RVariable* u = driver.compile.FindVariable(driver.compile.variables.get(), "u", -1);
    EXPECT_EQ(R_ReadFunctionText(&driver.compile, u).toStdString(), "2");
    // A reference parameter still wants a variable of its own type.
    EXPECT_EQ(R_ReadFunctionText(&driver.compile, third).toStdString(), "(error)");
}

} // namespace
