// The window matchers' rules: whole words, case forms in each character set, wildcard spans and float tolerance.

#include "FindFixture.h"

#include <cmath>
#include <limits>

namespace {

QByteArray Double(double value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), 8);
}

struct MatchCase
{
    const char* name;
    QByteArray data;
    const char* value;
    int method;
    int matchCase;
    int wholeWord;
    int charSet;
    const char* tolerance;
    Rint64 at; // -1: no match
    Rint64 length;

    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class FindMatchers : public FindFixture, public ::testing::WithParamInterface<MatchCase>
{
};

TEST_P(FindMatchers, FindsOrRefuses)
{
    const MatchCase& c = GetParam();
    RFile* file = BytesInMemory(c.data);
    fOptions.fMethod = c.method;
    fOptions.fMatchCase = c.matchCase;
    fOptions.fWholeWord = c.wholeWord;
    fOptions.fTolerance = QString::fromUtf8(c.tolerance);
    fOptions.fWrap = 0;
    Start(file, QString::fromUtf8(c.value), RFind::kTypeText, c.charSet);
    for (const int direction : {1, 0}) {
        Rint64 position = direction ? 0 : file->GetSize() - 1;
        Rint64 size = 0;
        const int code = fFind.FindNext(direction, position, size);
        if (c.at < 0) {
            EXPECT_EQ(code, -1) << direction;
            continue;
        }
        EXPECT_EQ(code, 0) << direction;
        EXPECT_EQ(position, c.at) << direction;
        EXPECT_EQ(size, c.length) << direction;
    }
}

const QByteArray kNaN = Double(std::numeric_limits<double>::quiet_NaN());

INSTANTIATE_TEST_SUITE_P(
    , FindMatchers,
    ::testing::Values(MatchCase{"word_before_underscore", "a cat_2", "cat", 0, 1, 1, 1, ".01", 2, 3},
                      MatchCase{"word_after_digit", "2cat", "cat", 0, 1, 1, 1, ".01", 1, 3},
                      MatchCase{"word_letter_after", "cats", "cat", 0, 1, 1, 1, ".01", -1, 0},
                      MatchCase{"word_letter_before", "bobcat", "cat", 0, 1, 1, 1, ".01", -1, 0},
                      MatchCase{"word_digit_before_a1", "9a1", "a1", 0, 1, 1, 1, ".01", -1, 0},
                      MatchCase{"word_letter_before_a1", "ba1", "a1", 0, 1, 1, 1, ".01", -1, 0},
                      MatchCase{"word_dashes_a1", "-a1-", "a1", 0, 1, 1, 1, ".01", 1, 2},
                      MatchCase{"word_utf16", QByteArray("x\0 \0c\0a\0t\0 \0", 12), "cat", 0, 1, 1, 4, ".01", 4, 6},
                      MatchCase{"double_within", "xx" + Double(1.505) + "xx", "1.5,lf", 0, 1, 0, 1, ".01", 2, 8},
                      MatchCase{"double_not_below", "xx" + Double(1.51) + "xx", "1.5,lf", 0, 1, 0, 1, ".01", -1, 0},
                      MatchCase{"double_nan", kNaN, "1.5,lf", 0, 1, 0, 1, "1e300", -1, 0},
                      MatchCase{"double_exact", "x" + Double(1.505) + Double(1.5), "1.5,lf", 0, 1, 0, 1, "0", 9, 8},
                      MatchCase{"star_24", "A" + QByteArray(24, 'x') + "B", "A*B", 1, 1, 0, 1, ".01", 0, 26},
                      MatchCase{"star_25", "A" + QByteArray(25, 'x') + "B", "A*B", 1, 1, 0, 1, ".01", -1, 0},
                      MatchCase{"star_shortest", "xAyBzB", "A*B", 1, 1, 0, 1, ".01", 1, 3},
                      MatchCase{"leading_star", "xxABxx", "*AB", 1, 1, 0, 1, ".01", 2, 2},
                      MatchCase{"trailing_star", "xxABxx", "AB*", 1, 1, 0, 1, ".01", 2, 2},
                      MatchCase{"wild_utf16", QByteArray("x\0A\0q\0B\0", 8), "A?B", 1, 1, 0, 4, ".01", 2, 6},
                      MatchCase{"wild_case", "xaYb", "A?B", 1, 0, 0, 1, ".01", 1, 3},
                      MatchCase{"case_ansi", "xxaBC", "Abc", 0, 0, 0, 1, ".01", 2, 3},
                      MatchCase{"case_ansi_upper", "ABC", "Abc", 0, 0, 0, 1, ".01", 0, 3},
                      MatchCase{"case_ebcdic", QByteArray("\x40\x81\xC2\xC3"), "Abc", 0, 0, 0, 3, ".01", 1, 3},
                      MatchCase{"case_utf16", QByteArray("a\0B\0C\0", 6), "Abc", 0, 0, 0, 4, ".01", 0, 6},
                      MatchCase{"case_on", "xxaBC", "Abc", 0, 1, 0, 1, ".01", -1, 0}));

TEST_F(FindMatchers, ABackwardsSearchAfterAForwardOneRebuildsTheShiftTable)
{
    RFile* file = BytesInMemory(QByteArray("abcdxxxxabcd"));
    fOptions.fMatchCase = 1;
    Start(file, QStringLiteral("abcd"));
    Rint64 position = 0;
    Rint64 size = 0;
    EXPECT_EQ(fFind.FindNext(1, position, size), 0);
    EXPECT_EQ(position, 0);
    position = 11;
    EXPECT_EQ(fFind.FindNext(0, position, size), 0);
    EXPECT_EQ(position, 8);
    position = 7;
    EXPECT_EQ(fFind.FindNext(0, position, size), 0);
    EXPECT_EQ(position, 0);
}

TEST_F(FindMatchers, AHugeWildcardSpanStaysBounded)
{
    RFile* file = BytesInMemory(QByteArray("xxAyyByyCxx"));
    fOptions.fMethod = RFindOptions::kMethodWildcards;
    fOptions.fMaxWildcardLength = QStringLiteral("2000000000");
    Start(file, QStringLiteral("A*B*C"));
    Rint64 position = 0;
    Rint64 size = 0;
    EXPECT_EQ(fFind.FindNext(1, position, size), 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(size, 7);
}

} // namespace
