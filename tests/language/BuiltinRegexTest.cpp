#include "BuiltinTestSupport.h"

// Regular expressions through Oniguruma: whole-text matches, searches with their match size, wide texts counted in
// units, and a pattern that would backtrack for ever.

namespace {

using BuiltinRegex = BuiltinFixture;

TEST_F(BuiltinRegex, MatchAndSearch)
{
    const BuiltinCase cases[] = {
        {"whole match", "return RegExMatch(\"abc\", \"a.c\");", "1"},
        {"match short of the end", "return RegExMatch(\"abcd\", \"a.c\");", "0"},
        {"first alternative is taken", "return RegExMatch(\"ab\", \"a|ab\");", "0"},
        {"alternative order", "return RegExMatch(\"ab\", \"ab|a\");", "1"},
        {"case counts", "return RegExMatch(\"ABC\", \"abc\");", "0"},
        {"bad pattern for a match", "return RegExMatch(\"abc\", \"(\");", "-1"},
        {"wide match", "return RegExMatchW(L\"abc\", L\"a.c\");", "1"},
        {"bad wide pattern", "return RegExMatchW(L\"abc\", L\"(\");", "-1"},
        {"search",
         "local int size = -5; local int at = RegExSearch(\"xxabcxx\", \"abc\", size); return at * 10 + size;", "23"},
        {"search from past the match leaves the size",
         "local int size = -5; local int at = RegExSearch(\"xxabcxx\", \"abc\", size, 3); return Str(\"%d %d\", at, "
         "size);",
         "-1 -5"},
        {"search from a negative start",
         "local int size = 9; return RegExSearch(\"abc\", \"a\", size, -1) * 10 + size;", "-1"},
        {"bad pattern for a search", "local int size; return RegExSearch(\"abc\", \"[\", size);", "-2"},
        {"empty pattern matches at the start",
         "local int size = 9; local int at = RegExSearch(\"abc\", \"\", size, 1); return Str(\"%d %d\", at, size);",
         "1 0"},
        {"wide search counts units",
         "local wchar_t w[3]; w[0] = 0xE9; w[1] = 'x'; local int size; return RegExSearchW(w, L\"x\", size) * 10 + "
         "size;",
         "11"},
        {"8-bit search counts bytes",
         "local wchar_t w[3]; w[0] = 0xE9; w[1] = 'x'; local int size; return RegExSearch(WStringToUTF8(w), \"x\", "
         "size);",
         "2"},
        {"Latin-1 bytes are characters",
         "local char a[3]; a[0] = 0xE9; a[1] = 'x'; local int size; "
         "return RegExSearch(a, \"\\\\xE9x\", size) * 10 + size;",
         "2"},
        {"size needs a variable", "RegExSearch(\"a\", \"a\", 5);",
         "For function 'RegExSearch', argument 3 required an l-value.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinRegex, PathologicalPatternEndsWithoutAMatch)
{
    // Nested repetition over a run that cannot match backtracks exponentially; the retry limit ends the search with
    // a negative result of the library and the match with no match.
    const TemplateRun run =
        Run("local string s; local int i; for (i = 0; i < 40; i++) s += \"a\"; s += \"!\"; local int size = 7; "
            "local int found = RegExSearch(s, \"^(\\\\w+\\\\s?)*$\", size); "
            "return Str(\"%d %d %d\", found < -2, size, RegExMatch(s, \"^(\\\\w+\\\\s?)*$\"));");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "1 7 0");
}

} // namespace
