#include "BuiltinTestSupport.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

// The formatting engine behind Printf, Str, SPrintf and FPrintf. Expected texts are what the C library's printf and
// Python's % operator give for the same conversion and value.

namespace {

using BuiltinFormat = BuiltinFixture;

TEST_F(BuiltinFormat, ConversionsAsTheCLibraryPrintsThem)
{
    const BuiltinCase cases[] = {
        {"fixed with width and precision", "return Str(\"%5.2f\", 3.14159);", " 3.14"},
        {"float rounds to single precision", "return Str(\"%.10f\", 0.1);", "0.1000000015"},
        {"l keeps double precision", "return Str(\"%.10lf\", 0.1);", "0.1000000000"},
        {"L and 64-bit d", "return Str(\"%Ld\", 1099511627776);", "1099511627776"},
        {"I64 modifier", "return Str(\"%I64d\", 1099511627776);", "1099511627776"},
        {"i64 modifier", "return Str(\"%i64d\", 1099511627776);", "1099511627776"},
        {"d keeps the low 32 bits", "return Str(\"%d\", 1099511627776);", "0"},
        {"d of a negative low half", "return Str(\"%d\", 0x1FFFFFFFF);", "-1"},
        {"h cuts to 16 bits", "return Str(\"%hd\", 70000);", "4464"},
        {"hu", "return Str(\"%hu\", -1);", "65535"},
        {"x of -1", "return Str(\"%x\", -1);", "ffffffff"},
        {"Lx of -1", "return Str(\"%Lx\", -1);", "ffffffffffffffff"},
        {"X with flags", "return Str(\"%#06X\", 255);", "0X00FF"},
        {"o", "return Str(\"%o\", 8);", "10"},
        {"u of -1", "return Str(\"%u\", -1);", "4294967295"},
        {"d of the smallest int", "return Str(\"%d\", -2147483648);", "-2147483648"},
        {"bare X", "return Str(\"%X\", 0xABCDEF);", "ABCDEF"},
        {"bare hx of -1", "return Str(\"%hx\", -1);", "ffff"},
        {"bare hd of a negative short", "return Str(\"%hd\", 0x18000);", "-32768"},
        {"bare Lu of -1", "return Str(\"%Lu\", -1);", "18446744073709551615"},
        {"bare Ld of the smallest int64", "return Str(\"%Ld\", -9223372036854775807 - 1);", "-9223372036854775808"},
        {"bare Lo", "return Str(\"%Lo\", 1099511627776);", "20000000000000"},
        {"bare d of 0 and a char", "return Str(\"%d%d\", 0, (char)-5);", "0-5"},
        {"e of a float", "return Str(\"%e\", 12345.678);", "1.234568e+04"},
        {"g of a double", "return Str(\"%lg\", 0.0001);", "0.0001"},
        {"c", "return Str(\"[%c%3c]\", 65, 'b');", "[A  b]"},
        {"s with width", "return Str(\"[%5s|%-5s]\", \"ab\", \"cd\");", "[   ab|cd   ]"},
        {"s with precision", "return Str(\"%.2s\", \"abcdef\");", "ab"},
        {"s of a full char array",
         "local char a[4]; a[0] = 'a'; a[1] = 'b'; a[2] = 'c'; a[3] = 'd'; return Str(\"<%s>\", a);", "<abcd>"},
        {"s of a wstring gives UTF-8",
         "local wchar_t w[2]; w[0] = 0xE9; local string s = Str(\"%s\", w); "
         "return Strlen(s) * 100000 + (uchar)s[0] * 256 + (uchar)s[1];",
         "250089"},
        {"star width", "return Str(\"%*d\", 5, 42);", "   42"},
        {"negative star width justifies left", "return Str(\"%*d|\", -4, 7);", "7   |"},
        {"star precision", "return Str(\"%.*f\", 2, 3.14159);", "3.14"},
        {"star width and precision", "return Str(\"%*.*lf\", 7, 3, 2.5);", "  2.500"},
        {"percent", "return Str(\"100%%\");", "100%"},
        {"percent among values", "return Str(\"%d%%%d\", 1, 2);", "1%2"},
        {"text only", "return Str(\"plain\");", "plain"},
        {"a width of 5000 is cut", "local string s = Str(\"%5000d\", 1); return Strlen(s) <= 4096 && Strlen(s) > 4000;",
         "1"},
        {"a bare directive past the capacity is cut as by the C library",
         "local string f; local int i; for (i = 0; i < 4094; i++) f += \"a\"; f += \"%d\"; "
         "local string s = Str(f, 12345); return Strlen(s) * 10 + (s[4094] - '0');",
         "40951"},
        {"texts of the same length in turn", "return Str(\"%s\", \"ab\") + Str(\"%s\", \"cd\");", "abcd"},
        {"long texts enlarge the capacity",
         "local string s; local int i; for (i = 0; i < 700; i++) s += \"abcdefgh\"; return Strlen(Str(\"%s\", s));",
         "5600"},
    };
    ExpectCases(cases);
}

// Integer directives with flags and a width, each against the C library's text for the same directive and value:
// the ones the formatter composes itself and, with a precision or '#', the ones it leaves to the C library.
TEST_F(BuiltinFormat, IntegerFieldsAsTheCLibraryPrintsThem)
{
    const char* const flags[] = {"", "-", "0", "+", " ", "-0", "0+", " -", "+ ", "0-+", "#", "-#0", "00"};
    const char* const widths[] = {"", "1", "5", "12", "25", ".3", "8.3"};
    // The template's modifier and conversion, and the C library's modifier.
    const std::pair<const char*, const char*> conversions[] = {
        {"d", ""},   {"i", ""},   {"u", ""},    {"x", ""},    {"X", ""},    {"o", ""},    {"hd", "h"},
        {"hu", "h"}, {"hx", "h"}, {"Ld", "ll"}, {"Lu", "ll"}, {"Lx", "ll"}, {"LX", "ll"}, {"Lo", "ll"},
    };
    const long long values[] = {0, 7, -7, 255, 65536, -2147483647 - 1, 1099511627776, -1};
    std::string source = "local string s;\n";
    std::string expected;
    char text[128];
    for (const char* flag : flags)
        for (const char* width : widths)
            for (const auto& [conversion, modifier] : conversions)
                for (const long long value : values) {
                    const std::string directive = std::string("%") + flag + width;
                    source += "s += Str(\"" + directive + conversion + "|\", " + std::to_string(value) + ");\n";
                    const char kind = conversion[std::strlen(conversion) - 1];
                    const std::string format = directive + modifier + kind + "|";
                    const bool isSigned = kind == 'd' || kind == 'i';
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
                    if (*modifier == 'l')
                        std::snprintf(text, sizeof text, format.c_str(), value);
                    else if (*modifier == 'h' && isSigned)
                        std::snprintf(text, sizeof text, format.c_str(), int(short(value)));
                    else if (*modifier == 'h')
                        std::snprintf(text, sizeof text, format.c_str(), unsigned(static_cast<unsigned short>(value)));
                    else if (isSigned)
                        std::snprintf(text, sizeof text, format.c_str(), int(value));
                    else
                        std::snprintf(text, sizeof text, format.c_str(), unsigned(value));
#pragma GCC diagnostic pop
                    expected += text;
                }
    source += "return s;\n";
    const TemplateRun run = Run(source);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    const std::string result = ResultText();
    // The first difference, with the directive it belongs to, rather than two texts of a hundred kilobytes.
    const size_t at =
        std::mismatch(result.begin(), result.end(), expected.begin(), expected.end()).first - result.begin();
    EXPECT_EQ(result.size(), expected.size());
    if (at < std::min(result.size(), expected.size())) {
        const size_t from = expected.rfind('|', at) == std::string::npos ? 0 : expected.rfind('|', at) + 1;
        ADD_FAILURE() << "at " << at << ": got \"" << result.substr(from, 40) << "\", expected \""
                      << expected.substr(from, 40) << "\"";
    }
}

TEST_F(BuiltinFormat, RefusedFormats)
{
    const BuiltinCase cases[] = {
        {"second width star", "Str(\"%**d\", 1, 2, 3);", "Invalid specifier for argument 2 of function 'Str'.", true},
        {"second precision star", "Str(\"%.**d\", 1, 2, 3);", "Invalid specifier for argument 2 of function 'Str'.",
         true},
        {"hh", "Str(\"%hhd\", 1);", "Unsupported format specifier for argument 1 of function 'Str'.", true},
        {"ls", "Str(\"%ls\", \"a\");", "Unsupported format modifier for argument 1 of function 'Str'.", true},
        {"hf", "Str(\"%hf\", 1.0);", "Unsupported format modifier for argument 1 of function 'Str'.", true},
        {"w", "Str(\"%wd\", 1);", "Unsupported format modifier for argument 1 of function 'Str'.", true},
        {"lld", "Str(\"%lld\", 1);", "Unsupported format specifier for argument 1 of function 'Str'.", true},
        {"i64 before a space", "Str(\"%i64 \", 1);", "Unsupported format specifier for argument 1 of function 'Str'.",
         true},
        {"n", "Str(\"%n\", 1);", "Unsupported format specifier for argument 1 of function 'Str'.", true},
        {"p", "Str(\"%p\", 1);", "Unsupported format specifier for argument 1 of function 'Str'.", true},
        {"a", "Str(\"%a\", 1.0);", "Unsupported format specifier for argument 1 of function 'Str'.", true},
        {"format ends in a specification", "Str(\"%5\", 1);",
         "Unsupported format specifier for argument 1 of function 'Str'.", true},
        {"too few values", "Str(\"%d %d\", 1);", "Function 'Str' requires 3 arguments, but 2 were received.", true},
        {"too many values", "Str(\"%d\", 1, 2);", "Function 'Str' requires 2 arguments, but 3 were received.", true},
        {"stars count", "Str(\"%*d\", 1);", "Function 'Str' requires 3 arguments, but 2 were received.", true},
        {"SPrintf counts after its format", "local string s; SPrintf(s, \"%d %d\", 1);",
         "Function 'SPrintf' requires 4 arguments, but 3 were received.", true},
        {"second value of Printf", "Printf(\"%d %hhd\", 1, 2);",
         "Unsupported format specifier for argument 2 of function 'Printf'.", true},
        {"text for a number", "Str(\"%d\", \"abc\");", "Argument 1 was an incompatible type for function 'Str'.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinFormat, PrintfAndSPrintf)
{
    TemplateRun run = Run("local int n = Printf(\"a%db\", 5); Printf(\"|%s\\n\", \"x\"); return n;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "3");
    EXPECT_TRUE(run.output.contains("a5b|x")) << run.output.toStdString();
    // Plain text: markup reaches the panel as the characters it is made of.
    run = Run("Printf(\"<b>bold</b>\");");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("<b>bold</b>")) << run.output.toStdString();

    const BuiltinCase cases[] = {
        {"SPrintf into a string", "local string s; local int n = SPrintf(s, \"%03d\", 7); return Str(\"%d %s\", n, s);",
         "3 007"},
        {"SPrintf grows a char array silently",
         "local char c[2]; SPrintf(c, \"%s\", \"hello\"); return Str(\"%d %s\", sizeof(c), c);", "6 hello"},
        {"SPrintf needs a variable", "SPrintf(\"x\", \"%d\", 1);",
         "For function 'SPrintf', argument 1 required an l-value.", true},
    };
    ExpectCases(cases);
}

// FPrintf writes into the documents of the run's file list.
class BuiltinFormatFiles : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        driver.SetData(QByteArray("0123456789"));
        const QString path = dir.Write(QStringLiteral("other.bin"), QByteArray("abcdef"));
        file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        ASSERT_EQ(file->Open(path, 0), 0);
        other = std::make_unique<FakeDocument>(file.get(), path);
        options.otherDocuments = {other.get()};
    }
    static QByteArray Bytes(RFile* f)
    {
        QByteArray bytes(int(f->GetSize()), 0);
        f->ReadBytes(0, f->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    TestDir dir;
    std::unique_ptr<RFile> file;
    std::unique_ptr<FakeDocument> other;
    TemplateRunOptions options;
};

TEST_F(BuiltinFormatFiles, WritesAtTheReadPositionOfTheTarget)
{
    const TemplateRun run =
        Run("FSeek(2); local int n = FPrintf(0, \"%s\", \"XY\"); return n * 100 + FTell();", 1, options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "204");
    EXPECT_EQ(Bytes(driver.Document()->GetFile()), QByteArray("01XY456789"));
}

TEST_F(BuiltinFormatFiles, WritesAtTheRememberedPositionOfAnotherDocumentAndGrowsIt)
{
    other->scriptPosition = 4;
    const TemplateRun run = Run("return FPrintf(1, \"%d\", 1234);", 1, options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "4");
    EXPECT_EQ(Bytes(file.get()), QByteArray("abcd1234"));
    EXPECT_EQ(other->scriptPosition, 8);
}

TEST_F(BuiltinFormatFiles, EmptyTextAndBadSlotsAndTheWriteCheck)
{
    TemplateRun run = Run("return FPrintf(7, \"%s\", \"\");", 1, options);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "0");

    run = Run("FPrintf(7, \"x\");", 1, options);
    ExpectError(run, "Invalid file number '7'.");
    run = Run("FPrintf(-1, \"x\");", 1, options);
    ExpectError(run, "Invalid file number '-1'.");

    run = Run("FPrintf(0, \"x\");", 0, options);
    ExpectError(run, "Function 'FPrintf' cannot write to the current file in a template. Use a script instead.");
    EXPECT_EQ(Bytes(driver.Document()->GetFile()), QByteArray("0123456789"));

    // Another document needs the template's permission; with it the write goes through.
    options.permissions = 0x20;
    run = Run("FPrintf(1, \"x\");", 0, options);
    ExpectError(run, "Function 'FPrintf' does not have permission to write to files in this template.");
    options.permissions = 0x10;
    run = Run("FPrintf(1, \"x\");", 0, options);
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(Bytes(file.get()), QByteArray("xbcdef"));
}

} // namespace
