#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// The stand-in built-ins that template tests run with: positions, the data window, byte order and "%d" formatting.

namespace {

struct BuiltinCase
{
    const char* what;
    const char* source;
    Rint64 start; // data window
    Rint64 size;
    long long result;
    const char* error; // null: the run succeeds with result
};

const BuiltinCase kBuiltinCases[] = {
    {"FTell at the start", "return FTell();", 0, 0, 0, nullptr},
    {"FSeek moves FTell", "FSeek(5); return FTell();", 0, 0, 5, nullptr},
    {"FSeek past the file clamps", "local int r = FSeek(100); return r * 1000 + FTell();", 0, 0, -992, nullptr},
    {"FSeek before the file clamps", "local int r = FSeek(-3); return r * 1000 + FTell();", 0, 0, -1000, nullptr},
    {"FEof at the end", "FSeek(8); return FEof();", 0, 0, 1, nullptr},
    {"FEof before the end", "FSeek(7); return FEof();", 0, 0, 0, nullptr},
    {"FileSize", "return FileSize();", 0, 0, 8, nullptr},
    {"ReadInt little-endian", "return ReadInt(0);", 0, 0, 0x04030201, nullptr},
    {"ReadInt big-endian", "BigEndian(); return ReadInt(4);", 0, 0, 0x05060708, nullptr},
    {"LittleEndian switches back", "BigEndian(); LittleEndian(); return ReadInt(4);", 0, 0, 0x08070605, nullptr},
    {"ReadInt at the read position", "FSeek(1); return ReadInt();", 0, 0, 0x05040302, nullptr},
    {"ReadInt past the end", "ReadInt(6);", 0, 0, 0, "Error on read file."},
    {"window: positions are relative", "return ReadInt(0);", 2, 4, 0x06050403, nullptr},
    {"window: FileSize is the window", "return FileSize();", 2, 4, 4, nullptr},
    {"window: FEof at the window end", "FSeek(4); return FEof();", 2, 4, 1, nullptr},
    {"window: FSeek clamps at the file, not the window", "FSeek(100); return FTell();", 2, 4, 6, nullptr},
    {"SPrintf fills the string and counts",
     "local string s; local int n = SPrintf(s, \"a%db%d%%\", 12, -3); "
     "return n * 10 + (s == \"a12b-3%\");",
     0, 0, 71, nullptr},
    {"SPrintf needs a variable", "SPrintf(\"x\", \"%d\", 1);", 0, 0, 0,
     "For function 'SPrintf', argument 1 required an l-value."},
};

TEST(LangFuncTestBuiltins, Table)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex("0102030405060708"));
    for (const BuiltinCase& c : kBuiltinCases) {
        SCOPED_TRACE(c.what);
        TemplateRunOptions options;
        options.isScript = 1;
        options.start = c.start;
        options.size = c.size;
        const TemplateRun run = driver.Run(QByteArray(c.source), options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (c.error) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.error))) << run.output.toStdString();
            continue;
        }
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        int value = 0;
        EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
        EXPECT_EQ(value, c.result);
    }
}

} // namespace
