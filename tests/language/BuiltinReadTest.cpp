#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <string>

// Typed reads, strings and lines, byte blocks and conversions, and the data window that script positions live in.

namespace {

// Expected values worked out independently with Python's struct module.
const char* const kFixture = "003c81ff7f800102"
                             "9a9999999999f13f"
                             "0000c03f41424344";

struct TypedCase
{
    const char* reader;
    int position;
    int bigEndian;
    int type;
    unsigned long long bits; // integers: the value's two's-complement bits
    double real;             // floating types
};

const TypedCase kTypedCases[] = {
    {"ReadByte", 0, 0, 0, 0x0ull, 0.0},
    {"ReadByte", 0, 1, 0, 0x0ull, 0.0},
    {"ReadByte", 2, 0, 0, 0xFFFFFFFFFFFFFF81ull, 0.0},
    {"ReadByte", 2, 1, 0, 0xFFFFFFFFFFFFFF81ull, 0.0},
    {"ReadByte", 3, 0, 0, 0xFFFFFFFFFFFFFFFFull, 0.0},
    {"ReadByte", 3, 1, 0, 0xFFFFFFFFFFFFFFFFull, 0.0},
    {"ReadUByte", 0, 0, 1, 0x0ull, 0.0},
    {"ReadUByte", 0, 1, 1, 0x0ull, 0.0},
    {"ReadUByte", 2, 0, 1, 0x81ull, 0.0},
    {"ReadUByte", 2, 1, 1, 0x81ull, 0.0},
    {"ReadUByte", 3, 0, 1, 0xFFull, 0.0},
    {"ReadUByte", 3, 1, 1, 0xFFull, 0.0},
    {"ReadShort", 0, 0, 2, 0x3C00ull, 0.0},
    {"ReadShort", 0, 1, 2, 0x3Cull, 0.0},
    {"ReadShort", 2, 0, 2, 0xFFFFFFFFFFFFFF81ull, 0.0},
    {"ReadShort", 2, 1, 2, 0xFFFFFFFFFFFF81FFull, 0.0},
    {"ReadShort", 3, 0, 2, 0x7FFFull, 0.0},
    {"ReadShort", 3, 1, 2, 0xFFFFFFFFFFFFFF7Full, 0.0},
    {"ReadUShort", 0, 0, 3, 0x3C00ull, 0.0},
    {"ReadUShort", 0, 1, 3, 0x3Cull, 0.0},
    {"ReadUShort", 2, 0, 3, 0xFF81ull, 0.0},
    {"ReadUShort", 2, 1, 3, 0x81FFull, 0.0},
    {"ReadUShort", 3, 0, 3, 0x7FFFull, 0.0},
    {"ReadUShort", 3, 1, 3, 0xFF7Full, 0.0},
    {"ReadInt", 3, 0, 4, 0x1807FFFull, 0.0},
    {"ReadInt", 3, 1, 4, 0xFFFFFFFFFF7F8001ull, 0.0},
    {"ReadInt", 16, 0, 4, 0x3FC00000ull, 0.0},
    {"ReadInt", 16, 1, 4, 0xC03Full, 0.0},
    {"ReadUInt", 3, 0, 5, 0x1807FFFull, 0.0},
    {"ReadUInt", 3, 1, 5, 0xFF7F8001ull, 0.0},
    {"ReadUInt", 16, 0, 5, 0x3FC00000ull, 0.0},
    {"ReadUInt", 16, 1, 5, 0xC03Full, 0.0},
    {"ReadInt64", 2, 0, 6, 0x999A0201807FFF81ull, 0.0},
    {"ReadInt64", 2, 1, 6, 0x81FF7F8001029A99ull, 0.0},
    {"ReadInt64", 8, 0, 6, 0x3FF199999999999Aull, 0.0},
    {"ReadInt64", 8, 1, 6, 0x9A9999999999F13Full, 0.0},
    {"ReadQuad", 2, 0, 6, 0x999A0201807FFF81ull, 0.0},
    {"ReadQuad", 2, 1, 6, 0x81FF7F8001029A99ull, 0.0},
    {"ReadQuad", 8, 0, 6, 0x3FF199999999999Aull, 0.0},
    {"ReadQuad", 8, 1, 6, 0x9A9999999999F13Full, 0.0},
    {"ReadUInt64", 2, 0, 7, 0x999A0201807FFF81ull, 0.0},
    {"ReadUInt64", 2, 1, 7, 0x81FF7F8001029A99ull, 0.0},
    {"ReadUInt64", 8, 0, 7, 0x3FF199999999999Aull, 0.0},
    {"ReadUInt64", 8, 1, 7, 0x9A9999999999F13Full, 0.0},
    {"ReadUQuad", 2, 0, 7, 0x999A0201807FFF81ull, 0.0},
    {"ReadUQuad", 2, 1, 7, 0x81FF7F8001029A99ull, 0.0},
    {"ReadUQuad", 8, 0, 7, 0x3FF199999999999Aull, 0.0},
    {"ReadUQuad", 8, 1, 7, 0x9A9999999999F13Full, 0.0},
    {"ReadFloat", 3, 0, 8, 0, 4.720343942001363e-38},
    {"ReadFloat", 3, 1, 8, 0, -3.396177732054556e+38},
    {"ReadFloat", 16, 0, 8, 0, 1.5},
    {"ReadFloat", 16, 1, 8, 0, 6.896490392174587e-41},
    {"ReadDouble", 2, 0, 9, 0, -2.390930146107847e-185},
    {"ReadDouble", 2, 1, 9, 0, -4.7033570013662654e-299},
    {"ReadDouble", 8, 0, 9, 0, 1.1},
    {"ReadDouble", 8, 1, 9, 0, -1.5423487136706484e-180},
    {"ReadHFloat", 0, 0, 15, 0, 1.0},
    {"ReadHFloat", 0, 1, 15, 0, 3.5762786865234375e-06},
    {"ReadHFloat", 2, 1, 15, 0, -3.045797348022461e-05},
};

struct ErrorCase
{
    const char* what;
    std::string source;
    const char* message; // null: the run returns result
    long long result;
};

class BuiltinRead : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray::fromHex(kFixture)); }

    TemplateRun Run(const std::string& source, int isScript = 1, TemplateRunOptions options = TemplateRunOptions())
    {
        options.isScript = isScript;
        return driver.Run(QByteArray::fromStdString(source), options);
    }
    const RVariant* Returned() const { return driver.compile.returnValue.get(); }
    long long ReturnedInt64() const
    {
        RVariant value;
        EXPECT_GE(value.Cast(Returned(), 6), 0);
        return value.data.q;
    }
    // The elements of a returned string, terminators included.
    std::vector<int> Elements() const
    {
        std::vector<int> out;
        const RVariant* value = Returned();
        for (int i = 0; value && i < value->length; ++i)
            out.push_back(value->type == RVariant::kWString ? static_cast<const char16_t*>(value->data.p)[i]
                                                            : static_cast<const char*>(value->data.p)[i]);
        return out;
    }
    void ExpectError(const TemplateRun& run, const char* message, int line = 1)
    {
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(message))) << run.output.toStdString();
        ASSERT_FALSE(run.errorLines.empty());
        EXPECT_EQ(run.errorLines.back().line, line);
    }

    // Each case either fails with its message (on line 1, or 2 for a two-line source) or returns its result.
    template <size_t N> void ExpectCases(const ErrorCase (&cases)[N])
    {
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(c.what);
            const TemplateRun run = Run(c.source);
            if (c.message) {
                ExpectError(run, c.message, c.source.find('\n') == std::string::npos ? 1 : 2);
            } else {
                ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
                EXPECT_EQ(ReturnedInt64(), c.result);
            }
        }
    }

    TemplateTestDriver driver;
};

