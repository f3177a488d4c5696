#include "CommaLocale.h"
#include "NodeTestSupport.h"
#include "RTypeNames.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The value as its 64-bit pattern, sign-extended from its own width.
Ruint64 Bits(const RVariant* value)
{
    RVariant wide(kTypeUnsignedInt64);
    EXPECT_EQ(wide.Cast(value, kTypeUnsignedInt64), 0);
    return wide.data.uq;
}

using LangNodeLiteral = NodeFixture;

TEST_F(LangNodeLiteral, IntegerLiteralsTakeTheSmallestTypeTheirValueAndSuffixesAllow)
{
    struct Case
    {
        const char* text;
        int type;
        Ruint64 value;
    } cases[] = {
        {"2147483647", kTypeSignedInt, 0x7FFFFFFF},
        {"0x80000000", kTypeUnsignedInt, 0x80000000},
        {"4294967295", kTypeUnsignedInt, 0xFFFFFFFF},
        {"4294967296", kTypeSignedInt64, 0x100000000},
        {"0x7FFFFFFFFFFFFFFF", kTypeSignedInt64, 0x7FFFFFFFFFFFFFFF},
        {"9223372036854775808", kTypeUnsignedInt64, 0x8000000000000000},
        {"0xFFFFFFFFFFFFFFFF", kTypeUnsignedInt64, ~Ruint64(0)},
        {"18446744073709551615", kTypeUnsignedInt64, ~Ruint64(0)},
        {"5U", kTypeUnsignedInt, 5},
        {"5L", kTypeSignedInt64, 5},
        {"5UL", kTypeUnsignedInt64, 5},
        {"5lu", kTypeUnsignedInt64, 5},
        {"0x80000000L", kTypeSignedInt64, 0x80000000},
        {"4294967296U", kTypeUnsignedInt64, 0x100000000},
        {"0xFFFFFFFFFFFFFFFFL", kTypeUnsignedInt64, ~Ruint64(0)},
        // Prefixes and the hexadecimal suffix.
        {"017", kTypeSignedInt, 15},
        {"0", kTypeSignedInt, 0},
        {"1Fh", kTypeSignedInt, 31},
        {"0b101", kTypeSignedInt, 5},
        {"0b1h", kTypeSignedInt, 0xB1},
        // A sign keeps the literal signed as long as the value fits an int.
        {"-5", kTypeSignedInt, Ruint64(-5)},
        {"-5L", kTypeSignedInt64, Ruint64(-5)},
        {"-2147483648", kTypeSignedInt, Ruint64(Rint64(-2147483648LL))},
        {"-3000000000", kTypeSignedInt64, Ruint64(-3000000000LL)},
    };
    for (const Case& c : cases) {
        const _node* node = AddNumberConstant(c.text);
        const RVariant* constant = ConstantOf(node);
        ASSERT_NE(constant, nullptr) << c.text;
        EXPECT_EQ(constant->type, c.type) << c.text;
        EXPECT_EQ(Bits(constant), c.value) << c.text;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LangNodeLiteral, BadDigitsAndOverflowStopTheLiteral)
{
    const char* cases[] = {
        "09",
        "0b2",
        "12abc",
        // Seventeen hexadecimal digits do not fit 64 bits.
        "0x12345678901234567",
        // One above the largest 64-bit value must not wrap to 0.
        "18446744073709551616",
        "99999999999999999999",
        "2000000000000000000000",
    };
    int line = 3;
    for (const char* text : cases) {
        AtLine(line);
        EXPECT_EQ(AddNumberConstant(text), nullptr) << text;
        const std::vector<ReportedError> errors = Errors();
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_EQ(errors.back().text, "Invalid number or overflow.") << text;
        EXPECT_EQ(errors.back().line, line) << text;
        ++line;
    }
    EXPECT_EQ(int(Errors().size()), int(std::size(cases)));
}

TEST_F(LangNodeLiteral, FloatingLiteralsAreDoublesUnlessMarkedFloat)
{
    struct Case
    {
        const char* text;
        int type;
        double value;
    } cases[] = {
        {"1.5f", kTypeFloat, 1.5},  {"2.5F", kTypeFloat, 2.5},  {"0.1f", kTypeFloat, double(0.1f)},
        {"1.5", kTypeDouble, 1.5},  {"1.5L", kTypeDouble, 1.5}, {"1e3", kTypeDouble, 1000.0},
        {".25", kTypeDouble, 0.25}, {"3.", kTypeDouble, 3.0},
    };
    for (const Case& c : cases) {
        const RVariant* constant = ConstantOf(AddFloatConstant(c.text));
        ASSERT_NE(constant, nullptr) << c.text;
        EXPECT_EQ(constant->type, c.type) << c.text;
        const double value = c.type == kTypeFloat ? double(constant->data.f) : constant->data.d;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(LangNodeLiteral, FloatLiteralsBeyondSinglePrecisionBecomeInfinite)
{
    const RVariant* big = ConstantOf(AddFloatConstant("1e39f"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->type, kTypeFloat);
    EXPECT_TRUE(std::isinf(big->data.f));
    // Within half an ulp of the largest float the value still rounds down to it.
    const RVariant* edge = ConstantOf(AddFloatConstant("3.4028235e38f"));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->data.f, std::numeric_limits<float>::max());
}

TEST_F(LangNodeLiteral, FloatingLiteralsIgnoreTheUserLocale)
{
    const CommaLocale comma;
    if (comma.Name().empty())
        GTEST_SKIP() << "no locale with a decimal comma, nor localedef and its sources";
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, comma.Name().c_str()), nullptr);
    const std::string separator = std::localeconv()->decimal_point;
    const RVariant* constant = ConstantOf(AddFloatConstant("1.5"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(separator, ",");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->data.d, 1.5);
}

TEST_F(LangNodeLiteral, CharacterLiteralsTakeOneCharacterOrEscape)
{
    struct Case
    {
        const char* text;
        int type;
        int value;
    } cases[] = {
        {"'a'", kTypeSignedByte, 'a'},
        {"'\\x41'", kTypeSignedByte, 65},
        {"'\\101'", kTypeSignedByte, 65},
        {"'\\0'", kTypeSignedByte, 0},
        {"'\\n'", kTypeSignedByte, 10},
        {"'\\''", kTypeSignedByte, '\''},
        {"'\\\\'", kTypeSignedByte, '\\'},
        // Bytes from 0x80 are negative in a signed byte.
        {"'\\xFF'", kTypeSignedByte, -1},
        {"'\xE9'", kTypeSignedByte, -23},
        {"L'a'", kTypeUnsignedShort, 'a'},
        {"L'\\x263A'", kTypeUnsignedShort, 0x263A},
    };
    for (const Case& c : cases) {
        const RVariant* constant = ConstantOf(AddCharConstant(c.text));
        ASSERT_NE(constant, nullptr) << c.text;
        EXPECT_EQ(constant->type, c.type) << c.text;
        const int value = c.type == kTypeSignedByte ? int(constant->data.c) : int(constant->data.us);
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LangNodeLiteral, CharacterLiteralsOfMoreThanOneCharacterAreRefused)
{
    // A UTF-8 character is two bytes, so it fails like any other pair.
    for (const char* text : {"'ab'", "'\\q'", "L'ab'", "L'\xC3\xA9'", "'a\\n'"}) {
        EXPECT_EQ(AddCharConstant(text), nullptr) << text;
        ASSERT_FALSE(Errors().empty()) << text;
        EXPECT_EQ(Errors().back().text, "Invalid character constant. May be multi-byte character.") << text;
    }
}

TEST_F(LangNodeLiteral, StringLiteralsKeepEveryDecodedByteAndATerminator)
{
    struct Case
    {
        const char* text;
        std::string bytes; // without the terminator
    } cases[] = {
        {"\"a\\0b\"", std::string("a\0b", 3)},
        {"\"\"", ""},
        {"\"a\\x41b\"", "aAb"},
        {"\"\\101\\t\"", "A\t"},
        {"\"\\q\"", ""},
    };
    for (const Case& c : cases) {
        const RVariant* constant = ConstantOf(AddStringConstant(c.text));
        ASSERT_NE(constant, nullptr) << c.text;
        EXPECT_EQ(constant->type, RVariant::kString) << c.text;
        ASSERT_EQ(constant->length, int(c.bytes.size()) + 1) << c.text;
        const auto* data = static_cast<const char*>(constant->data.p);
        EXPECT_EQ(std::string(data, c.bytes.size()), c.bytes) << c.text;
        EXPECT_EQ(data[c.bytes.size()], 0) << c.text;
    }
}

TEST_F(LangNodeLiteral, WideStringLiteralsAreDecodedFromUtf8)
{
    // h, e with acute accent as two UTF-8 bytes, a zero escape, then z.
    const RVariant* constant = ConstantOf(AddStringConstant("L\"h\\xC3\\xA9\\0z\""));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->type, RVariant::kWString);
    ASSERT_EQ(constant->length, 5);
    const auto* units = static_cast<const unsigned short*>(constant->data.p);
    const unsigned short expected[] = {'h', 0xE9, 0, 'z', 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(units[i], expected[i]) << "unit " << i;
}

} // namespace
