#include "BuiltinTestSupport.h"
#include "RFile.h"

#include <QByteArray>

// The printf engine within bounds: every conversion's width and precision stop at 4096, however they are given,
// and one formatted text longer than 16 MiB fails the call before anything is written.

namespace {

class FormatLimits : public BuiltinFixture
{
};

TEST_F(FormatLimits, WidthAndPrecisionOfOneConversionAreCapped)
{
    const BuiltinCase cases[] = {
        // Results are cut at the 4096-byte capacity of a short format, as before; the C library is never asked
        // for more than 4096 characters of one value.
        {"huge width", "return Strlen(Str(\"%999999999d|\", 1));", "4095"},
        {"huge precision",
         "local string s = Str(\"%.999999999f\", 1.0); return Str(\"%d %s\", Strlen(s), SubStr(s, 0, 4));",
         "4095 1.00"},
        {"width from an argument", "return Strlen(Str(\"%*d\", 2147483647, 1));", "4095"},
        {"negative width from an argument aligns left",
         "local string s = Str(\"%*d|\", -2147483647, 7); return Str(\"%d %c\", Strlen(s), s[0]);", "4095 7"},
        {"precision from an argument", "return Strlen(Str(\"%.*f\", 2147483647, 1.0));", "4095"},
        {"zero flag kept before a huge width",
         "local string s = Str(\"%0999999999d\", 7); return Str(\"%c %d\", s[0], Strlen(s));", "0 4095"},
        {"huge precision of a string", "return Str(\"%.999999999s|\", \"abc\");", "abc|"},
        // A long text argument widens the capacity, so the cap of the conversion itself shows.
        {"capped width beside a long text",
         "local string t; local int i; for (i = 0; i < 6000; i++) t += \"x\"; "
         "return Strlen(Str(\"%s%99999d\", t, 1));",
         "10096"},
        {"width exactly at the cap",
         "local string t; local int i; for (i = 0; i < 6000; i++) t += \"x\"; "
         "return Strlen(Str(\"%s%4096d\", t, 1));",
         "10096"},
        // Ordinary directives print as they always did.
        {"sane width and precision", "return Str(\"%5.2f|%-4d|%04x|%.3s\", 3.14159, 7, 255, \"abcdef\");",
         " 3.14|7   |00ff|abc"},
        {"sane widths from arguments", "return Str(\"%*d|%.*f\", 5, 42, 2, 1.5);", "   42|1.50"},
    };
    ExpectCases(cases);
}

struct CallCase
{
    const char* function;
    std::string call; // with FORMAT for the format argument
};

// A text of 2^25 bytes (32 MiB) in the variable t, doubled from one character.
const std::string kLongText = "local string t = \"x\"; local int i; for (i = 0; i < 25; i++) t += t; ";

TEST_F(FormatLimits, AResultPastTheLimitFailsEveryPrintfFunctionAndWritesNothing)
{
    driver.SetData(QByteArray("0123456789"));
    const CallCase cases[] = {
        {"Printf", "Printf(FORMAT, t);"},
        {"Str", "local string r = Str(FORMAT, t);"},
        {"SPrintf", "local string r; SPrintf(r, FORMAT, t);"},
        {"FPrintf", "FPrintf(0, FORMAT, t);"},
        {"Warning", "Warning(FORMAT, t);"},
        {"StatusMessage", "StatusMessage(FORMAT, t);"},
    };
    for (const CallCase& c : cases) {
        std::string call = c.call;
        call.replace(call.find("FORMAT"), 6, "\"%s\"");
        SCOPED_TRACE(c.function);
        const TemplateRun run = Run(kLongText + call);
        ExpectError(run, std::string("Formatted text of function '") + c.function +
                             "' is longer than the limit of 16777216 bytes.");
        EXPECT_FALSE(run.output.contains(QStringLiteral("xxxxxxxx")));
        EXPECT_TRUE(run.statusWarnings.isEmpty());
        QByteArray now(10, '\0');
        driver.Document()->GetFile()->ReadBytes(0, 10, reinterpret_cast<unsigned char*>(now.data()), 1);
        EXPECT_EQ(now, QByteArray("0123456789"));
    }
}

TEST_F(FormatLimits, AFormatDoubledPastTheLimitFailsAndOneAtTheLimitPrints)
{
    // The format itself doubled: 2^24 bytes is the limit exactly, 2^25 is past it.
    TemplateRun run = Run("local string f = \"%%\"; local int i; for (i = 0; i < 23; i++) f += f; "
                          "return Strlen(Str(f));");
    ASSERT_EQ(run.startResult, 0) << run.output.left(500).toStdString();
    EXPECT_EQ(ResultText(), std::to_string(1 << 23));
    run = Run("local string f = \"x\"; local int i; for (i = 0; i < 24; i++) f += f; return Strlen(Str(f));");
    ASSERT_EQ(run.startResult, 0) << run.output.left(500).toStdString();
    // The capacity of a call holds the terminator too, so the last byte of a format that fills it is dropped.
    EXPECT_EQ(ResultText(), std::to_string((1 << 24) - 1));
    run = Run("local string f = \"x\"; local int i; for (i = 0; i < 25; i++) f += f; Printf(f);");
    ExpectError(run, "Formatted text of function 'Printf' is longer than the limit of 16777216 bytes.");
    EXPECT_LT(run.output.size(), 4096);
}

} // namespace