TEST_F(BuiltinRead, EveryReaderInBothByteOrders)
{
    for (const TypedCase& c : kTypedCases) {
        SCOPED_TRACE(std::string(c.reader) + " at " + std::to_string(c.position) + (c.bigEndian ? " BE" : " LE"));
        TemplateRunOptions options;
        options.byteOrder = c.bigEndian;
        const TemplateRun run =
            Run(std::string("return ") + c.reader + "(" + std::to_string(c.position) + ");", 1, options);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        ASSERT_NE(Returned(), nullptr);
        EXPECT_EQ(Returned()->type, c.type);
        if (c.type == 8 || c.type == 9 || c.type == 15) {
            RVariant real;
            ASSERT_GE(real.Cast(Returned(), 9), 0);
            EXPECT_EQ(real.data.d, c.real);
        } else {
            EXPECT_EQ(static_cast<unsigned long long>(ReturnedInt64()), c.bits);
        }
    }
}

TEST_F(BuiltinRead, ReadsWithoutAPositionUseTheReadPositionAndLeaveIt)
{
    const TemplateRun run = Run("FSeek(4); local int a = ReadShort(); return a * 100 + FTell();");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ReturnedInt64(), -32641 * 100 + 4);
}

TEST_F(BuiltinRead, FileEndAndBadPositions)
{
    const ErrorCase cases[] = {
        {"int at size - 4", "return ReadInt(FileSize() - 4);", nullptr, 0x44434241},
        {"int at size - 2", "local int64 n = FileSize();\nReadInt(n - 2);", "Error on read file.", 0},
        {"negative position", "ReadUByte(-1);", "Error on read file.", 0},
        {"position whose end passes int64", "ReadInt(0x7FFFFFFFFFFFFFFE);", "Error on read file.", 0},
        {"byte block past the end", "local uchar b[4];\nReadBytes(b, 22, 4);", "Error on read file.", 0},
        {"byte block larger than its array", "local uchar b[2];\nReadBytes(b, 0, 3);", "Error on read file.", 0},
        {"byte block of nothing", "local uchar b[2]; return ReadBytes(b, 500, 0);", nullptr, 0},
        {"byte block read", "local uchar b[3]; ReadBytes(b, 2, 3); return b[0] + b[1] * 256 + b[2] * 65536;", nullptr,
         0x7FFF81},
        {"byte block needs a variable", "ReadBytes(\"abc\", 0, 1);",
         "For function 'ReadBytes', argument 1 required an l-value.", 0},
        {"exact count", "ReadByte(1, 2);", "Function 'ReadByte' requires 1 arguments, but 2 were received.", 0},
        {"names are case-sensitive", "readbyte(0);", "Function 'readbyte' not found.", 0},
        {"string where a position is expected", "ReadByte(\"1\");",
         "For function 'ReadByte', argument 1 was an incompatible type.", 0},
        {"double position converts", "return ReadUByte(2.7);", nullptr, 0x81},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinRead, DataWindowShiftsAndBoundsPositions)
{
    driver.SetData(QByteArray(200, 'x') + QByteArray::fromHex("41"));
    const ErrorCase cases[] = {
        {"tell after seeking 0", "OffsetSetStart(100); FSeek(0); return FTell();", nullptr, 0},
        {"reads are shifted", "OffsetSetStart(200); return ReadByte(0);", nullptr, 0x41},
        {"size is shortened", "OffsetSetStart(100); return FileSize();", nullptr, 101},
        {"start does not move the position", "FSeek(7); OffsetSetStart(5); return FTell();", nullptr, 2},
        {"negative start counts as 0", "OffsetSetStart(-4); return OffsetGetStart();", nullptr, 0},
        {"limit bounds the size", "OffsetSetStart(10); OffsetSetLimitSize(20); return FileSize();", nullptr, 20},
        {"eof past the limit", "OffsetSetLimitSize(20); FSeek(20); return FEof();", nullptr, 1},
        {"eof inside the limit", "OffsetSetLimitSize(20); FSeek(19); return FEof();", nullptr, 0},
        {"no string past the limit", "OffsetSetLimitSize(20); return ReadStringLength(30);", nullptr, 0},
        {"typed reads pass the limit", "OffsetSetLimitSize(20); return ReadUByte(200);", nullptr, 0x41},
        {"clear",
         "OffsetSetStart(3); OffsetSetLimitSize(4); OffsetClear(); return OffsetGetStart() + "
         "OffsetGetLimitSize() + FileSize();",
         nullptr, 201},
        {"seek before the start", "FSeek(-1);", nullptr, 0},
        {"seek to the size", "return FSeek(201);", nullptr, 0},
        {"seek past the size", "return FSeek(202) * 1000 + FTell();", nullptr, -1000 + 201},
        {"negative seek", "FSeek(5); return FSeek(-1) * 1000 + FTell();", nullptr, -1000},
        {"skip", "FSeek(5); return FSkip(3) * 1000 + FTell();", nullptr, 8},
        {"skip back past 0", "FSeek(5); return FSkip(-6) * 1000 + FTell();", nullptr, -1000},
        {"skip past the size", "FSeek(5); return FSkip(0x7FFFFFFFFFFFFFFF) * 1000 + FTell();", nullptr, -1000 + 201},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        if (c.source.find("return") != std::string::npos) {
            EXPECT_EQ(ReturnedInt64(), c.result);
        }
    }
}

TEST_F(BuiltinRead, PositionFunctionsNeedAFile)
{
    const char* const functions[] = {"FTell()",    "FSeek(0)",   "FSkip(1)",      "FEof()",
                                     "FileSize()", "ReadInt(0)", "ReadString(0)", "ReadBytes(b, 0, 1)"};
    for (const char* call : functions) {
        SCOPED_TRACE(call);
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        const TemplateRun run = Run(std::string("local uchar b[2]; FileSelect(-2);\n") + call + ";");
        ExpectError(
            run, ("Function '" + name + "' can only be executed when the script is being run on a file.").c_str(), 2);
    }
    // The offset functions only keep numbers.
    const TemplateRun run = Run("FileSelect(-2); OffsetSetStart(4); return OffsetGetStart();");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ReturnedInt64(), 4);
}

