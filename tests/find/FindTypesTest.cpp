// Values to search bytes: type suffixes, text, hex, numbers, wildcard patterns and replacements.

#include "FindFixture.h"

namespace {

struct TypeCase
{
    const char* name;
    const char* value;
    int type;
    int method;
    int suffixes;
    int byteOrder;
    const char* display;
    int error;
    int typeUsed; // -1: the suffix gives none

    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

class FindTypes : public FindFixture, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(FindTypes, ValueGivesDisplayErrorAndType)
{
    const TypeCase& c = GetParam();
    RFindOptions options(1);
    options.fMethod = c.method;
    options.fTypeSpecifiers = c.suffixes;
    int error = 99;
    const QString value = QString::fromUtf8(c.value);
    EXPECT_EQ(fFind.FindValueToHexBytes(value, c.type, c.byteOrder, 1, options, &error), QLatin1String(c.display));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(RFind::ParseType(value, nullptr, c.suffixes), c.typeUsed);
}

constexpr int kNormal = RFindOptions::kMethodNormal;
constexpr int kWild = RFindOptions::kMethodWildcards;

INSTANTIATE_TEST_SUITE_P(
    , FindTypes,
    ::testing::Values(TypeCase{"unicode_suffix", "abc,u", 0, kNormal, 1, 0, "61 00 62 00 63 00", 0, 3},
                      TypeCase{"suffixes_off", "abc,u", 0, kNormal, 0, 0, "61 62 63 2C 75", 0, -1},
                      TypeCase{"upper_suffix", "abc,U", 0, kNormal, 1, 0, "61 00 62 00 63 00", 0, 3},
                      TypeCase{"unknown_suffix", "abc,zz", 0, kNormal, 1, 0, "61 62 63 2C 7A 7A", 0, -1},
                      TypeCase{"no_trimming", "12, h", 0, kNormal, 1, 0, "31 32 2C 20 68", 0, -1},
                      TypeCase{"hex_0x", "0x41", 1, kNormal, 1, 0, "41", 0, -1},
                      TypeCase{"hex_h", "41h", 1, kNormal, 1, 0, "41", 0, -1},
                      TypeCase{"hex_pair", "41 42", 1, kNormal, 1, 0, "41 42", 0, -1},
                      TypeCase{"hex_one_digit", "4", 1, kNormal, 1, 0, "", -200, -1},
                      TypeCase{"hex_stray", "4G", 1, kNormal, 1, 0, "", -1, -1},
                      TypeCase{"wild_nibble", "41 4?", 1, kWild, 1, 0, "41 4?", 0, -1},
                      TypeCase{"wild_low_nibble", "?4", 1, kWild, 1, 0, "?4", 0, -1},
                      TypeCase{"wild_nothing_fixed", "*?", 1, kWild, 1, 0, "** ??", -201, -1},
                      TypeCase{"int32", "100,i32", 0, kNormal, 1, 0, "64 00 00 00", 0, 9},
                      TypeCase{"int32_big", "100,i32", 0, kNormal, 1, 1, "00 00 00 64", 0, 9},
                      TypeCase{"int8_minus_one", "-1,i8", 0, kNormal, 1, 0, "FF", 0, 5},
                      TypeCase{"uint8_out_of_range", "300,ui8", 0, kNormal, 1, 0, "", -1, 6},
                      TypeCase{"double", "1.5,lf", 0, kNormal, 1, 0, "00 00 00 00 00 00 F8 3F", 0, 14},
                      TypeCase{"wild_text_ignored_for_numbers", "1*,i8", 0, kWild, 1, 0, "", -1, 5}));

TEST_F(FindTypes, CaseFormsWholeWordFlagsAndScriptTypes)
{
    RFile* file = BytesInMemory(QByteArray("Abc"));
    Start(file, QStringLiteral("Abc"));
    EXPECT_EQ(fFind.GetFindBytes(), "ABC");
    EXPECT_EQ(fFind.GetFindBytesOther(), "abc");

    const std::pair<const char*, int> words[] = {{"cat", 3}, {"a1", 9}, {"1a", 6}, {"-x-", 0}, {"", 0}};
    for (const auto& [word, flags] : words)
        EXPECT_EQ(RFind::CheckStartsOrEndsWithChar(QString::fromUtf8(word), RFind::kTypeText), flags) << word;
    EXPECT_EQ(RFind::CheckStartsOrEndsWithChar(QStringLiteral("cat"), 9), 0);

    const std::pair<int, int> scripts[] = {{8, 13}, {9, 14}, {100, 0}, {103, 3}, {7, 1}, {-1, 1}};
    for (const auto& [valueType, findType] : scripts)
        EXPECT_EQ(RFind::ConvertFindType(valueType), findType) << valueType;
}

TEST_F(FindTypes, WildcardSpansAndMinimumLength)
{
    RFindOptions options(1);
    options.fMethod = kWild;
    int error = 0;
    fFind.FindValueToHexBytes(QStringLiteral("A*"), 0, 0, 1, options, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(fFind.GetFindLength(), 1);
    EXPECT_EQ(fFind.GetInnerSpan(), 24);
    EXPECT_EQ(fFind.GetLeadingSpan(), 0);
    fFind.FindValueToHexBytes(QStringLiteral("*A"), 0, 0, 1, options, &error);
    EXPECT_EQ(fFind.GetFindLength(), 1);
    EXPECT_EQ(fFind.GetLeadingSpan(), 24);
    EXPECT_EQ(fFind.GetInnerSpan(), 0);
    // A span past what one star may take is held at the cap, so the window buffer stays bounded.
    options.fMaxWildcardLength = QStringLiteral("2000000000");
    EXPECT_EQ(fFind.FindValueToHexBytes(QStringLiteral("A*B*C"), 0, 0, 1, options, &error), "41 ** 42 ** 43");
    EXPECT_EQ(fFind.GetInnerSpan(), 2 * RFind::kMaxStarSpan);
}

TEST_F(FindTypes, ReplacementIsPaddedAndRawBytesAreSearchedPlain)
{
    RFile* file = BytesInMemory(QByteArray("abcd a.c"));
    fOptions.fPadWithZeros = 1;
    StartReplace(file, QStringLiteral("abcd"), QStringLiteral("x"));
    EXPECT_EQ(fFind.GetReplaceLength(), 4);
    EXPECT_EQ(fFind.GetReplaceBytes().toHex(' '), "78 00 00 00");

    fOptions.fMethod = RFindOptions::kMethodRegex;
    Start(file, QStringLiteral("a.c"));
    EXPECT_EQ(fFind.GetRegexMode(), 1);
    const unsigned char raw[] = {'a', '.', 'c'};
    fFind.StartFind(nullptr, fOptions, QString(), raw, 3, RFind::kTypeHex, 0, 1, 0, file->GetSize(), file);
    EXPECT_EQ(fFind.GetRegexMode(), 0);
    Rint64 position = 0;
    Rint64 size = 0;
    EXPECT_EQ(fFind.FindNext(1, position, size), 0);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(size, 3);
}

} // namespace
