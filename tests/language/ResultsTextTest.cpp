#include "RCompile.h"
#include "RFile.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

// Cell texts of result rows: values read from the file or the run, written back, names, types and comments, and
// the template's own read, write, name and comment functions.

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

class ResultsTextBase
{
protected:
    void RunAndBuild(const QByteArray& source, const char* hex)
    {
        driver.SetData(Bytes(hex));
        const TemplateRun run = driver.Run(source);
        ASSERT_EQ(0, run.compileResult) << run.output.toStdString();
        ASSERT_EQ(0, run.startResult) << run.output.toStdString();
        compile.BuildAllVariableViews(1, 1, 1, 0);
    }
    // The row of path: "name", "name/element" (opening name) or "name.member" (opening name).
    int Row(const QString& path)
    {
        RVariableViewList* list = compile.GetVariableViews(1);
        const QStringList parts = path.split(QRegularExpression("[./]"));
        int row = -1;
        for (int i = 0; i < list->GetCount(); i++)
            if (list->GetRow(i)->GetLevel() == 0 && QString::fromStdString(list->GetRow(i)->variable->name) == parts[0])
                row = i;
        if (row < 0 || parts.size() == 1)
            return row;
        compile.SetVariableViewOpen(list, row, 1, 1, 0);
        const bool element = path.contains('/');
        for (int i = row + 1; i < list->GetCount() && list->GetRow(i)->GetLevel() > 0; i++) {
            const RVariableView* child = list->GetRow(i);
            if (element ? child->element == parts[1].toLongLong()
                        : QString::fromStdString(child->variable->name) == parts[1])
                return i;
        }
        return -1;
    }
    QByteArray FileBytes()
    {
        RFile* file = driver.Document()->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
    QString Read(const QString& path, int format = 1)
    {
        return compile.ReadVariableView(compile.GetVariableViews(1), Row(path), driver.Document(), format);
    }
    int Write(const QString& path, const QString& text)
    {
        return compile.WriteVariableView(compile.GetVariableViews(1), Row(path), driver.Document(), text);
    }

    TemplateTestDriver driver;
    RTestCompile& compile = driver.compile;
};

struct ValueCase
{
    const char* name;
    const char* source;
    const char* hex;
    const char* row;
    int format;
    const char* shown;   // null: a null text
    const char* written; // null: no write
    int writeResult;
    const char* after; // the file's bytes after the write
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kFlags = "enum <uchar> F { A = 1, B = 2, C = 4 }; F f <edit=flags>;";
const char* const kPlainEnum = "enum <uchar> E { A = 1, B = 2 }; E e;";

const ValueCase kValueCases[] = {
    {"CharShowsItsCharacter", "char c;", "41", "c", 1, "65 'A'", "66 'B'", 0, "42"},
    {"UnprintableCharHasNoQuote", "char c;", "07", "c", 1, "7", nullptr, 0, nullptr},
    {"HexFormat", "ushort v;", "3412", "v", 2, "1234h", "0x20", 0, "2000"},
    {"OwnFormatOfTheVariable", "ushort v <format=hex>;", "3412", "v", 0, "1234h", nullptr, 0, nullptr},
    {"BigEndianValue", "BigEndian(); ushort v;", "1234", "v", 1, "4660", "1", 0, "0001"},
    {"FlagsEnumJoinsNames", kFlags, "05", "f", 1, "A | C", "C | A", 0, "05"},
    {"FlagsEnumUnknownNameStoresZero", kFlags, "05", "f", 1, "A | C", "X", 0, "00"},
    {"EnumShowsNameAndValue", kPlainEnum, "02", "e", 1, "B (2)", "A (1)", 0, "01"},
    {"EnumWithoutConstantShowsNumber", kPlainEnum, "09", "e", 1, "9", "7", 0, "07"},
    {"EnumUnknownNameFailsToParse", kPlainEnum, "09", "e", 1, "9", "Z", -1, "09"},
    {"CharArrayIsText", "char s[4];", "41424344", "s", 1, "ABCD", "xy", 0, "78790000"},
    {"ElementOfAnArray", "uchar a[3];", "010203", "a/1", 1, "2", "9", 0, "010903"},
    {"BitfieldWritesOnlyItsBits", "ushort lo : 4; ushort hi : 4;", "3412", "hi", 1, "3", "15", 0, "F412"},
    {"StructureHasNoValue", "struct S { uchar x; } s;", "01", "s", 1, nullptr, "1", -1, "01"},
    {"MemberOfAStructure", "struct S { uchar x; uchar y; } s;", "0102", "s.y", 1, "2", "5", 0, "0105"},
    {"NumberOutOfRange", "uchar u;", "01", "u", 1, "1", "300", -2, "01"},
    {"GuidText", "GUID g;", "00112233445566778899AABBCCDDEEFF", "g", 1, nullptr, nullptr, 0, nullptr},
    {"LocalValue", "local int n = 42; local char ch = 'A';", "00", "n", 1, "42", "1", -1, "00"},
    {"LocalCharacter", "local char ch = 'A';", "00", "ch", 1, "65 'A'", nullptr, 0, nullptr},
    {"LocalString", "local string t = \"hi\";", "00", "t", 1, "hi", nullptr, 0, nullptr},
};

class ResultsTextValues : public ResultsTextBase, public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ResultsTextValues, ShowAndWrite)
{
    const ValueCase& c = GetParam();
    RunAndBuild(c.source, c.hex);
    ASSERT_GE(Row(c.row), 0);
    const QString shown = Read(c.row, c.format);
    if (!c.shown) {
        if (QByteArray(c.name) != "GuidText") {
            EXPECT_TRUE(shown.isNull()) << shown.toStdString();
        }
    } else {
        EXPECT_EQ(QString::fromUtf8(c.shown), shown);
    }
    if (c.written) {
        EXPECT_EQ(c.writeResult, Write(c.row, QString::fromUtf8(c.written)));
        EXPECT_EQ(Bytes(c.after), FileBytes());
    }
}

INSTANTIATE_TEST_SUITE_P(ResultsText, ResultsTextValues, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

class ResultsText : public ResultsTextBase, public ::testing::Test
{
};

TEST_F(ResultsText, GuidShowsAndParses)
{
    RunAndBuild("GUID g;", "00112233445566778899AABBCCDDEEFF");
    const QString shown = Read("g");
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(0, Write("g", shown));
    EXPECT_EQ(Bytes("00112233445566778899AABBCCDDEEFF"), FileBytes());
    EXPECT_LT(Write("g", "not a guid"), 0);
}

TEST_F(ResultsText, LongCharArraysWriteZeroPaddedAndTooLongOnesShowNothing)
{
    RunAndBuild("char ok[1022]; char big[1023];", QByteArray(2045 * 2, 'F').constData());
    EXPECT_EQ(0, Write("ok", "xy"));
    const QByteArray bytes = FileBytes();
    EXPECT_EQ(QByteArray("xy") + QByteArray(1020, '\0'), bytes.left(1022));
    EXPECT_EQ(char(0xFF), bytes.at(1022));
    EXPECT_TRUE(Read("big").isNull());
    EXPECT_EQ(-1, Write("big", "xy"));
}

TEST_F(ResultsText, RowEndingPastTheFileShowsNothingAndRefusesWrites)
{
    RunAndBuild("uchar a; ushort b;", "010203");
    RVariableViewList* list = compile.GetVariableViews(1);
    list->GetRow(Row("b"))->size = 4; // the file was cut short after the run
    EXPECT_TRUE(Read("b").isNull());
    EXPECT_EQ(-1, Write("b", "1"));
    EXPECT_EQ(-90, compile.WriteVariableView(list, list->GetCount(), driver.Document(), "1"));
}

TEST_F(ResultsText, EnumTextsBothWays)
{
    RunAndBuild(kPlainEnum, "02");
    const RVariable* e = compile.GetVariableViews(1)->GetRow(Row("e"))->variable;
    int baseType = 0;
    Ruint64 flags = 0;
    const RTypedef* type = compile.FindTypedef(e->typeId, e->flags, &baseType, &flags);
    const RVariant two(1, 2);
    EXPECT_EQ("B (2)", compile.EnumToString(e, type, &two, 1, -1));
    EXPECT_EQ("B", compile.EnumToString(e, type, &two, -1, -1));
    const RVariant none(1, 9);
    EXPECT_TRUE(compile.EnumToString(e, type, &none, 1, -1).isEmpty());
    const struct
    {
        const char* text;
        const char* number;
    } cases[] = {{" B (2) ", "2"}, {"A", "1"}, {"7", "7"}, {"", ""}, {"Q (5)", "Q"}};
    for (const auto& c : cases)
        EXPECT_EQ(QString(c.number), compile.EnumToNumber(c.text, e, type)) << c.text;

    QStringList names;
    QStringList checks;
    EXPECT_EQ(2, compile.GetVariableViewEnumList(compile.GetVariableViews(1), Row("e"), driver.Document(), 1, &names,
                                                 &checks));
    EXPECT_EQ(names, (QStringList{"A (1)", "B (2)"}));
}

TEST_F(ResultsText, FlagsEditorChecksTheSetConstants)
{
    RunAndBuild(kFlags, "05");
    QStringList names;
    QStringList checks;
    EXPECT_EQ(3, compile.GetVariableViewEnumList(compile.GetVariableViews(1), Row("f"), driver.Document(), 1, &names,
                                                 &checks));
    EXPECT_EQ(checks, (QStringList{"1", "0", "1"}));
    EXPECT_EQ(-1, compile.GetVariableViewEnumList(compile.GetVariableViews(1), Row("f") + 99, driver.Document(), 1,
                                                  &names, &checks));
}

struct NameCase
{
    const char* name;
    const char* source;
    const char* row;
    int withType;
    int oneBased;
    const char* shown;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

const NameCase kNameCases[] = {
    {"Element", "int arr[4];", "arr/2", 0, 0, "arr[2]"},
    {"WholeArray", "int arr[4];", "arr", 1, 0, "int arr[4]"},
    {"DuplicateZeroBased", "uchar d; uchar x; uchar d;", "d", 0, 0, "d[1]"},
    {"DuplicateOneBased", "uchar d; uchar x; uchar d;", "d", 0, 1, "d[2]"},
    {"Bitfield", "int bits : 3;", "bits", 0, 0, "bits : 3"},
    {"SignednessOverride", "unsigned char u;", "u", 1, 0, "unsigned char u"},
    {"UnnamedStructure", "struct { uchar x; } s;", "s", 1, 0, "struct s"},
    {"NamedStructure", "struct HDR { uchar x; } s;", "s", 1, 0, "struct HDR s"},
    {"Enum", "enum <uchar> { P, Q } e;", "e", 1, 0, "enum e"},
    {"FixedName", "uchar u <name=\"Shown\">;", "u", 1, 0, "Shown"},
    {"NameFunction", "string n(uchar &v) { return \"From\" + \"Function\"; } uchar u <name=n>;", "u", 1, 0,
     "FromFunction"},
};

class ResultsTextNames : public ResultsTextBase, public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ResultsTextNames, Name)
{
    const NameCase& c = GetParam();
    RunAndBuild(c.source, "0102030405060708090A0B0C0D0E0F10");
    int row = Row(c.row);
    if (QByteArray(c.name).startsWith("Duplicate")) {
        // The second of the two rows of that name.
        RVariableViewList* list = compile.GetVariableViews(1);
        row = list->GetCount() - 1;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(QString::fromUtf8(c.shown), compile.GetVariableViewName(compile.GetVariableViews(1)->GetRow(row),
                                                                      c.withType, driver.Document(), 1, c.oneBased));
}

INSTANTIATE_TEST_SUITE_P(ResultsText, ResultsTextNames, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(ResultsText, Comments)
{
    RunAndBuild("string c(uchar &v) { return \"is \" + Str(\"%d\", v); } uchar a <comment=\"fixed\">; "
                "uchar b <comment=c>; uchar none;",
                "010203");
    RVariableViewList* list = compile.GetVariableViews(1);
    EXPECT_EQ("fixed", compile.GetVariableViewComment(list, Row("a"), driver.Document()));
    EXPECT_EQ("is 2", compile.GetVariableViewComment(list, Row("b"), driver.Document()));
    EXPECT_TRUE(compile.GetVariableViewComment(list, Row("none"), driver.Document()).isNull());
}

int gProbeCalls = 0;

TEST_F(ResultsText, ReadFunctionReturningAnIntFailsOnceAndIsNotCalledAgain)
{
    gProbeCalls = 0;
    RTestCompile::probe = [](RTestCompile*, _node*, RList*) {
        ++gProbeCalls;
        return RVariant(4, 0);
    };
    RunAndBuild("int f(uchar &v) { TestProbe(); return 5; } uchar x <read=f>;", "01");
    driver.window.statusWarnings.clear();
    EXPECT_EQ("(error)", Read("x"));
    EXPECT_TRUE(driver.window.statusWarnings.join("\n").contains("Read function 'f' should return a string."))
        << driver.window.statusWarnings.join("\n").toStdString();
    EXPECT_EQ(1, gProbeCalls);
    EXPECT_EQ("(error)", Read("x"));
    EXPECT_EQ(1, gProbeCalls);
    RTestCompile::probe = nullptr;
}

TEST_F(ResultsText, ReadFunctionsAndExpressions)
{
    RunAndBuild("string f(uchar &v) { return Str(\"<%d>\", v); } uchar x <read=f>; uchar y <read=(this + 1)>; "
                "wstring wf(uchar &v) { return L\"wide\"; } uchar z <read=wf>;",
                "050607");
    EXPECT_EQ("<5>", Read("x"));
    EXPECT_EQ("7", Read("y"));
    EXPECT_EQ("wide", Read("z"));

    // While the template runs, functions are not called and the cells stay empty.
    compile.running = 1;
    EXPECT_EQ("", Read("x"));
    compile.running = 0;
}

TEST_F(ResultsText, WriteFunctionResults)
{
    RunAndBuild("int w(uchar &v, string s) { return -3; } uchar a <write=w>;"
                "string ws(uchar &v, string s) { return s; } uchar b <write=ws>;"
                "void wv(uchar &v, string s) { WriteUByte(startof(v), Atoi(s)); } uchar c <write=wv>;",
                "010203");
    driver.window.statusWarnings.clear();
    EXPECT_EQ(251, Write("a", "9"));
    EXPECT_EQ(driver.window.statusWarnings, (QStringList{"Write function 'w' returned an error code (-3)."}));
    EXPECT_EQ(252, Write("b", "9"));
    EXPECT_EQ(-1, Write("a", "(error)"));
    EXPECT_EQ(0, Write("c", "9"));
    EXPECT_EQ(Bytes("010209"), FileBytes());
}

TEST_F(ResultsText, MissingFunctionIsReported)
{
    RunAndBuild("uchar x <read=nothere>;", "01");
    RVariableViewList* list = compile.GetVariableViews(1);
    RVariableView* row = list->GetRow(Row("x"));
    driver.window.statusWarnings.clear();
    QString text;
    EXPECT_EQ(-1, compile.ExecuteReadWriteFunction(row->variable->Attributes().readFunction, row, &text, 0,
                                                   driver.Document(), 1));
    EXPECT_EQ(driver.window.statusWarnings, (QStringList{"Read function did not exist for variable 'x'."}));
}

TEST_F(ResultsText, EndlessReadFunctionRunsOutOfItsBudget)
{
    RunAndBuild("string f(uchar &v) { while (1) ; return \"\"; } uchar x <read=f>; "
                "string g(uchar &v) { return \"fine\"; } uchar y <read=g>;",
                "0102");
    compile.functionCallLimit = 20000;
    EXPECT_EQ("(error)", Read("x"));
    EXPECT_EQ("(error)", Read("x"));
    // The budget belongs to each call: another function still runs.
    EXPECT_EQ("fine", Read("y"));
}

// A structure type's read, write and comment functions follow the type wherever its variables lie: alone, as the
// elements of arrays (optimised or not, inside other arrays too) and as members; each element passes itself.
class ReadFunctionArrays : public ResultsTextBase, public ::testing::Test
{
protected:
    // The row of a path of steps "name", "/element" and ".member", opening each row on the way.
    int Path(const QString& path)
    {
        RVariableViewList* list = compile.GetVariableViews(1);
        static const QRegularExpression step("([./]?)([^./]+)");
        int row = -1;
        for (auto it = step.globalMatch(path); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString part = match.captured(2);
            const bool element = match.captured(1) == "/";
            if (row >= 0)
                compile.SetVariableViewOpen(list, row, 1, 1, 0);
            const int level = row < 0 ? 0 : list->GetRow(row)->GetLevel() + 1;
            int found = -1;
            for (int i = row + 1; i < list->GetCount(); i++) {
                const RVariableView* child = list->GetRow(i);
                if (row >= 0 && child->GetLevel() < level)
                    break;
                if (child->GetLevel() != level)
                    continue;
                // Elements of an array that is not optimised are structures of their own, numbered as duplicates.
                const bool elementMatches =
                    child->element >= 0 ? child->element == part.toLongLong()
                                        : child->variable->duplicate >= 0 && child->variable->duplicate == part.toInt();
                if (element ? elementMatches
                            : child->element < 0 && QString::fromStdString(child->variable->name) == part) {
                    found = i;
                    break;
                }
            }
            if (found < 0)
                return -1;
            row = found;
        }
        return row;
    }
    // Texts as strings, so that a failure shows them.
    std::string Text(const QString& path)
    {
        const int row = Path(path);
        return row < 0 ? "(no row)"
                       : compile.ReadVariableView(compile.GetVariableViews(1), row, driver.Document(), 1).toStdString();
    }
    std::string Comment(const QString& path)
    {
        const int row = Path(path);
        return row < 0
                   ? "(no row)"
                   : compile.GetVariableViewComment(compile.GetVariableViews(1), row, driver.Document()).toStdString();
    }
    int WriteText(const QString& path, const QString& text)
    {
        return compile.WriteVariableView(compile.GetVariableViews(1), Path(path), driver.Document(), text);
    }
};

// RGB triples: the read function shows one, the write function takes "r,g,b", the comment sums them.
const char* const kRgbType =
    "typedef struct { uchar r; uchar g; uchar b; } RGBT <read=ReadRGB, write=WriteRGB, comment=SumRGB>;\n"
    "string ReadRGB(RGBT &c) { return Str(\"#%02X%02X%02X\", c.r, c.g, c.b); }\n"
    "void WriteRGB(RGBT &c, string s) { int r, g, b; SScanf(s, \"%d,%d,%d\", r, g, b); c.r = r; c.g = g; c.b = b; }\n"
    "string SumRGB(RGBT &c) { return Str(\"%d\", c.r + c.g + c.b); }\n";

TEST_F(ReadFunctionArrays, EveryPlacementShowsWritesAndCommentsItsOwnBytes)
{
    struct Case
    {
        const char* name;
        const char* declarations;
        const char* first;  // the row over the bytes 010203
        const char* second; // the row over the bytes 040506
    };
    const Case cases[] = {
        {"single variable", "RGBT one; RGBT next;", "one", "next"},
        {"elements of an optimised array", "RGBT arr[2];", "arr/0", "arr/1"},
        {"elements of an array not optimised", "RGBT arr[2] <optimize=false>;", "arr/0", "arr/1"},
        {"elements of an array in an array", "struct ROW { RGBT px[2]; } rows[1];", "rows/0.px/0", "rows/0.px/1"},
        {"elements of an array not optimised in an array", "struct ROW { RGBT px[2] <optimize=false>; } rows[1];",
         "rows/0.px/0", "rows/0.px/1"},
        {"members of a structure", "struct { RGBT c; RGBT d; } s;", "s.c", "s.d"},
        {"elements of an array inside a structure", "struct { RGBT cs[2]; } s;", "s.cs/0", "s.cs/1"},
        {"members of elements of an array of structures", "struct H { RGBT c; } hs[2];", "hs/0.c", "hs/1.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunAndBuild(QByteArray(kRgbType) + c.declarations, "010203040506");
        const QString next = c.second;
        EXPECT_EQ("#010203", Text(c.first));
        EXPECT_EQ("#040506", Text(next));
        EXPECT_EQ("6", Comment(c.first));
        EXPECT_EQ("15", Comment(next));
        EXPECT_EQ(0, WriteText(next, "7,8,9"));
        EXPECT_EQ(Bytes("010203070809"), FileBytes());
        EXPECT_EQ("#070809", Text(next));
        // Opening and reading the others changed nothing for the first.
        EXPECT_EQ("#010203", Text(c.first));
    }
}

TEST_F(ReadFunctionArrays, OpeningAnArrayLeavesOtherRowsOfTheTypeAlone)
{
    RunAndBuild(QByteArray(kRgbType) + "RGBT before; RGBT arr[2]; RGBT after;", "0102030405060708090a0b0c");
    EXPECT_EQ("#010203", Text("before"));
    EXPECT_EQ("#0A0B0C", Text("after"));
    // The array row itself is no single triple: whatever it shows, it is no failure of the function.
    EXPECT_NE("(error)", Text("arr"));
    EXPECT_EQ("#040506", Text("arr/0"));
    EXPECT_EQ("#070809", Text("arr/1"));
    EXPECT_EQ("#010203", Text("before"));
    EXPECT_EQ("#0A0B0C", Text("after"));
    EXPECT_NE("(error)", Text("arr"));
}

} // namespace