struct StringCase
{
    const char* what;
    const char* data; // hex
    std::string source;
    std::vector<int> elements;
};

TEST_F(BuiltinRead, StringsAndLines)
{
    const StringCase cases[] = {
        {"string with its terminator", "61626300ff", "return ReadString(0);", {'a', 'b', 'c', 0}},
        {"string cut at maxLen", "61626300ff", "return ReadString(0, 2);", {'a', 'b'}},
        {"string at the data end", "616263", "return ReadString(1);", {'b', 'c'}},
        {"maxLen 0 is no limit", "61626300ff", "return ReadString(0, 0);", {'a', 'b', 'c', 0}},
        {"wide string big-endian", "00410000", "BigEndian(); return ReadWString(0);", {'A', 0}},
        {"wide string little-endian", "41004200", "return ReadWString(0);", {'A', 'B'}},
        {"wide line keeps its terminator", "41000a004200", "return ReadWLine(0);", {'A', '\n'}},
        {"wide odd trailing byte", "410042", "return ReadWString(0);", {'A'}},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.what);
        driver.SetData(QByteArray::fromHex(c.data));
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(Elements(), c.elements);
    }
    driver.SetData(QByteArray::fromHex("6162630041000000"));
    const ErrorCase lengths[] = {
        {"length counts the terminator", "return ReadStringLength(0);", nullptr, 4},
        {"length with maxLen", "return ReadStringLength(0, 2);", nullptr, 2},
        {"wide length", "return ReadWStringLength(4);", nullptr, 2},
    };
    for (const ErrorCase& c : lengths) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ReturnedInt64(), c.result);
    }
}

