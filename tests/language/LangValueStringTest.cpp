#include "RSettings.h"
#include "VariantTestValues.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

struct ConcatCase
{
    const char* name;
    RVariant left;
    RVariant right;
    int result;
    int length;
    std::string storage;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const ConcatCase& c, std::ostream* os)
{
    *os << c.name;
}

const ConcatCase kConcats[] = {
    {"RecreatedWhenFull", Str("ab", 3), Str("c"), 2, 4, std::string("abc\0", 4)},
    {"AppendsInPlace", Str("ab", 8), Str("c"), 0, 8, std::string("abc\0\0\0\0\0", 8)},
    {"ExactFitStillRecreates", Str("ab", 3), Str("c", 4), 2, 4, std::string("abc\0", 4)},
    {"JustBelowLengthInPlace", Str("ab", 4), Str("c"), 0, 4, std::string("abc\0", 4)},
    {"CharacterJoinsAsText", Str("ab", 3), Int(0, 'c'), 2, 4, std::string("abc\0", 4)},
    {"UnterminatedLeft", Str("abc", 3), Str("d"), 2, 5, std::string("abcd\0", 5)},
    {"UnsignedStringBecomesString", Str("ab", 3, RVariant::kUString), Int(0, 'c'), 2, 4, std::string("abc\0", 4)},
    {"NumberIsIncompatible", Str("ab", 3), Int(4, 1), -1, 3, std::string("ab\0", 3)},
};

class LangValueConcat : public testing::TestWithParam<ConcatCase>
{
};

TEST_P(LangValueConcat, Joins)
{
    const ConcatCase& c = GetParam();
    RVariant value(c.left);
    EXPECT_EQ(value.Add(&c.right), c.result);
    EXPECT_EQ(value.length, c.length);
    EXPECT_EQ(Storage(value), c.storage);
    if (c.result == 2) {
        EXPECT_EQ(value.type, RVariant::kString);
    }
}

INSTANTIATE_TEST_SUITE_P(, LangValueConcat, testing::ValuesIn(kConcats),
                         [](const testing::TestParamInfo<ConcatCase>& info) { return std::string(info.param.name); });

TEST(LangValueString, ConcatenatesItselfAndWideStrings)
{
    RVariant value = Str("ab", 8);
    EXPECT_EQ(value.Add(&value), 0);
    EXPECT_EQ(Storage(value), std::string("abab\0\0\0\0", 8));
    RVariant full = Str("xy", 3);
    EXPECT_EQ(full.Add(&full), 2);
    EXPECT_EQ(Storage(full), std::string("xyxy\0", 5));

    RVariant wide = WStr("ab");
    const RVariant c = WStr("c");
    EXPECT_EQ(wide.Add(&c), 2);
    EXPECT_EQ(WStorage(wide), std::u16string(u"abc\0", 4));
    const RVariant narrow = Str("d");
    EXPECT_EQ(wide.Add(&narrow), 2);
    EXPECT_EQ(wide.ToQString(0, 0, 1), QString("abcd"));
}

