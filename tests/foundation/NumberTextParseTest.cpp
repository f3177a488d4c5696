#include "RSettings.h"
#include "RUtilNumber.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace {

// The hex settings are process-wide; every test that reads them starts from the defaults and leaves them so.
class HexSettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedFormat = gSettings->hexDisplayFormat;
        fSavedLower = gSettings->lowercaseHex;
        gSettings->hexDisplayFormat = 0;
        gSettings->lowercaseHex = 0;
    }
    void TearDown() override
    {
        gSettings->hexDisplayFormat = fSavedFormat;
        gSettings->lowercaseHex = fSavedLower;
    }

private:
    int fSavedFormat = 0;
    int fSavedLower = 0;
};

struct ParseCase
{
    const char* text;
    int defaultFormat;
    int allowSign;
    int cPrefix;
    Rint64 value;
    int status;
    int negative;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << "[" << c.text << "] default " << c.defaultFormat << " sign " << c.allowSign << " cPrefix " << c.cPrefix;
}

class NumberTextParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(NumberTextParse, ValueStatusAndSign)
{
    const ParseCase& c = GetParam();
    int status = 99;
    int negative = 99;
    const Rint64 value = R_StringToInt(c.text, c.defaultFormat, &status, c.allowSign, c.cPrefix, &negative);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(negative, c.negative);
    // The QString form reads the same text (its local 8-bit form differs from Latin-1 above 0x7F).
    const std::string text = c.text;
    if (std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
        return;
    int qStatus = 99;
    EXPECT_EQ(R_StringToInt(QString::fromLatin1(c.text), c.defaultFormat, &qStatus, c.allowSign, c.cPrefix), c.value);
    EXPECT_EQ(qStatus, c.status);
}

// clang-format off
const ParseCase kMarkers[] = {
    {"FFh", 1, 0, 0, 255, 0, 0},
    {"0xff", 1, 0, 0, 255, 0, 0},
    {"0XFF", 1, 0, 0, 255, 0, 0},
    {"0FFh", 1, 0, 0, 255, 0, 0},
    {"255", 1, 0, 0, 255, 0, 0},
    {"   255", 1, 0, 0, 255, 0, 0},
    {"377,o", 1, 0, 0, 255, 0, 0},
    {"1111 0000,b", 1, 0, 0, 240, 0, 0},
    {"10,x", 1, 0, 0, 16, 0, 0},
    {"10,X", 1, 0, 0, 16, 0, 0},
    {"FF,d", 2, 0, 0, 0, -2, 0}, // the suffix wins over the default
    {"12,d", 2, 0, 0, 12, 0, 0},
    {"12,q", 2, 0, 0, 0x12, 0, 0}, // an unknown suffix is cut off and keeps the format
    {"ff", 2, 0, 0, 255, 0, 0},
    {"ff", 1, 0, 0, 0, -2, 0},
    {"777", 3, 0, 0, 511, 0, 0},
    {"8", 3, 0, 0, 0, -2, 0},
    {"1 0 1", 4, 0, 0, 5, 0, 0},
    {"1 0 1", 1, 0, 0, 0, -2, 0}, // spaces are skipped in binary only
    {"2", 4, 0, 0, 0, -2, 0},
    {"FF", 0, 0, 0, 0, 0, 0}, // no default: unmarked text is 0
    {"FFh", 0, 0, 0, 255, 0, 0},
    {"A", 5, 0, 0, 65, 0, 0},
    {"AB", 5, 0, 0, 0, -2, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(NumberTextMarkers, NumberTextParse, ::testing::ValuesIn(kMarkers));

// clang-format off
const ParseCase kCharacterLiterals[] = {
    {"'A'", 1, 0, 0, 65, 0, 0},
    {"'\\n'", 1, 0, 0, 10, 0, 0},
    {"','", 1, 0, 0, 44, 0, 0},
    {"''", 1, 0, 0, 39, 0, 0},
    {"'", 1, 0, 0, 39, 0, 0},
    {"'''", 1, 0, 0, 39, 0, 0},
    {"'\\''", 1, 0, 0, 39, 0, 0},
    {"'\\\\'", 1, 0, 0, 92, 0, 0},
    {"'\\x41'", 1, 0, 0, 65, 0, 0},
    {"'\\101'", 1, 0, 0, 65, 0, 0},
    {"'\\0'", 1, 0, 0, 0, 0, 0},
    {"'\\v'", 1, 0, 0, 11, 0, 0},
    {"'\\q'", 1, 0, 0, 0, -2, 0},
    {"'AB'", 1, 0, 0, 0, -2, 0},
    {"'\\nX'", 1, 0, 0, 0, -2, 0},
    {"'\xE9'", 1, 0, 0, -23, 0, 0}, // a high byte is sign-extended
    {"-'A'", 1, 1, 0, -65, 0, 1},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(NumberTextCharacterLiterals, NumberTextParse, ::testing::ValuesIn(kCharacterLiterals));

// clang-format off
const ParseCase kSignsAndPrefixes[] = {
    {"-5", 1, 1, 0, -5, 0, 1},
    {"+5", 1, 1, 0, 5, 0, 0},
    {"-5", 1, 0, 0, 0, -2, 0},
    {"-", 1, 1, 0, 0, -1, 1},
    {"", 1, 1, 0, 0, -1, 0},
    {"-FFh", 1, 1, 0, -255, 0, 1},
    {"012", 1, 0, 1, 10, 0, 0},
    {"012", 1, 0, 0, 12, 0, 0},
    {"0b101", 1, 0, 1, 5, 0, 0},
    {"0b101", 1, 0, 0, 0, -2, 0},
    {"0b1h", 1, 0, 1, 0xB1, 0, 0},
    {"0FFh", 1, 0, 1, 255, 0, 0},
    {"0x1F", 3, 0, 0, 31, 0, 0},
    {"0", 1, 0, 1, 0, 0, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(NumberTextSignsAndPrefixes, NumberTextParse, ::testing::ValuesIn(kSignsAndPrefixes));

// clang-format off
const ParseCase kDigitLimits[] = {
    {"FFFFFFFFFFFFFFFF", 2, 0, 0, -1, 0, 0},
    {"1FFFFFFFFFFFFFFFF", 2, 0, 0, 0, -3, 0},
    {"18446744073709551615", 1, 0, 0, -1, 0, 0},
    {"18446744073709551616", 1, 0, 0, 0, -3, 0}, // 20 digits above 64 bits must not wrap
    {"99999999999999999999", 1, 0, 0, 0, -3, 0},
    {"100000000000000000000", 1, 0, 0, 0, -3, 0},
    {"1777777777777777777777", 3, 0, 0, -1, 0, 0},
    {"2000000000000000000000", 3, 0, 0, 0, -3, 0},
    {"17777777777777777777777", 3, 0, 0, 0, -3, 0},
    {"1111111111111111111111111111111111111111111111111111111111111111", 4, 0, 0, -1, 0, 0},
    {"11111111111111111111111111111111111111111111111111111111111111111", 4, 0, 0, 0, -3, 0},
    {"9223372036854775808", 1, 1, 0, Rint64(0x8000000000000000ull), 0, 0},
    {"-9223372036854775808", 1, 1, 0, Rint64(0x8000000000000000ull), 0, 1},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(NumberTextDigitLimits, NumberTextParse, ::testing::ValuesIn(kDigitLimits));

TEST(NumberTextParseEdges, NullAndLongTexts)
{
    int status = 0;
    EXPECT_EQ(R_StringToInt(static_cast<const char*>(nullptr), 1, &status), 0);
    EXPECT_EQ(status, -1);

    // 255 characters still count; a longer text is refused instead of being cut.
    const std::string fits = std::string(252, ' ') + "123";
    EXPECT_EQ(R_StringToInt(fits.c_str(), 1, &status), 123);
    EXPECT_EQ(status, 0);
    const std::string tooLong = std::string(253, ' ') + "123";
    EXPECT_EQ(R_StringToInt(tooLong.c_str(), 1, &status), 0);
    EXPECT_EQ(status, -1);
}

TEST(NumberTextParseEdges, StatusPointersMayBeNull)
{
    EXPECT_EQ(R_StringToInt("-7", 1, nullptr, 1, 0, nullptr), -7);
    EXPECT_EQ(R_StringToInt(QStringLiteral("x"), 1), 0);
}

using NumberTextFormat = HexSettingsFixture;

TEST_F(NumberTextFormat, Formats)
{
    struct Case
    {
        Rint64 value;
        int format;
        int addMarker;
        int minBytes;
        int hexDisplayFormat;
        const char* text;
    };
    const Case cases[] = {
        {-42, 1, 1, 0, 0, "-42"},
        {255, 2, 0, 0, 0, "FF"},
        {255, 2, 1, 0, 0, "FFh"},
        {255, 2, 1, 0, 1, "0xFF"},
        {255, 2, 1, 0, 2, "FF"},
        {255, 2, 1, 0, 7, "FF"},
        {-1, 2, 0, 0, 0, "FFFFFFFFFFFFFFFF"},
        {8, 3, 0, 0, 0, "10"},
        {255, 3, 1, 0, 0, "377,o"},
        {0xFF00, 4, 0, 0, 0, "11111111 00000000"},
        {1, 4, 0, 2, 0, "00000000 00000001"},
        {0, 4, 0, 0, 0, "00000000"},
        {0x0100, 4, 1, 0, 0, "00000001 00000000,b"},
        {255, 6, 1, 0, 0, "255 [FFh]"},
        {255, 6, 1, 0, 1, "255 [0xFF]"},
        {-1, 6, 0, 0, 0, "-1 [FFFFFFFFFFFFFFFF]"},
        {5, 0, 1, 0, 0, ""},
        {5, 5, 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[256];
        std::memset(buffer, 'x', sizeof buffer);
        const int n =
            R_IntToStringC(c.value, buffer, sizeof buffer, c.format, c.addMarker, c.minBytes, c.hexDisplayFormat);
        EXPECT_STREQ(buffer, c.text) << c.value << " format " << c.format;
        EXPECT_EQ(n, int(std::strlen(c.text)));
        if (c.minBytes == 0) {
            EXPECT_EQ(R_IntToString(c.value, c.format, c.addMarker, c.hexDisplayFormat), QLatin1String(c.text));
        }
    }
}

TEST_F(NumberTextFormat, LowerCaseFlag)
{
    gSettings->lowercaseHex = 1;
    EXPECT_EQ(R_IntToString(-1, 2), QString(16, QLatin1Char('f')));
    EXPECT_EQ(R_IntToString(0xABC, 6, 1, 0), QStringLiteral("2748 [abch]"));
}

TEST_F(NumberTextFormat, TextIsCutToTheTarget)
{
    char buffer[8];
    EXPECT_EQ(R_IntToStringC(0xFF00, buffer, sizeof buffer, 4, 0, 0, 0), 7);
    EXPECT_STREQ(buffer, "1111111");
    // Many minimum groups are written only as far as the target reaches.
    char wide[256];
    const int n = R_IntToStringC(1, wide, sizeof wide, 4, 1, 1000, 0);
    EXPECT_EQ(n, 255);
    EXPECT_EQ(wide[255], '\0');
}

TEST_F(NumberTextFormat, AddHexDisplayFormat)
{
    char text[8] = "FF";
    R_AddHexDisplayFormat(text, sizeof text, 0);
    EXPECT_STREQ(text, "FFh");
    char prefixed[8] = "FF";
    R_AddHexDisplayFormat(prefixed, sizeof prefixed, 1);
    EXPECT_STREQ(prefixed, "0xFF");
    char tight[4] = "FFF";
    R_AddHexDisplayFormat(tight, sizeof tight, 0);
    EXPECT_STREQ(tight, "FFF");

    QString q = QStringLiteral("1A");
    R_AddHexDisplayFormat(q, 1);
    EXPECT_EQ(q, QStringLiteral("0x1A"));
    R_AddHexDisplayFormat(q, 2);
    EXPECT_EQ(q, QStringLiteral("0x1A"));
}

// Whatever the default format and prefix rule, a number written with its marker reads back as itself.
TEST_F(NumberTextFormat, MarkedTextReadsBack)
{
    std::mt19937_64 random(20240501);
    for (int round = 0; round < 2000; ++round) {
        Rint64 value = Rint64(random());
        // Small and one-byte values too, where leading zeros and short texts meet the markers.
        if (round % 4 == 1)
            value &= 0xFF;
        else if (round % 4 == 2)
            value = Rint64(round / 4) - 10;
        struct Written
        {
            int format;
            int hexDisplayFormat;
            int lower;
        };
        const Written forms[] = {{2, 0, 0}, {2, 0, 1}, {2, 1, 0}, {2, 1, 1}, {3, 0, 0}, {4, 0, 0}};
        for (const Written& w : forms) {
            gSettings->lowercaseHex = w.lower;
            const QString text = R_IntToString(value, w.format, 1, w.hexDisplayFormat);
            for (int defaultFormat = 0; defaultFormat <= 5; ++defaultFormat) {
                for (int cPrefix = 0; cPrefix <= 1; ++cPrefix) {
                    int status = 99;
                    EXPECT_EQ(R_StringToInt(text, defaultFormat, &status, 0, cPrefix), value)
                        << text.toStdString() << " default " << defaultFormat << " cPrefix " << cPrefix;
                    EXPECT_EQ(status, 0);
                }
            }
        }
        gSettings->lowercaseHex = 0;
        // Decimal has no marker: it reads back with decimal as the default, signed.
        int status = 99;
        EXPECT_EQ(R_StringToInt(R_IntToString(value, 1), 1, &status, 1, 0), value);
        EXPECT_EQ(status, 0);
    }
}

using NumberTextSPrintfHex = HexSettingsFixture;

TEST_F(NumberTextSPrintfHex, DisplayFormatsAndCase)
{
    struct Case
    {
        int hexDisplayFormat;
        int lower;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Jumped to address 255 [FFh]"},  {1, 0, "Jumped to address 255 [0xFF]"},
        {2, 0, "Jumped to address 255 [FF]"},   {0, 1, "Jumped to address 255 [ffh]"},
        {1, 1, "Jumped to address 255 [0xff]"}, {2, 1, "Jumped to address 255 [ff]"},
    };
    for (const Case& c : cases) {
        gSettings->hexDisplayFormat = c.hexDisplayFormat;
        gSettings->lowercaseHex = c.lower;
        char buffer[64];
        const int n = R_SPrintfHex(buffer, sizeof buffer, "Jumped to address %lld [%llXh]", 255LL, 255ULL);
        EXPECT_STREQ(buffer, c.text) << c.hexDisplayFormat << " " << c.lower;
        EXPECT_EQ(n, int(std::strlen(c.text)));
        EXPECT_EQ(R_FormatHex("Jumped to address %lld [%llXh]", 255LL, 255ULL), QLatin1String(c.text));
    }
}

TEST_F(NumberTextSPrintfHex, OnlyXConversionsChange)
{
    gSettings->hexDisplayFormat = 1;
    gSettings->lowercaseHex = 1;
    char buffer[128];
    R_SPrintfHex(buffer, sizeof buffer, "%%Xh %d %s %04Xh %-6Xh| %x %X", 10, "Xh", 0xAB, 0xC, 0xD, 0xE);
    EXPECT_STREQ(buffer, "%Xh 10 Xh 0x00ab 0xc     | d e");
}

TEST_F(NumberTextSPrintfHex, CutsToTheTarget)
{
    gSettings->hexDisplayFormat = 1;
    char buffer[6];
    EXPECT_EQ(R_SPrintfHex(buffer, sizeof buffer, "%Xh-%Xh", 0xABCD, 1), 5);
    EXPECT_STREQ(buffer, "0xABC");

    // The QString form has no length limit.
    const QString longText = R_FormatHex("%s %Xh", std::string(300, 'a').c_str(), 0x1F);
    EXPECT_EQ(longText.size(), 300 + 1 + 4);
    EXPECT_TRUE(longText.endsWith(QLatin1String(" 0x1F")));
}

} // namespace
