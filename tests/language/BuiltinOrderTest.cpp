#include "TemplateTestDriver.h"

#include <gtest/gtest.h>
#include <string>

// Byte order, bitfield direction and packing, display formats and byte swapping as a run sets and reads them.

namespace {

struct OrderCase
{
    const char* what;
    int isScript;
    const char* source;
    const char* message; // null: the run returns result
    long long result;
};

const OrderCase kCases[] = {
    {"little-endian fills right to left", 1, "return IsBitfieldLeftToRight();", nullptr, 0},
    {"big-endian fills left to right", 1, "BigEndian(); return IsBitfieldLeftToRight();", nullptr, 1},
    {"each order keeps its direction", 1,
     "BigEndian(); BitfieldRightToLeft(); LittleEndian(); local int a = IsBitfieldLeftToRight(); BigEndian(); "
     "return a * 10 + IsBitfieldLeftToRight();",
     nullptr, 0},
    {"left to right for little-endian", 1, "BitfieldLeftToRight(); return IsBitfieldLeftToRight();", nullptr, 1},
    {"order queries", 1,
     "local int a = IsLittleEndian() * 10 + IsBigEndian(); BigEndian(); "
     "return a * 100 + IsLittleEndian() * 10 + IsBigEndian();",
     nullptr, 1001},
    {"padding", 1,
     "local int a = IsBitfieldPaddingEnabled(); BitfieldDisablePadding(); local int b = "
     "IsBitfieldPaddingEnabled(); BitfieldEnablePadding(); return a * 100 + b * 10 + "
     "IsBitfieldPaddingEnabled();",
     nullptr, 101},
    {"check boxes", 1,
     "local int a = BitfieldGetAutoCheckBox(); BitfieldSetAutoCheckBox(7); "
     "return a * 10 + BitfieldGetAutoCheckBox();",
     nullptr, 17},
    {"display format starts decimal", 1, "return GetDisplayFormat();", nullptr, 1},
    {"display format shortcuts", 1,
     "DisplayFormatHex(); local int a = GetDisplayFormat(); DisplayFormatOctal(); a = a * 10 + GetDisplayFormat(); "
     "DisplayFormatBinary(); a = a * 10 + GetDisplayFormat(); DisplayFormatDecimalHex(); a = a * 10 + "
     "GetDisplayFormat(); DisplayFormatDecimal(); return a * 10 + GetDisplayFormat();",
     nullptr, 23461},
    {"SetDisplayFormat in a template", 0, "SetDisplayFormat(DISPLAY_FORMAT_OCTAL); return GetDisplayFormat();", nullptr,
     3},
    {"SetDisplayFormat ignores 5", 0, "SetDisplayFormat(2); SetDisplayFormat(5); return GetDisplayFormat();", nullptr,
     2},
    {"SetDisplayFormat in a script", 1, "SetDisplayFormat(2);",
     "Function 'SetDisplayFormat' can only be executed in a template.", 0},
    {"collapsible", 1, "SetUnoptimizedArraysCollapsible(0); return GetUnoptimizedArraysCollapsible();", nullptr, 0},
    {"swap an int", 1, "return SwapBytes(0x01020304);", nullptr, 0x04030201},
    {"swap keeps the type", 1, "local ushort u = 0x0102; return SwapBytes(u) + 0x10000;", nullptr, 0x10201},
    {"swap a string", 1, "SwapBytes(\"ab\");", "Error in function call 'SwapBytes'.", 0},
    {"current shift needs a file", 1, "FileSelect(-2); BitfieldGetCurrentShift();",
     "Function 'BitfieldGetCurrentShift' can only be executed when the script is being run on a file.", 0},
    {"check box query needs a file", 1, "FileSelect(-2); BitfieldGetAutoCheckBox();",
     "Function 'BitfieldGetAutoCheckBox' can only be executed when the script is being run on a file.", 0},
    {"padding query needs no file", 1, "FileSelect(-2); return IsBitfieldPaddingEnabled();", nullptr, 1},
    {"byte order changes end a bitfield run", 0,
     "uint a : 4; local int s = BitfieldGetCurrentShift(); BigEndian(); return s * 10 + BitfieldGetCurrentShift();",
     nullptr, 40},
    {"seek ends a bitfield run", 0, "uint a : 4; FSeek(0); return BitfieldGetCurrentShift();", nullptr, 0},
    {"skip ends a bitfield run", 0, "uint a : 4; FSkip(0); return BitfieldGetCurrentShift();", nullptr, 0},
};

TEST(BuiltinOrder, SettingsAndQueries)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray::fromHex("0102030405060708"));
    for (const OrderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TemplateRunOptions options;
        options.isScript = c.isScript;
        const TemplateRun run = driver.Run(QByteArray(c.source), options);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (c.message) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
            continue;
        }
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        RVariant value;
        ASSERT_NE(driver.compile.returnValue, nullptr);
        ASSERT_GE(value.Cast(driver.compile.returnValue.get(), 6), 0);
        EXPECT_EQ(value.data.q, c.result);
    }
}

} // namespace
