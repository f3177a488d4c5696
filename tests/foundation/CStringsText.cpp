#include "RUtilCore.h"

#include <QString>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Heap copies of exactly the text and its terminator, so that the sanitizer sees any read past the end.
std::unique_ptr<char[]> Exact(const char* text)
{
    return std::unique_ptr<char[]>(R_CopyStr(text));
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

TEST(CStringsCopy, CopiesAreIndependentAndNullGivesEmpty)
{
    const char source[] = "abc";
    std::unique_ptr<char[]> copy(R_CopyStr(source));
    ASSERT_NE(copy.get(), source);
    EXPECT_STREQ(copy.get(), "abc");

    std::unique_ptr<char[]> fromNull(R_CopyStr(nullptr));
    ASSERT_NE(fromNull, nullptr);
    EXPECT_STREQ(fromNull.get(), "");

    std::unique_ptr<char[]> empty(R_CopyStr(""));
    EXPECT_STREQ(empty.get(), "");

    char* dup = R_Strdup("xyz");
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup, "xyz");
    std::free(dup);

    char* dupNull = R_Strdup(nullptr);
    ASSERT_NE(dupNull, nullptr);
    EXPECT_STREQ(dupNull, "");
    std::free(dupNull);
}

TEST(CStringsCompare, CaseInsensitiveOverAsciiLettersOnly)
{
    struct Case
    {
        const char* a;
        const char* b;
        int n; // -1: whole-string comparison
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", -1, 0},
        {"abc", "abd", -1, -1},
        {"B", "a", -1, 1},
        {"", "", -1, 0},
        {"", "a", -1, -1},
        {"ab", "abc", -1, -1},
        {"[", "{", -1, -1}, // '[' sits between the cases; no folding
                            // of punctuation
        {"\xC4", "\xE4", -1, -1},
        {"abcX", "ABCy", 3, 0},
        {"abcX", "ABCy", 4, -1},
        {"a", "b", 0, 0},
        {"ab", "AB", 10, 0}, // n beyond both terminators must stop at them
        {"ab", "ABc", 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " n=" + std::to_string(c.n));
        auto a = Exact(c.a);
        auto b = Exact(c.b);
        if (c.n < 0) {
            EXPECT_EQ(Sign(R_Stricmp(a.get(), b.get())), c.sign);
            EXPECT_EQ(Sign(R_Stricmp(b.get(), a.get())), -c.sign);
        } else {
            EXPECT_EQ(Sign(R_Strnicmp(a.get(), b.get(), c.n)), c.sign);
        }
    }
}

