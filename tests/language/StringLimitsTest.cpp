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
    const struct
    {
        BuiltinCase run;
        Rint64 peakBelow; // the run's highest use of memory
    } cases[] = {
        // The text grows where it is and is appended to itself without a copy: the last text is all there is.
        {{"appending to itself", "local string s = \"x\"; while (1) s += s;",
          "Could not allocate array. String too large.", true},
         Rint64(5) << 27},
        // The argument is a copy of the text; still nothing near the refused size.
        {{"Strcat onto itself", "local string s = \"x\"; while (1) Strcat(s, s);",
          "Could not allocate array. String too large.", true},
         Rint64(3) << 29},
    };
    for (const auto& c : cases) {
        ExpectCase(c.run);
        EXPECT_LT(RRunMemory::LastRunPeak(), c.peakBelow) << c.run.what;
    }
}

// An append starts where the last one noted the text's end; whatever writes into the elements and may end the text
// earlier makes the next append look for the end again, so the text is the same as without the note.
TEST_F(StringLimits, AppendingAfterAWriteIntoTheTextFindsItsEnd)
{
    driver.SetData(QByteArray("pq\0rstuvw", 10));
    const std::string grown = "local string s = \"a\"; local int i; for (i = 0; i < 40; i++) s += \"b\"; ";
    const std::string wideGrown = "local wstring w = L\"a\"; local int i; for (i = 0; i < 40; i++) w += L\"b\"; ";
    const BuiltinCase cases[] = {
        {"no write in between", grown + "s += \"Z\"; return Str(\"%d\", Strlen(s));", "42"},
        {"an element set to zero", grown + "s[3] = 0; s += \"Z\"; return s;", "abbZ"},
        {"an element set to another character", grown + "s[3] = 'c'; s[41] = 'd'; s += \"Z\"; return Strlen(s);", "43"},
        {"Memset", grown + "Memset(s, 0, 5); s += \"Z\"; return s;", "Z"},
        {"Memcpy", grown + "Memcpy(s, \"xy\", 3); s += \"Z\"; return s;", "xyZ"},
        {"Strcpy in place", grown + "Strcpy(s, \"cd\"); s += \"Z\"; return s;", "cdZ"},
        {"ReadBytes", grown + "ReadBytes(s, 0, 4); s += \"Z\"; return s;", "pqZ"},
        {"SScanf", grown + "SScanf(\"uv w\", \"%s\", s); s += \"Z\"; return s;", "uvZ"},
        {"StringToGUID", grown + "StringToGUID(\"{00000000-0000-0000-0000-000000000000}\", s); s += \"Z\"; return s;",
         "Z"},
        {"ConvertASCIIToUNICODE", grown + "ConvertASCIIToUNICODE(1, \"k\", s); s += \"Z\"; return s;", "kZ"},
        {"ConvertDataToBytes", grown + "ConvertDataToBytes(0x6261, s); s += \"Z\"; return s;", "abZ"},
        {"a wide element set to zero", wideGrown + "w[2] = 0; w += L\"Z\"; return WStrlen(w);", "3"},
        {"WMemset", wideGrown + "WMemset(w, 0, 1); w += L\"Z\"; return WStrlen(w);", "1"},
    };
    ExpectCases(cases);
}

// A long text's length is read from the note its appends left; a write that ends the text earlier is seen.
TEST_F(StringLimits, TheLengthOfALongTextAfterAWriteIntoIt)
{
    driver.SetData(QByteArray("pq\0rstuvw", 10));
    const std::string grown = "local string s = \"a\"; local int i; for (i = 0; i < 300; i++) s += \"b\"; ";
    const std::string wideGrown = "local wstring w = L\"a\"; local int i; for (i = 0; i < 300; i++) w += L\"b\"; ";
    const BuiltinCase cases[] = {
        {"no write", grown + "return Strlen(s);", "301"},
        {"an element set to zero", grown + "s[200] = 0; return Strlen(s);", "200"},
        {"Memset", grown + "Memset(s, 0, 5); return Strlen(s);", "0"},
        {"Memcpy", grown + "Memcpy(s, \"xy\", 3); return Strlen(s);", "2"},
        {"Strcpy in place", grown + "Strcpy(s, \"cd\"); return Strlen(s);", "2"},
        {"ReadBytes", grown + "ReadBytes(s, 0, 4); return Strlen(s);", "2"},
        {"SScanf", grown + "SScanf(\"uv w\", \"%s\", s); return Strlen(s);", "2"},
        {"Str of it", grown + "s[150] = 0; return Strlen(Str(\"%s\", s));", "150"},
        {"a wide element set to zero", wideGrown + "w[200] = 0; return WStrlen(w);", "200"},
        {"WMemset", wideGrown + "WMemset(w, 0, 1); return WStrlen(w);", "0"},
    };
    ExpectCases(cases);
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
// every time; growth with room to spare moves it a few dozen times.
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

// Millions of one-element appends finish under the test's watchdog only when an append does not read the text
// before it: reading it every time would read about 10^13 bytes here.
TEST(StringLimitsGrowth, AppendingMillionsOfElementsDoesNotReadTheTextEachTime)
{
    constexpr int kAppends = 1 << 22;
    RVariant text = vt::Str("");
    const RVariant one = vt::Str("a");
    for (int i = 0; i < kAppends; ++i)
        ASSERT_GE(text.Add(&one), 0);
    EXPECT_EQ(text.Strlen(), kAppends);
    EXPECT_EQ(text.length, kAppends + 1);

    RVariant wide;
    wide.SetString(QString());
    RVariant wideOne;
    wideOne.SetString(QStringLiteral("w"));
    for (int i = 0; i < kAppends / 2; ++i)
        ASSERT_GE(wide.Add(&wideOne), 0);
    EXPECT_EQ(wide.WStrlen(), kAppends / 2);
}

} // namespace