struct CopyCase
{
    const char* name;
    int storage;
    const char* source;
    int n;
    int result;
    std::string expected;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

const CopyCase kCopies[] = {
    {"FillsWithoutTerminator", 4, "abcd", 4, 0, std::string("abcd", 4)},
    {"NoLimitRecreates", 4, "abcd", -1, 2, std::string("abcd\0", 5)},
    {"ShorterInPlace", 6, "abcd", -1, 0, std::string("abcd\0\0", 6)},
    {"LimitCutsText", 6, "abcd", 2, 0, std::string("ab\0\0\0\0", 6)},
    {"LimitZeroEmpties", 3, "abcd", 0, 0, std::string("\0\0\0", 3)},
    {"LargerRecreates", 2, "abcd", 3, 2, std::string("abc\0", 4)},
};

class LangValueStrcpy : public testing::TestWithParam<CopyCase>
{
};

TEST_P(LangValueStrcpy, Copies)
{
    const CopyCase& c = GetParam();
    RVariant value;
    value.InitArray(RVariant::kString, c.storage);
    const RVariant source = Str(c.source);
    EXPECT_EQ(value.Strcpy(&source, c.n), c.result);
    EXPECT_EQ(Storage(value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, LangValueStrcpy, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(LangValueString, WideCopyAndNoString)
{
    RVariant value;
    value.InitArray(RVariant::kWString, 2);
    const RVariant source = WStr("xyz");
    EXPECT_EQ(value.WStrcpy(&source, 2), 0);
    EXPECT_EQ(WStorage(value), std::u16string(u"xy", 2));
    EXPECT_EQ(value.WStrcpy(&source, -1), 2);
    EXPECT_EQ(WStorage(value), std::u16string(u"xyz\0", 4));
    const RVariant number = Int(4, 1);
    EXPECT_EQ(value.Strcpy(&number, -1), -1);
    EXPECT_EQ(value.WStrcpy(&number, -1), -1);
    const RVariant narrow = Str("a");
    EXPECT_EQ(value.WStrcpy(&narrow, -1), -1);
}

TEST(LangValueString, LengthStopsAtZeroOrStorage)
{
    EXPECT_EQ(Str("ab", 5).Strlen(), 2);
    EXPECT_EQ(Str("abc", 3).Strlen(), 3);
    EXPECT_EQ(RVariant(RVariant::kString).Strlen(), 0);
    EXPECT_EQ(Int(4, 0).Strlen(), -1);
    EXPECT_EQ(WStr("abc").WStrlen(), 3);
    EXPECT_EQ(Str("abc").WStrlen(), -1);
    char borrowed[] = "text";
    EXPECT_EQ(RVariant(RVariant::kString, borrowed, 0).Strlen(), 0);
}

struct CompareCase
{
    const char* a;
    const char* b;
    int ignoreCase;
    int n;
    int result;
};

const CompareCase kCompares[] = {
    {"abc", "abc", 0, 0, 0},  {"abc", "abd", 0, 0, -1}, {"abd", "abc", 0, 0, 1}, {"ab", "abc", 0, 0, -1},
    {"ABC", "abc", 0, 0, -1}, {"ABC", "abc", 1, 0, 0},  {"abX", "abY", 0, 2, 0}, {"ab", "abc", 0, 2, 0},
    {"\xE9", "a", 0, 0, 1},   {"[", "a", 1, 0, -1},     {"", "", 0, 0, 0},
};

TEST(LangValueString, ComparesCharStrings)
{
    for (const CompareCase& c : kCompares) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " case " << c.ignoreCase << " n " << c.n);
        const RVariant a = Str(c.a, 8);
        const RVariant b = Str(c.b, 4, RVariant::kUString);
        EXPECT_EQ(a.Strcmp(&b, c.ignoreCase, c.n), c.result);
        EXPECT_EQ(b.Strcmp(&a, c.ignoreCase, c.n), -c.result);
    }
    const RVariant number = Int(4, 0);
    EXPECT_EQ(Str("a").Strcmp(&number, 0, 0), -2);
}

TEST(LangValueString, ComparesWideStrings)
{
    const RVariant a = WStr(QString::fromUtf8("Stra\xC3\x9F"
                                              "e"));
    const RVariant b = WStr(QString::fromUtf8("STRA\xC3\x9F"
                                              "E"));
    EXPECT_EQ(a.WStrcmp(&b, 0, 0), 1);
    EXPECT_EQ(a.WStrcmp(&b, 1, 0), 0);
    const RVariant prefix = WStr("Strz");
    EXPECT_EQ(a.WStrcmp(&prefix, 0, 3), 0);
    EXPECT_EQ(a.WStrcmp(&prefix, 0, 4), -1);
    const RVariant narrow = Str("Stra");
    EXPECT_EQ(a.WStrcmp(&narrow, 0, 0), -2);
    // Compare converts the narrow side to a wide string first.
    EXPECT_EQ(a.Compare(&narrow), 1);
}

TEST(LangValueString, AssignCopiesTheWholeStorage)
{
    RVariant value = Str("abcdef", 10);
    const RVariant shorter = Str("xy", 3);
    EXPECT_EQ(value.Assign(&shorter), 0);
    EXPECT_EQ(value.length, 3);
    EXPECT_EQ(Storage(value), std::string("xy\0", 3));
    const RVariant longer = Str("0123456789abc");
    EXPECT_EQ(value.Assign(&longer), 2);
    EXPECT_EQ(value.length, 14);
    EXPECT_EQ(value.ToQString(0, 0, 1), QString("0123456789abc"));
    // A character assigned to a string is a one-character string.
    const RVariant c = Int(0, 'q');
    EXPECT_EQ(value.Assign(&c), 0);
    EXPECT_EQ(Storage(value), std::string("q\0", 2));
    RVariant empty;
    empty.InitArray(RVariant::kString, 0);
    EXPECT_EQ(value.Assign(&empty), 0);
    EXPECT_EQ(value.length, 0);
    EXPECT_EQ(value.data.p, nullptr);

    RVariant wide = WStr("abc");
    const RVariant w = WStr("z");
    EXPECT_EQ(wide.Assign(&w), 0);
    EXPECT_EQ(WStorage(wide), std::u16string(u"z\0", 2));
    RVariant emptyWide;
    emptyWide.InitArray(RVariant::kWString, 0);
    EXPECT_EQ(wide.Assign(&emptyWide), -1);
}

TEST(LangValueString, SettersAndCopies)
{
    RVariant value;
    value.SetString(static_cast<const char*>(nullptr));
    EXPECT_EQ(Storage(value), std::string("\0", 1));
    value.SetString("hey");
    EXPECT_EQ(Storage(value), std::string("hey\0", 4));
    // Text that lives in the value's own storage survives being set again.
    value.SetString(static_cast<const char*>(value.data.p) + 1);
    EXPECT_EQ(Storage(value), std::string("ey\0", 3));

    value.SetStringUTF8(QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(Storage(value), std::string("\xC3\xA9\0", 3));
    value.SetString(QString("ab"));
    EXPECT_EQ(value.type, RVariant::kWString);
    EXPECT_EQ(WStorage(value), std::u16string(u"ab\0", 3));

    const unsigned char bytes[] = {1, 0, 2};
    value.SetByteArray(bytes, 3, 0);
    EXPECT_EQ(Storage(value), std::string("\1\0\2", 3));
    value.SetByteArray(nullptr, 2, 1);
    EXPECT_EQ(Storage(value), std::string("\0\0\0", 3));

    const RVariant text = Str("ab\0cd", 6);
    char* copy = text.CopyString();
    EXPECT_STREQ(copy, "ab");
    delete[] copy;
    char* none = Int(4, 1).CopyString();
    EXPECT_STREQ(none, "");
    delete[] none;

    RVariant* created = RVariant::CreateString("made");
    EXPECT_EQ(created->ToQStringFromUTF8(), QString("made"));
    delete created;
    RVariant* f = RVariant::CreateFloat(1.5f);
    EXPECT_EQ(f->type, kTypeFloat);
    EXPECT_EQ(f->data.f, 1.5f);
    delete f;
}

TEST(LangValueString, NumbersAsText)
{
    const int saved = gSettings->numberFormatOption;
    gSettings->numberFormatOption = 1;
    const RVariant value = Int(1, 255);
    EXPECT_EQ(value.ToQString(0, 1, 2), QString("0xFF"));
    EXPECT_EQ(value.ToQString(0, 1, 1), QString("255"));
    EXPECT_EQ(value.ToQString(0, 0, 1), QString());
    EXPECT_EQ(Int(17, 1).ToQString(0, 1, 1), QString());
    gSettings->numberFormatOption = saved;

    RVariant number(kTypeSignedShort);
    EXPECT_EQ(number.ReadFromString("-300", 1), 0);
    EXPECT_EQ(number.data.s, -300);
    EXPECT_EQ(number.ReadFromString("70000", 1), -2);
    RVariant text = Str("x");
    EXPECT_EQ(text.ReadFromString("1", 1), -1);
    EXPECT_EQ(Storage(text), std::string("x\0", 2));
    char buffer[256];
    EXPECT_EQ(Dbl(2.5).WriteToString(buffer, 1, 0, 0), 0);
    EXPECT_STREQ(buffer, "2.5");
}

} // namespace