TEST(CStringsNumber, IsNumberAndToNumber)
{
    struct Case
    {
        const char* text;
        bool isNumber;
        double value;
    };
    const Case cases[] = {
        {"", true, 0.0},     {"1e3", true, 1000.0}, {"12abc", false, 0.0}, {"-2.5", true, -2.5},
        {"abc", false, 0.0}, {"0x10", false, 0.0},  {".5", true, 0.5},     {"1,5", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(R_IsNumber(QString::fromLatin1(c.text)), c.isNumber);
        EXPECT_DOUBLE_EQ(R_ToNumber(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(CStringsDelimiter, FirstAndLast)
{
    struct Case
    {
        const char* text;
        const char* delimiters;
        int from;
        int first;
    };
    const Case cases[] = {
        {"a.b,c", ".,", 2, 3},   {"a.b,c", ".,", 0, 1}, {"a.b,c", ".,", 1, 1},
        {"a.b,c", ".,", 4, -1},  {"a.b,c", "", 0, -1},  {"a.b,c", ".,", -3, 1},
        {"a.b,c", ".,", 99, -1}, {"", ".,", 0, -1},     {"abc", "xyz", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.delimiters + " from " + std::to_string(c.from));
        EXPECT_EQ(R_FirstDelimiter(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiters), c.from), c.first);
    }

    struct LastCase
    {
        const char* text;
        const char* delimiters;
        int last;
    };
    const LastCase lastCases[] = {
        {"a.b,c", ".,", 3}, {"a.b,c", ".", 1}, {"a.b,c,", ".,", 5}, {"abc", ".,", -1}, {"", ".,", -1}, {"a.b", "", -1},
    };
    for (const LastCase& c : lastCases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.delimiters);
        EXPECT_EQ(R_LastDelimiter(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiters)), c.last);
    }
}

TEST(CStringsCommaSize, GroupsDigitsInThrees)
{
    struct Case
    {
        Rint64 size;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {999999, "999,999"},
        {1234567, "1,234,567"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {-1234, "-1,234"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(R_GetFileSizeCommaStr(c.size), QString::fromLatin1(c.text));
    }
}

TEST(CStringsHex, DigitConversions)
{
    struct Case
    {
        char c;
        int value;
    };
    const Case cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15},        {'G', -1},
                          {'g', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {char(0xC1), -1}, {'\0', -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(R_ConvertHexChar(c.c), c.value);
        EXPECT_EQ(R_ConvertHexChar(QChar::fromLatin1(c.c)), c.value);
    }
    // Only ASCII digits count: no fullwidth forms, and no truncation of a wide character to its low byte.
    EXPECT_EQ(R_ConvertHexChar(QChar(0xFF10)), -1);
    EXPECT_EQ(R_ConvertHexChar(QChar(0x0141)), -1);

    for (int v = 0; v < 16; ++v)
        EXPECT_EQ(R_ConvertHexChar(R_ValueToHexChar(v)), v) << v;
    EXPECT_EQ(R_ValueToHexChar(10), 'A');
    EXPECT_EQ(R_ValueToHexChar(16), ' ');
    EXPECT_EQ(R_ValueToHexChar(-1), ' ');
    EXPECT_EQ(R_ValueToHexChar(0x41), ' ');
}

TEST(CStringsHex, HexToBinaryTable)
{
    struct Case
    {
        std::string text; // may hold zero bytes; never terminated in the buffer handed over
        std::vector<unsigned char> bytes;
        bool bad;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"41 42", {0x41, 0x42}, false},
        {"0x41,0x42", {0x41, 0x42}, false},
        {"41h 42h", {0x41, 0x42}, false},
        {"\\x41\\x42", {0x41, 0x42}, false},
        {"4G1", {}, true},
        {"A", {}, false},
        {"1 23", {0x23}, false},
        {"10x41", {0x10, 0x41}, false},
        {"", {}, false},
        {"123", {0x12}, false},
        {"ff FF aB", {0xFF, 0xFF, 0xAB}, false},
        {"41\t42\r\n43H,X44", {0x41, 0x42, 0x43, 0x44}, false},
        {"41\0"s
         "42",
         {0x41, 0x42},
         false}, // a zero byte separates; it does not end the text
        {"4\0"s
         "1",
         {},
         false},
        {"4\\x1", {0x41}, false}, // the escape keeps a pending nibble
        {"41\\", {0x41}, true},   // a backslash as the very last byte
        {"\\y41", {0x41}, true},
        {"\xFF"
         "41",
         {0x41},
         true}, // a high byte is not a digit even as a signed char
        {"41-42", {0x41, 0x42}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        const int length = int(c.text.size());
        std::unique_ptr<char[]> text(new char[length]);
        std::memcpy(text.get(), c.text.data(), size_t(length));
        std::unique_ptr<unsigned char[]> output(new unsigned char[length / 2]);

        bool bad = !c.bad; // must be overwritten either way
        const int count = R_HexToBinary(text.get(), output.get(), length, &bad);
        EXPECT_EQ(std::vector<unsigned char>(output.get(), output.get() + count), c.bytes);
        EXPECT_EQ(bad, c.bad);

        EXPECT_EQ(R_HexToBinary(text.get(), output.get(), length, nullptr), int(c.bytes.size()));
    }
}

TEST(CStringsHex, HexToBinaryReadsOnlyTheGivenLength)
{
    // The digits after the length must not be seen.
    const char text[] = "4142";
    unsigned char output[2] = {0, 0};
    bool bad = true;
    EXPECT_EQ(R_HexToBinary(text, output, 3, &bad), 1);
    EXPECT_EQ(output[0], 0x41);
    EXPECT_EQ(output[1], 0);
    EXPECT_FALSE(bad);
    EXPECT_EQ(R_HexToBinary(nullptr, nullptr, 0, &bad), 0);
}

TEST(CStringsUrl, FormEncoding)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"a b&c", "a+b%26c"}, {"", ""},     {"AZaz09", "AZaz09"}, {"-_.~", "%2D%5F%2E%7E"}, {"\xFF\x80", "%FF%80"},
        {"/?=", "%2F%3F%3D"}, {"  ", "++"}, {"%", "%25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = Exact(c.text);
        const size_t room = 3 * std::strlen(c.text) + 1;
        std::unique_ptr<char[]> output(new char[room]);
        R_UrlEncode(text.get(), output.get());
        EXPECT_STREQ(output.get(), c.encoded);
    }
    char output[1] = {'x'};
    R_UrlEncode(nullptr, output);
    EXPECT_EQ(output[0], '\0');
}

TEST(CStringsPath, SlashesFiltersAndPaths)
{
    EXPECT_TRUE(R_IsSlash(QLatin1Char('/')));
    EXPECT_FALSE(R_IsSlash(QLatin1Char('\\')));

    struct SlashCase
    {
        const char* text;
        int from;
        int next;
        int previous;
    };
    const SlashCase slashCases[] = {
        {"a/b/c", 0, 1, -1},  {"a/b/c", 1, 1, 1},   {"a/b/c", 2, 3, 1}, {"a/b/c", 4, -1, 3},
        {"a/b/c", -2, 1, -1}, {"a/b/c", 99, -1, 3}, {"", 0, -1, -1},    {"/", 0, 0, 0},
    };
    for (const SlashCase& c : slashCases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(R_FindSlash(QString::fromLatin1(c.text), c.from), c.next);
        EXPECT_EQ(R_FindPreviousSlash(QString::fromLatin1(c.text), c.from), c.previous);
    }

    struct TextCase
    {
        const char* text;
        bool filter;
        bool path;
    };
    const TextCase textCases[] = {
        {"*.txt", true, false}, {"a?c", true, false},   {"abc", false, false},    {"/usr", false, true},
        {"/", false, true},     {"\\\\s", false, true}, {"\\\\", false, false},   {"\\a\\", false, false},
        {"a/b", false, false},  {"", false, false},     {"/tmp/*.c", true, true},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(R_IsFilter(QString::fromLatin1(c.text)), c.filter);
        EXPECT_EQ(R_ContainsPath(QString::fromLatin1(c.text)), c.path);
    }
}

TEST(CStringsChars, PrintableAscii)
{
    const struct
    {
        Rint64 c;
        bool printable;
    } cases[] = {{31, false}, {32, true}, {65, true}, {127, true}, {128, false}, {-1, false}, {0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(R_IsPrintableAscii(int(c.c)), c.printable) << c.c;
        EXPECT_EQ(R_IsPrintableAscii(c.c), c.printable) << c.c;
    }
    // A wide value whose low 32 bits look printable is not.
    EXPECT_FALSE(R_IsPrintableAscii(Rint64(0x100000041)));
}

TEST(CStringsChars, UnicodeStrLen)
{
    EXPECT_EQ(R_UnicodeStrLen(u"abc"), 3);
    EXPECT_EQ(R_UnicodeStrLen(u""), 0);
    EXPECT_EQ(R_UnicodeStrLen(static_cast<const char16_t*>(nullptr)), 0);

    // Unterminated heap buffers: the bounded forms must stop at the end.
    std::unique_ptr<char16_t[]> units(new char16_t[3]{u'a', 0x100, u'c'});
    EXPECT_EQ(R_UnicodeStrLen(units.get(), 3), 3);
    EXPECT_EQ(R_UnicodeStrLen(units.get(), 2), 2);
    EXPECT_EQ(R_UnicodeStrLen(units.get(), 0), 0);

    const unsigned char bytes[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
    EXPECT_EQ(R_UnicodeStrLen(bytes), 2);
    EXPECT_EQ(R_UnicodeStrLen(bytes, int(sizeof bytes)), 2);
    // A unit with one zero byte is not the terminator, in either byte order.
    const unsigned char halfZero[] = {0, 'a', 'b', 0, 0, 0};
    EXPECT_EQ(R_UnicodeStrLen(halfZero), 2);

    std::unique_ptr<unsigned char[]> odd(new unsigned char[5]{1, 2, 3, 4, 5});
    EXPECT_EQ(R_UnicodeStrLen(odd.get(), 5), 2); // the half unit at the end is not read as a unit
}
