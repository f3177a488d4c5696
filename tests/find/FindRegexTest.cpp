// Regular-expression search and replacement texts with groups and case changes.

#include "FindFixture.h"

namespace {

class FindRegex : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        fOptions.fMethod = RFindOptions::kMethodRegex;
        fOptions.fMatchCase = 1;
    }
};

TEST_F(FindRegex, Utf16MatchesStartOnCharacters)
{
    // "xa" then a stray byte: "a.c" would match at an odd offset if the data were read as bytes.
    const QByteArray data("\0a\0b\0c\0a\0x\0c\0", 14);
    RFile* file = BytesInMemory(data);
    Start(file, QStringLiteral("a.c"), RFind::kTypeText, 4, 1);
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindAll(&ranges, 0), 0);
    EXPECT_EQ(Hits(ranges), (std::vector<Hit>{{0, 6}, {6, 6}}));
}

struct ReplaceCase
{
    const char* name;
    const char* data;
    const char* value;
    const char* replacement;
    const char* result;
    const char* invalid;

    friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }
};

class FindRegexReplace : public FindRegex, public ::testing::WithParamInterface<ReplaceCase>
{
};

TEST_P(FindRegexReplace, ExpandsGroupsAndCase)
{
    const ReplaceCase& c = GetParam();
    RFile* file = BytesInMemory(QByteArray(c.data));
    StartReplace(file, QString::fromUtf8(c.value), QString::fromUtf8(c.replacement));
    Rint64 position = 0;
    Rint64 size = 0;
    EXPECT_GT(fFind.ReplaceAll(nullptr, position, size, 0, nullptr), 0);
    EXPECT_EQ(Contents(file), QByteArray(c.result));
    EXPECT_EQ(fFind.GetInvalidCapture(), QString::fromUtf8(c.invalid));
}

INSTANTIATE_TEST_SUITE_P(, FindRegexReplace,
                         ::testing::Values(ReplaceCase{"upper_first_only", "ab-cd", "(\\w+)-(\\w+)", "\\U$1-\\E$2",
                                                       "AB-cd", ""},
                                           ReplaceCase{"capitalise", "hELLO", "(\\w+)", "\\u$1", "Hello", ""},
                                           ReplaceCase{"braced_number", "abcdefghijkl",
                                                       "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)", "${12}", "l", ""},
                                           ReplaceCase{"braced_zero_literal", "ab", "(a)b", "${0}", "${0}", ""},
                                           ReplaceCase{"braced_300_literal", "ab", "(a)b", "${300}", "${300}", ""},
                                           ReplaceCase{"whole_match", "xaby", "a[b]", "[$0]", "x[ab]y", ""},
                                           ReplaceCase{"missing_group", "ab", "(a)(b)", "<$5>", "<>", "5"},
                                           ReplaceCase{"named", "ab", "(?<n>a)b", "\\k<n>\\k<n>", "aa", ""},
                                           ReplaceCase{"dollar_dollar", "ab", "(a)b", "$$$1", "$a", ""}));

TEST_F(FindRegex, BackwardsNeverPassesThePosition)
{
    RFile* file = BytesInMemory(QByteArray("abc abc abc"));
    Start(file, QStringLiteral("a.c"));
    Rint64 position = 5;
    Rint64 size = 0;
    EXPECT_EQ(fFind.FindNext(0, position, size), 0);
    EXPECT_EQ(position, 4);
    position = 3;
    EXPECT_EQ(fFind.FindNext(0, position, size), 0);
    EXPECT_EQ(position, 0);
}

TEST_F(FindRegex, LookBehindAcrossAWindowEdge)
{
    QByteArray data(0x20000, ' ');
    data.replace(0x10000 - 2, 3, "abc");
    RFile* file = BytesInMemory(data);
    Start(file, QStringLiteral("(?<=ab)c"));
    for (const int direction : {1, 0}) {
        Rint64 position = direction ? 0 : data.size() - 1;
        Rint64 size = 0;
        EXPECT_EQ(fFind.FindNext(direction, position, size), 0);
        EXPECT_EQ(position, 0x10000);
    }
}

TEST_F(FindRegex, ABadPatternAndABacktrackingBlowUpAreFailuresNotMisses)
{
    RFile* file = BytesInMemory(QByteArray(1 << 20, 'a'));
    Start(file, QStringLiteral("(a+"));
    EXPECT_EQ(fFind.GetRegexError(), 1);
    EXPECT_FALSE(fFind.GetRegexErrorText().isEmpty());
    Rint64 position = 0;
    Rint64 size = 0;
    EXPECT_EQ(fFind.FindNext(1, position, size), -1);

    Start(file, QStringLiteral("(a+)+[^a]"));
    position = 0;
    EXPECT_EQ(fFind.FindNext(1, position, size), -205);
    EXPECT_EQ(fFind.GetRegexErrorText(), QStringLiteral("retry-limit-in-match over"));
    RFindRanges ranges;
    EXPECT_EQ(fFind.FindAll(&ranges, 0), -205);
}

} // namespace
