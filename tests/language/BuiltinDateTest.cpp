#include "BuiltinTestSupport.h"

#include <ctime>
#include <random>

// Dates, times and GUIDs as text and back. Expected texts follow `date -u -d @N` (the C library's gmtime) and
// Python's uuid.UUID(bytes_le=...) in upper case.

namespace {

using BuiltinDate = BuiltinFixture;

TEST_F(BuiltinDate, ValuesToText)
{
    const BuiltinCase cases[] = {
        {"DOS date", "return DosDateToString(0x5021);", "01/01/2020"},
        {"DOS date with month 0", "return DosDateToString(0);", ""},
        {"DOS date of February 30", "return DosDateToString((40 << 9) | (2 << 5) | 30);", ""},
        {"DOS date with a format", "return DosDateToString(0x5021, \"yyyy-MM-dd\");", "2020-01-01"},
        {"DOS time doubles the seconds", "return DosTimeToString((23 << 11) | (59 << 5) | 29);", "23:59:58"},
        {"DOS time with hour 24", "return DosTimeToString(24 << 11);", ""},
        {"FILETIME 0", "return FileTimeToString(0);", "01/01/1601 00:00:00"},
        {"last FILETIME", "return FileTimeToString(2650467743990000000);", "12/31/9999 23:59:59"},
        {"one FILETIME more", "return FileTimeToString(2650467743990000001);", ""},
        {"FILETIME keeps milliseconds", "return FileTimeToString(1234567, \"ss.zzz\");", "00.123"},
        {"OLETIME 0", "return OleTimeToString(0);", "12/30/1899 00:00:00"},
        {"OLETIME 0.005", "return OleTimeToString(0.005);", ""},
        {"OLETIME -1", "return OleTimeToString(-1);", ""},
        {"OLETIME 2.5", "return OleTimeToString(2.5);", "01/01/1900 12:00:00"},
        {"time_t 0", "return TimeTToString(0);", "01/01/1970 00:00:00"},
        {"last time_t", "return TimeTToString(4294967295);", "02/07/2106 06:28:15"},
        {"time64_t before the epoch", "return Time64TToString(-1);", "12/31/1969 23:59:59"},
        {"time64_t past the year 9999", "return Time64TToString(253402300800);", ""},
        {"time64_t far out", "return Time64TToString(0x7FFFFFFFFFFFFFFF);", ""},
        {"a long format is cut to 511 bytes",
         "local string f; local int i; for (i = 0; i < 200; i++) f += \"yyyy\"; return Strlen(DosDateToString(0x5021, "
         "f));",
         "511"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinDate, TextToValues)
{
    const BuiltinCase cases[] = {
        {"DOS date at the end of its range",
         "local DOSDATE d; local int r = StringToDosDate(\"12/31/2107\", d); return Str(\"%d %d\", r, (ushort)d);",
         "0 65439"},
        {"DOS date past its range leaves the variable",
         "local DOSDATE d = 5; local int r = StringToDosDate(\"01/01/2108\", d); return Str(\"%d %d\", r, (ushort)d);",
         "-1 5"},
        {"DOS date before its range",
         "local DOSDATE d = 5; local int r = StringToDosDate(\"12/31/1979\", d); return Str(\"%d %d\", r, (ushort)d);",
         "-1 5"},
        {"DOS time halves the seconds", "local DOSTIME t; StringToDosTime(\"10:20:31\", t); return DosTimeToString(t);",
         "10:20:30"},
        {"text that does not match", "local DOSTIME t; return StringToDosTime(\"10:20\", t);", "-1"},
        {"FILETIME round trip",
         "local FILETIME f; StringToFileTime(\"03/04/2005 06:07:08\", f); return FileTimeToString(f);",
         "03/04/2005 06:07:08"},
        {"FILETIME at its start",
         "local FILETIME f = 5; StringToFileTime(\"01/01/1601 00:00:00\", f); return (uint64)f;", "0"},
        {"OLETIME with a half day", "local OLETIME o; StringToOleTime(\"01/01/1900 12:00:00\", o); return (double)o;",
         "2.5"},
        {"OLETIME before its start", "local OLETIME o; return StringToOleTime(\"12/29/1899 00:00:00\", o);", "-1"},
        {"time_t", "local time_t t; StringToTimeT(\"02/07/2106 06:28:15\", t); return (uint)t;", "4294967295"},
        {"time_t of -1 is refused", "local time_t t; return StringToTimeT(\"12/31/1969 23:59:59\", t);", "-1"},
        {"time64_t before the epoch", "local time64_t t; StringToTime64T(\"12/31/1969 23:59:58\", t); return (int64)t;",
         "-2"},
        {"a format of its own",
         "local DOSDATE d; StringToDosDate(\"2020-01-01\", d, \"yyyy-MM-dd\"); return (ushort)d;", "20513"},
        {"the variable must have the type", "local int d; StringToDosDate(\"01/01/2020\", d);",
         "For function 'StringToDosDate', argument 2 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinDate, TimeTAgreesWithTheCLibraryInAnyZone)
{
    std::mt19937 random(26);
    std::uniform_int_distribution<unsigned> values;
    std::string source = "local string all; ";
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        const unsigned value = i == 0 ? 4294967295u : values(random);
        source += "all += TimeTToString(" + std::to_string(value) + "); all += \"\\n\"; ";
        const std::time_t seconds = std::time_t(value);
        std::tm parts{};
        gmtime_r(&seconds, &parts);
        char text[64];
        std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S\n", &parts);
        expected += text;
    }
    source += "return all;";
    const QByteArray savedZone = qgetenv("TZ");
    for (const char* zone : {"UTC", "Pacific/Auckland"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        tzset();
        const TemplateRun run = Run(source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), expected);
    }
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

TEST_F(BuiltinDate, FieldsSurviveALocalClockChange)
{
    // 02:30 on that day does not exist in Berlin's local time; the types without a zone keep it all the same.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    ExpectCase({"a skipped local time",
                "local FILETIME f; local int r = StringToFileTime(\"03/29/2020 02:30:00\", f); "
                "return Str(\"%d %s\", r, FileTimeToString(f));",
                "0 03/29/2020 02:30:00"});
    ExpectCase(
        {"time_t is UTC", "local time_t t; StringToTimeT(\"03/29/2020 02:30:00\", t); return (uint)t;", "1585449000"});
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

TEST_F(BuiltinDate, Guids)
{
    const std::string bytes = "local GUID g; local int i; for (i = 0; i < 16; i++) g[i] = 0x10 + i; ";
    const BuiltinCase cases[] = {
        {"GUID to text", bytes + "return GUIDToString(g);", "{13121110-1514-1716-1819-1A1B1C1D1E1F}"},
        {"a short array", "local uchar g[15]; return GUIDToString(g);", ""},
        {"text to GUID and back",
         "local GUID g; local int r = StringToGUID(\"{13121110-1514-1716-1819-1A1B1C1D1E1F}\", g); "
         "return Str(\"%d %s\", r, GUIDToString(g));",
         "0 {13121110-1514-1716-1819-1A1B1C1D1E1F}"},
        {"a few bytes",
         "local GUID g; g[5] = 9; local int r = StringToGUID(\"{AB12}\", g); return Str(\"%d %d %d %d %d\", r, g[3], "
         "g[2], g[0], g[5]);",
         "0 171 18 0 0"},
        {"no byte", "local GUID g; return StringToGUID(\"xyz\", g);", "-1"},
        {"a lone last digit", "local GUID g; StringToGUID(\"{ABC\", g); return g[2];", "12"},
        {"a short target", "local uchar g[15]; return StringToGUID(\"{AB}\", g);", "-1"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinDate, CurrentTimeAndDefaultFormats)
{
    const BuiltinCase cases[] = {
        {"default date format", "return GetDefaultDateFormat();", "MM/dd/yyyy"},
        {"default time format", "return GetDefaultTimeFormat();", "hh:mm:ss"},
        {"default date and time format", "return GetDefaultDateTimeFormat();", "MM/dd/yyyy hh:mm:ss"},
        {"current date has the default shape", "return Strlen(GetCurrentDate()) * 100 + Strlen(GetCurrentTime());",
         "1008"},
        {"current date and time", "return Strlen(GetCurrentDateTime());", "19"},
        {"an empty format", "return GetCurrentDateTime(\"\");", ""},
    };
    ExpectCases(cases);
}

} // namespace
