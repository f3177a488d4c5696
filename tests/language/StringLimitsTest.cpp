#include "BuiltinTestSupport.h"
#include "RRunMemory.h"
#include "VariantTestValues.h"

// Strings stop at the language's limit of 0x40000000 elements with a run-time error instead of growing until the
// machine runs out, and appending in a loop costs a constant per element rather than a copy of the text each time.

namespace {

class StringLimits : public BuiltinFixture
{
};

// Each case doubles a string until the limit stops it: the last text is 2^29 bytes, the refused one would be 2^30.
TEST_F(StringLimits, DoublingStopsAtTheLimitWithARunTimeError)
{
    const BuiltinCase cases[] = {
        {"appending to itself", "local string s = \"x\"; while (1) s += s;",
         "Could not allocate array. String too large.", true},
        {"Strcat onto itself", "local string s = \"x\"; while (1) Strcat(s, s);",
         "Could not allocate array. String too large.", true},
    };
    for (const BuiltinCase& c : cases) {
        ExpectCase(c);
        // Nothing near the refused size was allocated: the text, a copy of it and their growth room.
        EXPECT_LT(RRunMemory::LastRunPeak(), Rint64(3) << 29) << c.what;
    }
}

TEST_F(StringLimits, GrowthLeavesTheLanguageLengthsAsTheyWere)
{
    const BuiltinCase cases[] = {
        {"a string grows to its text",
         "local string s = \"ab\"; s += \"cd\"; s += \"e\"; return Str(\"%d %d %s\", "
         "sizeof(s), Strlen(s), s);",
         "6 5 abcde"},
        {"Strcat warns for a char array and grows it to the text",
         "local char a[4] = \"ab\"; Strcat(a, \"cd\"); return Str(\"%d %s\", sizeof(a), a);", "5 abcd"},
        {"a char array grows to its text",
         "local char a[8] = \"ab\"; a += \"cd\"; return Str(\"%d %s\", sizeof(a), a);", "5 abcd"},
        {"wide strings",
         "local wstring w = L\"ab\"; w += L\"c\"; WStrcat(w, L\"d\"); return Str(\"%d %d\", sizeof(w), "
         "WStrlen(w));",
         "10 4"},
        {"many appends",
         "local string s; local int i; for (i = 0; i < 5000; i++) s += \"ab\"; return Str(\"%d %d\", "
         "Strlen(s), sizeof(s));",
         "10000 10001"},
    };
    ExpectCases(cases);
}

// Whether the text moved to a new block, counted over many appends of one element: a copy per append would move it
// every time; growth with room to spare moves it a few dozen times. (Finding the text's end still reads it.)
template <typename Append> int MovesOver(RVariant& value, int appends, Append append)
{
    int moves = 0;
    for (int i = 0; i < appends; ++i) {
        const void* before = value.data.p;
        EXPECT_GE(append(), 0);
        if (value.data.p != before)
            ++moves;
    }
    return moves;
}

TEST(StringLimitsGrowth, AppendingOneElementAtATimeRarelyCopiesTheText)
{
    constexpr int kAppends = 20000;
    RVariant text = vt::Str("");
    const RVariant one = vt::Str("a");
    EXPECT_LT(MovesOver(text, kAppends, [&] { return text.Add(&one); }), 64);
    EXPECT_EQ(text.Strlen(), kAppends);
    EXPECT_EQ(text.length, kAppends + 1);

    RVariant wide;
    wide.SetString(QString());
    RVariant wideOne;
    wideOne.SetString(QStringLiteral("w"));
    EXPECT_LT(MovesOver(wide, kAppends, [&] { return wide.Add(&wideOne); }), 64);
    EXPECT_EQ(wide.WStrlen(), kAppends);
    EXPECT_EQ(wide.length, kAppends + 1);
}

} // namespace
