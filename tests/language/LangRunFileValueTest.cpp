#include "RFile.h"
#include "RList.h"
#include "RVariable.h"
#include "RVariant.h"
#include "RVariantBits.h"
#include "TemplateTestDriver.h"
#include "TestBuiltins.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

// A file variable read as a value in an expression goes from the file's bytes straight into the value; handed to a
// call as an argument it goes through a temporary variable, the general way. Each case reads one variable both ways
// (TestProbe(v) and TestProbe(1 ? v : 0)), twice as a loop does, and both must give the same type, bytes and
// errors; the value way must really have been taken where the case says so.

namespace {

struct FileValueCase
{
    const char* name;
    const char* declarations;
    const char* read;
    bool direct;          // the value way reads it itself, rather than leaving it to the general one
    const char* expected; // what the probe saw, or the error both runs end with
    int edit = 0; // what TestProbe() does to the file before the reads: 1 writes 44 33 22 11 at 4, 2 cuts the last
                  // two bytes off
};

void PrintTo(const FileValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// The file: byte i is (i * 37 + 0x85) & 0xFF, 64 of them.
QByteArray Data()
{
    QByteArray bytes(64, '\0');
    for (int i = 0; i < bytes.size(); i++)
        bytes[i] = char((i * 37 + 0x85) & 0xFF);
    return bytes;
}

// A value as its type code and the bytes it holds: a scalar's eight, an array's elements.
std::string Describe(const RVariant* value)
{
    if (value && value->IsReference())
        value = value->data.var ? value->data.var->value : nullptr;
    if (!value)
        return "none";
    std::string text = std::to_string(value->type) + ":";
    const auto* bytes = value->IsArray() ? static_cast<const unsigned char*>(value->data.p) : value->data.bytes;
    const int count = value->IsArray() ? value->length * rvariant::ArrayElementSize(value->type) : 8;
    char hex[3];
    for (int i = 0; bytes && i < count; i++) {
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

const FileValueCase kFileValueCases[] = {
    {"Char", "FSeek(1); char v;", "v", true, ""},
    {"Uchar", "FSeek(1); uchar v;", "v", true, "1:aa00000000000000"},
    {"ShortLittle", "FSeek(2); short v;", "v", true, ""},
    {"UshortBig", "BigEndian(); FSeek(2); ushort v;", "v", true, "3:f4cf000000000000"},
    {"IntLittle", "FSeek(4); int v;", "v", true, ""},
    {"UintBig", "BigEndian(); FSeek(4); uint v;", "v", true, "5:88633e1900000000"},
    {"Int64Big", "BigEndian(); FSeek(8); int64 v;", "v", true, "6:b08b66411cf7d2ad"},
    {"Uint64Little", "FSeek(8); uint64 v;", "v", true, "7:add2f71c41668bb0"},
    {"Float", "FSeek(12); float v;", "v", true, ""},
    {"DoubleBig", "BigEndian(); FSeek(16); double v;", "v", true, ""},
    {"CharArray", "FSeek(3); char v[5];", "v", true, "100:f4193e6388"},
    {"ElementOfABigUshortArray", "BigEndian(); ushort v[3];", "v[1]", true, "3:f4cf000000000000"},
    {"MemberArrayElement", "struct S { ushort m; uint n[2]; }; FSeek(2); S s;", "s.n[1]", true, "5:add2f71c00000000"},
    {"MemberOfAnElement", "struct S { ushort m; uchar x; }; S s[3];", "s[2].m", true, "3:6388000000000000"},
    {"MemberOfAnElementByElementArray", "struct V { uchar n; char t[n & 3]; }; V v[2] <optimize=false>;", "v[1].t",
     true, "100:f4193e"},
    {"DuplicateByIndex", "uchar d; uchar d;", "d[0]", true, "1:8500000000000000"},
    {"BitfieldLittle", "ushort a : 3; ushort v : 7;", "v", true, ""},
    {"BitfieldBig", "BigEndian(); ushort a : 3; ushort v : 7;", "v", true, ""},
    {"EnumKeepsTheGeneralWay", "enum <ushort> E { A, B }; FSeek(2); E v;", "v", false, "3:cff4000000000000"},
    {"WideStringKeepsTheGeneralWay", "wchar_t v[2];", "v", false, ""},
    {"IndexPastTheArray", "uchar v[4];", "v[4]", false, "Array index out of bounds."},
    {"PastTheEndOfAShortenedFile", "FSeek(60); uint v;", "v", false, "Template read off end of file.", 2},
    {"EditedAfterTheDeclaration", "FSeek(4); uint v;", "v", true, "5:4433221100000000", 1},
};

class FileValueReads : public ::testing::TestWithParam<FileValueCase>
{
protected:
    void TearDown() override { RTestCompile::probe = nullptr; }

    struct Outcome
    {
        std::string seen; // what the probe was handed, one line a call
        std::string output;
        Ruint64 fileValueReads = 0;
    };

    Outcome Read(const std::string& argument)
    {
        const FileValueCase& c = GetParam();
        Outcome outcome;
        RTestCompile::probe = [&](RTestCompile* compile, _node*, RList* args) {
            if (args->GetCount() > 0) {
                outcome.seen += Describe(static_cast<RVariant*>(args->Get(0))) + "\n";
            } else if (c.edit == 1) {
                const unsigned char bytes[] = {0x44, 0x33, 0x22, 0x11};
                compile->targetFile->ChangeBytes(4, 4, bytes, -1, 0);
            } else if (c.edit == 2) {
                compile->targetFile->DeleteBytes(62, 2, 0);
            }
            return RVariant(4, 0);
        };
        TemplateTestDriver driver;
        driver.SetData(Data());
        const QByteArray source = QByteArray(c.declarations) + "\nTestProbe();\nlocal int k;\n" +
                                  "for (k = 0; k < 2; k++) TestProbe(" + argument.c_str() + ");\n";
        const TemplateRun run = driver.Run(source);
        outcome.output = run.output.trimmed().toStdString();
        outcome.fileValueReads = driver.compile.fileValueReads;
        return outcome;
    }
};

TEST_P(FileValueReads, AgreeWithTheGeneralWay)
{
    const FileValueCase& c = GetParam();
    const Outcome general = Read(c.read);
    const Outcome direct = Read(std::string("1 ? ") + c.read + " : 0");
    EXPECT_EQ(general.seen, direct.seen);
    EXPECT_EQ(general.output, direct.output);
    const std::string expected(c.expected);
    if (general.output.find("ERROR") != std::string::npos) {
        EXPECT_NE(general.output.find(expected), std::string::npos) << general.output;
        EXPECT_TRUE(direct.seen.empty());
    } else {
        EXPECT_TRUE(general.output.empty()) << general.output;
        ASSERT_FALSE(general.seen.empty());
        // Two passes, the same value each time.
        const std::string first = general.seen.substr(0, general.seen.find('\n') + 1);
        EXPECT_EQ(first + first, general.seen);
        if (!expected.empty()) {
            EXPECT_EQ(expected + "\n", first);
        }
    }
    // A strided array's member may come from the look-up cache on the second pass.
    if (c.direct) {
        EXPECT_LT(general.fileValueReads, direct.fileValueReads);
    } else {
        EXPECT_EQ(general.fileValueReads, direct.fileValueReads);
    }
}

INSTANTIATE_TEST_SUITE_P(LangRunFileValue, FileValueReads, ::testing::ValuesIn(kFileValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Printf takes its arguments as values: what it prints of file variables must be what the general way prints.
TEST(LangRunFileValue, PrintfPrintsWhatTheGeneralWayPrints)
{
    TemplateTestDriver driver;
    driver.SetData(Data());
    const char* arguments = "\"%d|%u|%s|%x|%d\\n\", s.m, s.n[1], t, u[1].m, b";
    const QByteArray declarations = "BigEndian(); struct S { ushort m; uint n[2]; }; S s; char t[4];\n"
                                    "LittleEndian(); S u[2]; ushort a : 5; ushort b : 6;\n";
    const TemplateRun direct = driver.Run(declarations + "Printf(" + arguments + ");");
    ASSERT_EQ(0, direct.startResult) << direct.output.toStdString();
    EXPECT_GE(driver.compile.fileValueReads, 5u);
    const TemplateRun general = driver.Run(declarations + "Printf(\"%s\", Str(" + arguments + "));");
    EXPECT_EQ(general.output.toStdString(), direct.output.toStdString());
    EXPECT_FALSE(direct.output.trimmed().isEmpty());
}

} // namespace
