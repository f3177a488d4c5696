#include "BuiltinTestSupport.h"

// The 8-bit and wide string built-ins: length, search, substrings, comparison, copies under the growth rule, block
// functions, characters, numbers and character-set conversions.

namespace {

using BuiltinString = BuiltinFixture;

// Text helpers for the sources below: a char array of exactly these elements, without a terminator.
const char* const kAbcd = "local char a[4]; a[0] = 'a'; a[1] = 'b'; a[2] = 'c'; a[3] = 'd'; ";
const char* const kWAbcd = "local wchar_t a[4]; a[0] = 'a'; a[1] = 'b'; a[2] = 'c'; a[3] = 'd'; ";

TEST_F(BuiltinString, LengthSearchAndSubstringsWithTheirWideTwins)
{
    const BuiltinCase cases[] = {
        {"Strlen of a full array", std::string(kAbcd) + "return Strlen(a);", "4"},
        {"WStrlen of a full array", std::string(kWAbcd) + "return WStrlen(a);", "4"},
        {"Strlen of an empty string", "local string s; return Strlen(s);", "0"},
        {"WStrlen of an empty wstring", "local wstring s; return WStrlen(s);", "0"},
        {"Strlen stops at the first zero", "local char s[8] = \"ab\"; return Strlen(s);", "2"},
        {"Strchr finds", "return Strchr(\"abcabc\", 'c');", "2"},
        {"Strchr of zero", "return Strchr(\"abc\", 0);", "-1"},
        {"Strchr of a full array", std::string(kAbcd) + "return Strchr(a, 'd');", "3"},
        {"WStrchr finds", "return WStrchr(L\"abcabc\", 'c');", "2"},
        {"WStrchr of zero", "return WStrchr(L\"abc\", 0);", "-1"},
        {"Strstr of an empty pattern", "return Strstr(\"abc\", \"\");", "0"},
        {"Strstr of two empty texts", "return Strstr(\"\", \"\");", "0"},
        {"Strstr of a longer pattern", "return Strstr(\"ab\", \"abc\");", "-1"},
        {"Strstr finds", "return Strstr(\"xxabcxx\", \"bc\");", "3"},
        {"Strstr at the very end", "return Strstr(\"xxabc\", \"abc\");", "2"},
        {"WStrstr of an empty pattern", "return WStrstr(L\"abc\", L\"\");", "0"},
        {"WStrstr of a longer pattern", "return WStrstr(L\"ab\", L\"abc\");", "-1"},
        {"WStrstr finds", "return WStrstr(L\"xxabcxx\", L\"bc\");", "3"},
        {"SubStr from 1", "return SubStr(\"hello\", 1);", "ello"},
        {"SubStr past the end", "return SubStr(\"hello\", 3, 10);", "lo"},
        {"SubStr at the length", "return SubStr(\"hello\", 5);", ""},
        {"SubStr before the start", "return SubStr(\"hello\", -1);", ""},
        {"SubStr count without overflow", "return SubStr(\"hello\", 2, 2147483647);", "llo"},
        {"StrDel in the middle", "return StrDel(\"hello\", 1, 2);", "hlo"},
        {"StrDel past the end", "return StrDel(\"hello\", 3, 10);", "hel"},
        {"StrDel beyond the text", "return StrDel(\"hello\", 9, 1);", "hello"},
        {"StrDel negative count", "return StrDel(\"hello\", 1, -1);", "hello"},
        {"StrDel negative start", "return StrDel(\"hello\", -1, 2);", "hello"},
        {"WStrDel in the middle", "return WStrDel(L\"hello\", 1, 2);", "hlo"},
        {"WStrDel past the end", "return WStrDel(L\"hello\", 3, 10);", "hel"},
        {"WStrDel beyond the text", "return WStrDel(L\"hello\", 9, 1);", "hello"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinString, Comparisons)
{
    const BuiltinCase cases[] = {
        {"Strcmp less", "return Strcmp(\"abc\", \"abd\");", "-1"},
        {"Strcmp greater is 1", "return Strcmp(\"b\", \"a\");", "1"},
        {"Strcmp prefix", "return Strcmp(\"ab\", \"abc\");", "-1"},
        {"Strcmp equal", "return Strcmp(\"abc\", \"abc\");", "0"},
        {"Stricmp folds ASCII", "return Stricmp(\"ABC\", \"abc\");", "0"},
        {"Stricmp leaves Latin-1 alone",
         "local char a[2]; local char b[2]; a[0] = 0xC9; b[0] = 0xE9; return Stricmp(a, b) != 0;", "1"},
        {"Strncmp with n 0", "return Strncmp(\"abc\", \"abd\", 0);", "-2"},
        {"Strncmp with n -1", "return Strncmp(\"abc\", \"abd\", -1);", "-2"},
        {"Strncmp with n 2", "return Strncmp(\"abc\", \"abd\", 2);", "0"},
        {"Strnicmp with n 3", "return Strnicmp(\"ABC\", \"abd\", 3);", "-1"},
        {"WStrcmp", "return WStrcmp(L\"abc\", L\"abd\");", "-1"},
        {"WStricmp folds Unicode",
         "local wchar_t a[2]; local wchar_t b[2]; a[0] = 0xC9; b[0] = 0xE9; return WStricmp(a, b);", "0"},
        {"WStrcmp does not fold",
         "local wchar_t a[2]; local wchar_t b[2]; a[0] = 0xC9; b[0] = 0xE9; return WStrcmp(a, b);", "-1"},
        {"WStrncmp with n 0", "return WStrncmp(L\"a\", L\"b\", 0);", "-2"},
        {"WStrncmp cuts first", "return WStrncmp(L\"abc\", L\"abd\", 2);", "0"},
        {"WStrnicmp", "return WStrnicmp(L\"ABc\", L\"abd\", 2);", "0"},
        {"Memcmp compares array lengths, not texts",
         "local uchar a[3]; local uchar b[2]; a[2] = 5; return Memcmp(a, b, 100);", "0"},
        {"Memcmp unsigned bytes",
         "local uchar a[1]; local uchar b[1]; a[0] = 0x80; b[0] = 1; return Memcmp(a, b, 1) > 0;", "1"},
        {"Memcmp with n 0", "local uchar a[1]; local uchar b[1]; a[0] = 1; return Memcmp(a, b, 0);", "0"},
        {"WMemcmp compares zero units too",
         "local wchar_t a[3]; local wchar_t b[3]; a[2] = 1; return WMemcmp(a, b, 3);", "1"},
        {"comparison of a number is refused", "return Strcmp(\"a\", 5);",
         "For function 'Strcmp', argument 2 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinString, CopiesFollowTheGrowthRule)
{
    const BuiltinCase cases[] = {
        {"Strncpy fills without terminator",
         "local char d[3]; Strncpy(d, \"abcdef\", 3); return Str(\"%d %d%c%c%c\", sizeof(d), Strlen(d), d[0], d[1], "
         "d[2]);",
         "3 3abc"},
        {"Strncpy grows to k + 1", "local char d[3]; Strncpy(d, \"abcdef\", 5); return Str(\"%d %s\", sizeof(d), d);",
         "6 abcde"},
        {"Strncpy shorter terminates",
         "local char d[6]; Strcpy(d, \"zzzzz\"); Strncpy(d, \"ab\", 5); return Str(\"%d %s\", "
         "sizeof(d), d);",
         "6 ab"},
        {"Strncpy of n 0 fails", "local char d[3]; Strncpy(d, \"ab\", 0);", "Error in function call 'Strncpy'.", true},
        {"WStrncpy fills without terminator",
         "local wchar_t d[3]; WStrncpy(d, L\"abcdef\", 3); return Str(\"%d %d\", sizeof(d), WStrlen(d));", "6 3"},
        {"Strcpy grows silently", "local char d[2]; Strcpy(d, \"hello\"); return Str(\"%d %s\", sizeof(d), d);",
         "6 hello"},
        {"Strcpy into a string", "local string s; Strcpy(s, \"hello\"); return s;", "hello"},
        {"WStrcpy", "local wstring s; WStrcpy(s, L\"hey\"); return WStrlen(s);", "3"},
        {"Strcat onto a string", "local string s = \"ab\"; Strcat(s, \"cd\"); return s;", "abcd"},
        {"Strcat in place",
         "local char d[8]; Strcpy(d, \"ab\"); Strcat(d, \"cd\"); return Str(\"%d %s\", sizeof(d), d);", "8 abcd"},
        {"WStrcat", "local wstring s = L\"ab\"; WStrcat(s, L\"cd\"); return s;", "abcd"},
        {"Strcpy needs a variable", "Strcpy(\"x\", \"y\");", "For function 'Strcpy', argument 1 required an l-value.",
         true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinString, StrcatWarnsWhenAFixedArrayGrows)
{
    TemplateRun run = Run("local char d[4] = \"ab\"; Strcat(d, \"cd\"); return sizeof(d);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "5");
    EXPECT_TRUE(run.output.contains("String was automatically expanded.")) << run.output.toStdString();

    run = Run("local string s = \"ab\"; Strcat(s, \"cd\"); return Strlen(s);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "4");
    EXPECT_FALSE(run.output.contains("String was automatically expanded.")) << run.output.toStdString();
}

TEST_F(BuiltinString, BlockFunctionsStayInsideTheirArrays)
{
    const BuiltinCase cases[] = {
        {"Memcpy clamps to the destination",
         "local uchar d[2]; local uchar s[4]; s[0] = 1; s[1] = 2; s[2] = 3; Memcpy(d, s, 4); "
         "return Str(\"%d %d%d\", sizeof(d), d[0], d[1]);",
         "2 12"},
        {"Memcpy clamps to the source",
         "local uchar d[4]; local uchar s[2]; s[0] = 7; s[1] = 8; Memcpy(d, s, 4, 1); "
         "return Str(\"%d%d%d%d\", d[0], d[1], d[2], d[3]);",
         "0780"},
        {"Memcpy with offsets", "local uchar d[3]; local uchar s[3]; s[2] = 9; Memcpy(d, s, 1, 0, 2); return d[0];",
         "9"},
        {"Memcpy past the destination copies nothing",
         "local uchar d[2]; local uchar s[2]; s[0] = 5; Memcpy(d, s, 1, 2); Memcpy(d, s, 1, 100); return d[0] + d[1];",
         "0"},
        {"Memcpy with a negative source offset copies nothing",
         "local uchar d[2]; local uchar s[2]; s[0] = 5; Memcpy(d, s, 2, 0, -1); return d[0] + d[1];", "0"},
        {"Memcpy into a char array", "local char d[3]; Memcpy(d, \"xy\", 2); return d;", "xy"},
        {"WMemcpy", "local wchar_t d[3]; WMemcpy(d, L\"abc\", 2, 1); return Str(\"%d %d\", d[1], d[2]);", "97 98"},
        {"Memset clamps", "local uchar d[3]; Memset(d, 7, 100); return d[0] + d[1] + d[2];", "21"},
        {"Memset negative count", "local uchar d[2]; Memset(d, 7, -1); return d[0];", "0"},
        {"WMemset", "local wchar_t d[2]; WMemset(d, 0x263A, 2); return d[1];", "9786"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinString, CharactersAndNumbers)
{
    const BuiltinCase cases[] = {
        {"ToUpper leaves Latin-1", "return (uchar)ToUpper(0xE9);", "233"},
        {"ToUpper of ASCII", "return ToUpper('a');", "65"},
        {"ToLower of ASCII", "return ToLower('Q');", "113"},
        {"ToUpperW maps Unicode", "return ToUpperW(0xE9);", "201"},
        {"ToLowerW maps Unicode", "return ToLowerW(0x0391);", "945"},
        {"IsCharAlpha of 0xE9", "return IsCharAlpha(0xE9);", "1"},
        {"IsCharAlpha of a digit", "return IsCharAlpha('1');", "0"},
        {"IsCharAlphaW of a CJK letter", "return IsCharAlphaW(0x4E00);", "1"},
        {"IsCharNumW of an Arabic-Indic digit", "return IsCharNumW(0x0663);", "1"},
        {"IsCharNum of superscript two", "return IsCharNum(0xB2);", "0"},
        {"IsCharNum of a digit", "return IsCharNum('7');", "1"},
        {"IsCharAlphaNum", "return IsCharAlphaNum('_') * 10 + IsCharAlphaNum('z');", "1"},
        {"IsCharAlphaNumW", "return IsCharAlphaNumW(0x0663);", "1"},
        {"IsCharWhitespace of 0xA0", "return IsCharWhitespace(0xA0);", "1"},
        {"IsCharWhitespace of 0x85", "return IsCharWhitespace(0x85);", "1"},
        {"IsCharWhitespace of a tab", "return IsCharWhitespace(9);", "1"},
        {"IsCharWhitespace of 0x1C", "return IsCharWhitespace(0x1C);", "0"},
        {"IsCharWhitespaceW of an em space", "return IsCharWhitespaceW(0x2003);", "1"},
        {"IsCharSymbol of the pound sign", "return IsCharSymbol(0xA3);", "1"},
        {"IsCharSymbol of a letter", "return IsCharSymbol('a');", "0"},
        {"IsCharSymbolW of the euro sign", "return IsCharSymbolW(0x20AC);", "1"},
        {"IsCharPunct", "return IsCharPunct('!') * 10 + IsCharPunct('+');", "10"},
        {"IsCharPunctW of an ideographic full stop", "return IsCharPunctW(0x3002);", "1"},
        {"Atoi saturates", "return Atoi(\"99999999999\");", "2147483647"},
        {"Atoi saturates low", "return Atoi(\"-99999999999\");", "-2147483648"},
        {"Atoi stops at text", "return Atoi(\" 42abc\");", "42"},
        {"Atof reads the longest number", "return Atof(\"  3.5e2xyz\");", "350"},
        {"Atof of no number", "return Atof(\"x\");", "0"},
        {"BinaryStrToInt with a space", "return BinaryStrToInt(\"1111 0000\");", "240"},
        {"BinaryStrToInt with a bad digit", "return BinaryStrToInt(\"102\");", "0"},
        {"BinaryStrToInt of hex", "return BinaryStrToInt(\"0x1F\");", "31"},
        {"BinaryStrToInt of empty text", "return BinaryStrToInt(\"\");", "0"},
        {"BinaryStrToInt of leading spaces", "return BinaryStrToInt(\"  101\");", "5"},
        {"IntToBinaryStr of -1", "return IntToBinaryStr(-1);",
         "11111111 11111111 11111111 11111111 11111111 11111111 11111111 11111111"},
        {"IntToBinaryStr of 0", "return IntToBinaryStr(0);", "00000000"},
        {"IntToBinaryStr of 0x0F0F with 3 groups", "return IntToBinaryStr(0x0F0F, 3);", "00000000 00001111 00001111"},
        {"IntToBinaryStr without spaces", "return IntToBinaryStr(1, 2, 0);", "0000000000000001"},
        {"IntToBinaryStr past 28 groups is cut", "return Strlen(IntToBinaryStr(1, 1000));", "251"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinString, CharacterSetConversions)
{
    const BuiltinCase cases[] = {
        {"StringToUTF8 from Latin-1",
         "local char a[2]; a[0] = 0xE9; return Str(\"%d\", Strlen(StringToUTF8(a, "
         "CHARSET_ANSI)));",
         "2"},
        {"WStringToUTF8",
         "local wchar_t w[2]; w[0] = 0xE9; local string s = WStringToUTF8(w); return (uchar)s[0] * "
         "256 + (uchar)s[1];",
         "50089"},
        {"StringToWString from UTF-8",
         "local wstring w = StringToWString(\"\\xC3\\xA9\", CHARSET_UTF8); return WStrlen(w) * 1000 + w[0];", "1233"},
        {"WStringToString to Latin-1",
         "local wchar_t w[2]; w[0] = 0xE9; local string s = WStringToString(w, CHARSET_ANSI); return (uchar)s[0];",
         "233"},
        {"ConvertString from UTF-8 to Latin-1",
         "local string s = ConvertString(\"\\xC3\\xA9\", CHARSET_UTF8, CHARSET_ANSI); return Strlen(s) * 1000 + "
         "(uchar)s[0];",
         "1233"},
        {"ConvertString with UNICODE", "return ConvertString(\"abc\", CHARSET_UNICODE, CHARSET_ASCII);", ""},
        {"ConvertString to UNICODE", "return ConvertString(\"abc\", CHARSET_ASCII, CHARSET_UNICODE);", ""},
    };
    ExpectCases(cases);
}

} // namespace

#include <iconv.h>

namespace {

// The UTF-8 form of one byte in the code page, as the C library's iconv gives it; empty when it has none.
std::string IconvToUtf8(const char* codePage, unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", codePage);
    if (cd == iconv_t(-1))
        return std::string();
    char in[1] = {char(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    return done == size_t(-1) ? std::string() : std::string(out, sizeof out - outLeft);
}

TEST_F(BuiltinString, WindowsCodePagesAgreeWithIconv)
{
    const struct
    {
        const char* constant;
        const char* codePage;
    } sets[] = {{"CHARSET_ANSI", "CP1252"},     {"CHARSET_ARABIC", "CP1256"},     {"CHARSET_BALTIC", "CP1257"},
                {"CHARSET_CYRILLIC", "CP1251"}, {"CHARSET_EASTEUROPE", "CP1250"}, {"CHARSET_GREEK", "CP1253"},
                {"CHARSET_HEBREW", "CP1255"},   {"CHARSET_TURKISH", "CP1254"}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.constant);
        // Every byte from 0x80 on, each converted on its own and ended by a newline.
        const std::string source = std::string("local char a[2]; local string all; local int i; "
                                               "for (i = 0x80; i <= 0xFF; i++) { a[0] = i; "
                                               "all += ConvertString(a, ") +
                                   set.constant + ", CHARSET_UTF8); all += \"\\n\"; } return all;";
        const TemplateRun run = Run(source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        const std::string all = ResultText();
        size_t at = 0;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const size_t end = all.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            const std::string expected = IconvToUtf8(set.codePage, static_cast<unsigned char>(byte));
            if (!expected.empty()) {
                EXPECT_EQ(all.substr(at, end - at), expected) << "byte " << byte;
            }
            at = end + 1;
        }
    }
}

} // namespace