TEST_F(BuiltinRead, ConversionsBetweenByteArraysAndValues)
{
    const ErrorCase cases[] = {
        {"half float", "local uchar b[2] = {0x00, 0x3C}; return ConvertBytesToHFloat(b) == 1.0;", nullptr, 1},
        {"float", "local uchar b[4] = {0, 0, 0xC0, 0x3F}; return ConvertBytesToFloat(b) == 1.5;", nullptr, 1},
        {"double big-endian",
         "local uchar b[8] = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}; BigEndian(); "
         "return ConvertBytesToDouble(b) == 1.5;",
         nullptr, 1},
        {"int into bytes",
         "local uchar b[4]; local int n = ConvertDataToBytes(1, b); "
         "return n * 0x1000000 + b[0] + b[1] * 0x100 + b[2] * 0x10000 + b[3];",
         nullptr, 0x4000001},
        {"int into bytes big-endian", "local uchar b[4]; BigEndian(); ConvertDataToBytes(1, b); return b[3];", nullptr,
         1},
        {"short array into bytes big-endian",
         "local ushort s[2] = {0x0102, 0x0304}; local uchar b[4]; BigEndian(); ConvertDataToBytes(s, b); "
         "return b[0] * 0x1000000 + b[1] * 0x10000 + b[2] * 0x100 + b[3];",
         nullptr, 0x01020304},
        {"double needs 8", "local uchar b[7];\nConvertBytesToDouble(b);", "Array must contain at least 8 bytes.", 0},
        {"float needs 4", "local uchar b[3];\nConvertBytesToFloat(b);", "Array must contain at least 4 bytes.", 0},
        {"half needs 2", "local uchar b[1];\nConvertBytesToHFloat(b);", "Array must contain at least 2 bytes.", 0},
        {"too small a target", "local uchar b[7];\nConvertDataToBytes(1.0, b);", "Array not large enough to hold data.",
         0},
        {"target must be a variable", "ConvertDataToBytes(1, \"abcd\");",
         "For function 'ConvertDataToBytes', argument 2 required an l-value.", 0},
    };
    ExpectCases(cases);
}

} // namespace
