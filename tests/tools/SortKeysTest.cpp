#include "RSort.h"

#include <gtest/gtest.h>
#include <string>

// The line-key operations of the sort: columns, delimiters and fields, quotes and leading numbers.

namespace {

struct ColumnCase
{
    const char* line;
    int column;
    const char* expected;
};

class SortKeysColumn : public ::testing::TestWithParam<ColumnCase>
{
};

TEST_P(SortKeysColumn, CutsAtDisplayColumn)
{
    const ColumnCase& c = GetParam();
    EXPECT_EQ(RSort::CutStringAtColumn(QString::fromUtf8(c.line), c.column, 4).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(SortKeys, SortKeysColumn,
                         ::testing::Values(ColumnCase{"\tabc", 5, "abc"}, ColumnCase{"ab\tcd", 5, "cd"},
                                           ColumnCase{"abcdef", 3, "cdef"}, ColumnCase{"abc", 1, "abc"},
                                           ColumnCase{"abc", 0, "abc"}, ColumnCase{"ab", 5, ""},
                                           ColumnCase{"abcd", 5, ""}));

struct FieldCase
{
    const char* name;
    const char* line;
    int kind;
    const char* custom;
    int field;
    int quotes;
    const char* expected;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class SortKeysField : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(SortKeysField, PicksOneField)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(RSort::ParseDelimiter(QString::fromUtf8(c.line), c.kind, QString::fromUtf8(c.custom), c.field, c.quotes,
                                    nullptr)
                  .toStdString(),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(SortKeys, SortKeysField,
                         ::testing::Values(FieldCase{"QuotedComma", "a,\"b,c\",d", 0, "", 1, 1, "b,c"},
                                           FieldCase{"UnquotedComma", "a,\"b,c\",d", 0, "", 1, 0, "\"b"},
                                           FieldCase{"DoubledQuote", "\"x\"\"y\";z", 1, "", 0, 1, "x\"y"},
                                           FieldCase{"LastFieldQuoted", "a|b|c", 3, "", 2, 1, "c"},
                                           FieldCase{"PastLastField", "a b", 4, "", 5, 0, ""},
                                           FieldCase{"NegativeFieldWholeLine", "a,b", 0, "", -1, 0, "a,b"},
                                           FieldCase{"CustomTabEscape", "a\tb", 5, "\\t", 1, 0, "b"},
                                           FieldCase{"CustomWord", "aXYbXYc", 5, "XY", 2, 1, "c"},
                                           FieldCase{"EmptyCustomWholeLine", "a,b", 5, "", 1, 0, "a,b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SortKeysList, TrailingDelimiterAddsEmptyFieldOnlyWithoutQuotes)
{
    QStringList quoted;
    RSort::ParseDelimiter(QStringLiteral("a,b,"), 0, QString(), 0, 1, &quoted);
    EXPECT_EQ(quoted, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QStringList plain;
    RSort::ParseDelimiter(QStringLiteral("a,b,"), 0, QString(), 0, 0, &plain);
    EXPECT_EQ(plain, QStringList({QStringLiteral("a"), QStringLiteral("b"), QString()}));
}

TEST(SortKeysDelimiter, KindsAndEscapes)
{
    const char* expected[5] = {",", ";", "\t", "|", " "};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(RSort::FormDelimiter(kind, QStringLiteral("ignored")).toStdString(), expected[kind]);
    EXPECT_EQ(RSort::FormDelimiter(5, QStringLiteral("\\t")), QStringLiteral("\t"));
    EXPECT_EQ(RSort::FormDelimiter(5, QString()), QString());
}

struct NumberCase
{
    const char* text;
    double expected;
};

class SortKeysNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(SortKeysNumber, ReadsLeadingNumber)
{
    EXPECT_DOUBLE_EQ(RSort::StringToNumber(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SortKeys, SortKeysNumber,
                         ::testing::Values(NumberCase{" 10 apples", 10}, NumberCase{"-2.5e1", -25},
                                           NumberCase{"0x1F", 31}, NumberCase{"-0x10", -16}, NumberCase{"abc", 0},
                                           NumberCase{"0x", 0}, NumberCase{"", 0}, NumberCase{"+7.5", 7.5},
                                           NumberCase{"3e", 3}, NumberCase{"1.5.2", 1.5}, NumberCase{"2e+2x", 200}));

TEST(SortKeysQuotes, RemovesQuotesAndDropsTheRest)
{
    EXPECT_EQ(RSort::RemoveQuotes(QStringLiteral("\"a\"\"b\" x")), QStringLiteral("a\"b"));
    EXPECT_EQ(RSort::RemoveQuotes(QStringLiteral("ab \"c\"")), QStringLiteral("ab c"));
    EXPECT_EQ(RSort::RemoveQuotes(QStringLiteral("plain")), QStringLiteral("plain"));
}

} // namespace
