#include "BuiltinTestSupport.h"

// Single characters between ASCII and EBCDIC, runs of 8-bit characters to and from 16-bit units, and WSubStr.

namespace {

using BuiltinCharConv = BuiltinFixture;

const char* const kBytes4 = "local uchar u[4]; ";
const char* const kShow4 = "return Str(\"%02X %02X %02X %02X\", u[0], u[1], u[2], u[3]);";

TEST_F(BuiltinCharConv, Conversions)
{
    const BuiltinCase cases[] = {
        {"ASCII to EBCDIC", "return (uchar)ConvertASCIIToEBCDIC('A');", "193"},
        {"EBCDIC to ASCII", "return ConvertEBCDICToASCII(0xC1);", "65"},
        {"EBCDIC digit", "return ConvertEBCDICToASCII(0xF0);", "48"},
        {"little-endian units", std::string(kBytes4) + "ConvertASCIIToUNICODE(2, \"AB\", u); " + kShow4, "41 00 42 00"},
        {"big-endian units", std::string(kBytes4) + "ConvertASCIIToUNICODE(2, \"AB\", u, 1); " + kShow4, "00 41 00 42"},
        {"an ANSI byte decodes",
         std::string(kBytes4) + "local char a[1]; a[0] = 0x80; ConvertASCIIToUNICODE(1, a, u); " + kShow4,
         "AC 20 00 00"},
        {"too long for the units", std::string(kBytes4) + "ConvertASCIIToUNICODE(3, \"ABC\", u);",
         "Arrays not large enough to hold data.", true},
        {"too long for the text", std::string(kBytes4) + "local char a[1]; ConvertASCIIToUNICODE(2, a, u);",
         "Arrays not large enough to hold data.", true},
        {"units to ASCII",
         "local uchar u[4]; u[0] = 'h'; u[2] = 'i'; local char a[3]; ConvertUNICODEToASCII(2, u, a); return a;", "hi"},
        {"big-endian units to ASCII",
         "local uchar u[4]; u[1] = 'h'; u[3] = 'i'; local char a[3]; ConvertUNICODEToASCII(2, u, a, 1); return a;",
         "hi"},
        {"an ANSI unit encodes",
         "local uchar u[2]; u[0] = 0xAC; u[1] = 0x20; local char a[2]; ConvertUNICODEToASCII(1, u, a); return "
         "(uchar)a[0];",
         "128"},
        {"a negative length writes nothing",
         "local uchar u[2]; u[0] = 'x'; local char a[2]; a[0] = 'q'; local int r = ConvertUNICODEToASCII(-1, u, a); "
         "return Str(\"%d %s\", r, a);",
         "0 q"},
        {"units to ASCII too long", "local uchar u[2]; local char a[2]; ConvertUNICODEToASCII(2, u, a);",
         "Arrays not large enough to hold data.", true},
        {"wide: bytes become units",
         "local wchar_t w[3]; local char a[2]; a[0] = 0xE9; a[1] = 'x'; "
         "ConvertASCIIToUNICODEW(2, a, w); return w[0] * 1000 + w[1];",
         "233120"},
        {"wide: the low byte of a unit",
         "local wchar_t w[1]; w[0] = 0x0141; local char a[2]; ConvertUNICODEToASCIIW(1, w, a); return a[0];", "65"},
        {"wide: too long", "local wchar_t w[1]; local char a[4]; ConvertUNICODEToASCIIW(2, w, a);",
         "Arrays not large enough to hold data.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinCharConv, WideSubstrings)
{
    const BuiltinCase cases[] = {
        {"from 1", "return WSubStr(L\"hello\", 1);", "ello"},
        {"count past the end", "return WSubStr(L\"hello\", 3, 10);", "lo"},
        {"a count", "return WSubStr(L\"hello\", 1, 2);", "el"},
        {"from the length", "return WSubStr(L\"hello\", 5);", ""},
        {"from -1", "return WSubStr(L\"hello\", -1);", ""},
        {"the result is terminated", "return WStrlen(WSubStr(L\"hello\", 4));", "1"},
        {"a count that would overflow", "return WSubStr(L\"hello\", 2, 2147483647);", "llo"},
    };
    ExpectCases(cases);
}

} // namespace
