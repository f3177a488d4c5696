#include "RSyntaxStyleLink.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "ThemedBuiltinFixture.h"

#include <memory>

// The realtime highlighting primitives run from scripts: matching, finding, tokens, keyword lists, colouring
// ranges and patterns, theme styles, and what they do with bad input.

namespace {

// Scripts get a text t of the given wide literal and colour arrays fg and bg of 10 elements, all -1, and
// Dump(a, n), the first n elements of an array as text.
std::string WithText(const std::string& literal, const std::string& body)
{
    return "string Dump(int a[], int n) { local string s; local int i; for (i = 0; i < n; i++) s += Str(\"%d \", "
           "a[i]); return s; }\n"
           "local wchar_t t[] = " +
           literal +
           ";\n"
           "local int fg[10]; local int bg[10]; local int k; for (k = 0; k < 10; k++) { fg[k] = -1; bg[k] = -1; }\n" +
           body;
}

class BuiltinHighlightPrim : public ThemedBuiltinFixture
{
};

TEST_F(BuiltinHighlightPrim, MatchAndFindStrings)
{
    const BuiltinCase cases[] = {
        {"case counts", WithText("L\"Hello\"", "return HighlightMatchString(t, 5, L\"HEL\", 0);"), "0"},
        {"ignoring case",
         WithText("L\"Hello\"", "return HighlightMatchString(t, 5, L\"HEL\", 0, HIGHLIGHT_IGNORECASE);"), "3"},
        {"longer than the count", WithText("L\"Hello\"", "return HighlightMatchString(t, 5, L\"Hello!\", 0);"), "0"},
        {"empty string", WithText("L\"Hello\"", "return HighlightMatchString(t, 5, L\"\", 0);"), "0"},
        {"8-bit string is widened", WithText("L\"Hello\"", "return HighlightMatchString(t, 5, \"llo\", 2);"), "3"},
        {"position below 0", WithText("L\"Hello\"", "return HighlightMatchString(t, 5, L\"H\", -1);"), "0"},
        {"count past the array is the array",
         WithText("L\"Hello\"", "return HighlightMatchString(t, 500, L\"Hello\", 0);"), "5"},
        {"expression at the position",
         WithText("L\"ab123c\"", "return HighlightMatchString(t, 6, L\"[0-9]+\", 2, HIGHLIGHT_REGEX);"), "3"},
        {"expression is anchored",
         WithText("L\"ab123c\"", "return HighlightMatchString(t, 6, L\"[0-9]+\", 0, HIGHLIGHT_REGEX);"), "0"},
        {"escaped quote skipped",
         WithText(R"(L"a\\\"b\"")", "local int n = -1; local int at = HighlightFindString(t, 5, L\"\\\"\", 1, n, "
                                    "HIGHLIGHT_CSTRING); return Str(\"%d %d\", at, n);"),
         "4 1"},
        {"without the flag the escaped quote counts",
         WithText(R"(L"a\\\"b\"")", "local int n = -1; return HighlightFindString(t, 5, L\"\\\"\", 1, n);"), "2"},
        {"a > ends a one-unit search",
         WithText("L\"x>y\"", "local int n = -1; local int at = HighlightFindString(t, 3, L\"\\\"\", 0, n, "
                              "HIGHLIGHT_XMLSTRING); return Str(\"%d %d\", at, n);"),
         "1 1"},
        {"empty string found at the start",
         WithText("L\"abc\"", "local int n = -1; local int at = HighlightFindString(t, 3, L\"\", 1, n); "
                              "return Str(\"%d %d\", at, n);"),
         "1 0"},
        {"not found leaves the length",
         WithText("L\"abc\"", "local int n = 9; local int at = HighlightFindString(t, 3, L\"z\", 0, n); "
                              "return Str(\"%d %d\", at, n);"),
         "-1 9"},
        {"start below 0 finds nothing",
         WithText("L\"abc\"", "local int n = 9; return HighlightFindString(t, 3, L\"a\", -2, n);"), "-1"},
        {"longest expression match",
         WithText("L\"x aaa\"", "local int n = 9; local int at = HighlightFindString(t, 5, L\"a+\", 0, n, "
                                "HIGHLIGHT_REGEX); return Str(\"%d %d\", at, n);"),
         "2 3"},
        {"bad expression gives the library's code and leaves the length",
         WithText("L\"abc\"", "local int n = 9; local int at = HighlightFindString(t, 3, L\"(\", 0, n, "
                              "HIGHLIGHT_REGEX); return Str(\"%d %d\", at < -1, n);"),
         "1 9"},
        {"bad expression matches nothing",
         WithText("L\"abc\"", "return HighlightMatchString(t, 3, L\"(\", 0, HIGHLIGHT_REGEX);"), "0"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinHighlightPrim, PathologicalExpressionEndsWithinTheRetryLimit)
{
    const TemplateRun run =
        Run("local wchar_t t[41]; local int i; for (i = 0; i < 40; i++) t[i] = 'a'; local int n = 5; "
            "return Str(\"%d %d %d\", HighlightMatchString(t, 40, L\"(a+)+b\", 0, HIGHLIGHT_REGEX), "
            "HighlightFindString(t, 40, L\"(a+)+b\", 0, n, HIGHLIGHT_REGEX), n);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "0 -1 5");
}

TEST_F(BuiltinHighlightPrim, TokensStepByClass)
{
    const std::string text = "L\"abc123 +=\"";
    const BuiltinCase cases[] = {
        {"letters", WithText(text, "return HighlightGetNextToken(t, 9, 0);"), "3"},
        {"digits", WithText(text, "return HighlightGetNextToken(t, 9, 3);"), "6"},
        {"space", WithText(text, "return HighlightGetNextToken(t, 9, 6);"), "7"},
        {"each other unit alone", WithText(text, "return HighlightGetNextToken(t, 9, 7);"), "8"},
        {"digits join a word", WithText(text, "return HighlightGetNextToken(t, 9, 0, 0);"), "6"},
        {"a number is one unit with digits joined", WithText("L\"123\"", "return HighlightGetNextToken(t, 3, 0, 0);"),
         "1"},
        {"past the count", WithText(text, "return HighlightGetNextToken(t, 9, 12);"), "9"},
        {"below 0", WithText(text, "return HighlightGetNextToken(t, 9, -1);"), "9"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinHighlightPrim, KeywordListsMatchTheLongestKeyword)
{
    const std::string list =
        "local TKeywordList kw = HighlightBuildKeywordList(0, \"int\", L\"integer\", \"int64\");\n";
    const std::string whole =
        "local TKeywordList kw = HighlightBuildKeywordList(HIGHLIGHT_WHOLEWORD, \"int\", \"int64\");\n";
    const std::string nocase = "local TKeywordList kw = HighlightBuildKeywordList(HIGHLIGHT_IGNORECASE, \"Begin\");\n";
    const BuiltinCase cases[] = {
        {"longest first", WithText("L\"int64 x\"", list + "return HighlightMatchKeyword(kw, t, 7, 0);"), "5"},
        {"whole word refused inside a word",
         WithText("L\"intx\"", whole + "return HighlightMatchKeyword(kw, t, 4, 0);"), "0"},
        {"whole word before a space", WithText("L\"int x\"", whole + "return HighlightMatchKeyword(kw, t, 5, 0);"),
         "3"},
        {"whole word at the end", WithText("L\"int\"", whole + "return HighlightMatchKeyword(kw, t, 3, 0);"), "3"},
        {"whole word from the call",
         WithText("L\"intx\"", list + "return HighlightMatchKeyword(kw, t, 4, 0, "
                                      "HIGHLIGHT_WHOLEWORD);"),
         "0"},
        {"upper", WithText("L\"BEGIN\"", nocase + "return HighlightMatchKeyword(kw, t, 5, 0);"), "5"},
        {"lower", WithText("L\"begin\"", nocase + "return HighlightMatchKeyword(kw, t, 5, 0);"), "5"},
        {"mixed", WithText("L\"bEgIn\"", nocase + "return HighlightMatchKeyword(kw, t, 5, 0);"), "5"},
        {"no keyword starts so", WithText("L\"x\"", list + "return HighlightMatchKeyword(kw, t, 1, 0);"), "0"},
        {"below 0", WithText("L\"int\"", list + "return HighlightMatchKeyword(kw, t, 3, -1);"), "0"},
        {"members: flags, map, sorted keywords",
         list + "return Str(\"%d %d %d %d %s %s %s\", kw.flags, kw.map['i'], kw.map['j'] == 0xFFFF, kw.map[0] == "
                "0xFFFF, WStringToString(kw.keyword[0]), WStringToString(kw.keyword[1]), "
                "WStringToString(kw.keyword[2]));",
         "0 4 1 1 int int64 integer"},
        {"ignore case sets both slots", nocase + "return Str(\"%d %d %d\", kw.flags, kw.map['B'], kw.map['b']);",
         "1 2 2"},
        {"a map a script broke names no keyword",
         WithText("L\"int\"", list + "kw.map['i'] = 5000; return HighlightMatchKeyword(kw, t, 3, 0);"), "0"},
        {"flags are required", "HighlightBuildKeywordList();",
         "Function 'HighlightBuildKeywordList' requires at least 1 arguments but only 0 were received.", true},
        {"the list must be a structure", WithText("L\"int\"", "local int kw; HighlightMatchKeyword(kw, t, 3, 0);"),
         "For function 'HighlightMatchKeyword', argument 1 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinHighlightPrim, ColoursRangesAndPatterns)
{
    const BuiltinCase cases[] = {
        {"from -2, count 5",
         WithText("L\"x\"", "HighlightApplyColor(fg, bg, -2, 5, 7, 8); return Dump(fg, 4) + "
                            "Dump(bg, 4);"),
         "7 7 7 -1 8 8 8 -1 "},
        {"-1 keeps its array",
         WithText("L\"x\"", "HighlightApplyColor(fg, bg, 0, 2, -1, 8); return Dump(fg, 3) + "
                            "Dump(bg, 3);"),
         "-1 -1 -1 8 8 -1 "},
        {"background defaults to none",
         WithText("L\"x\"", "HighlightApplyColor(fg, bg, 8, 5, 7); return Dump(fg, 10) "
                            "+ Dump(bg, 1);"),
         "-1 -1 -1 -1 -1 -1 -1 -1 7 7 -1 "},
        {"pattern keeps its phase from a negative start",
         WithText("L\"x\"", "HighlightColorPattern(-5, 100, fg, bg, 10, 4, 1, -1, 4, 2, -1); return Dump(fg, 10);"),
         "2 2 2 1 1 1 1 2 2 2 "},
        {"far negative start, the same phase",
         WithText("L\"x\"", "HighlightColorPattern(-(1099511627776 + 8) - 5, 100, fg, bg, 10, 4, 1, -1, 4, 2, -1); "
                            "return Dump(fg, 10);"),
         "2 2 2 1 1 1 1 2 2 2 "},
        {"end before the count",
         WithText("L\"x\"", "HighlightColorPattern(0, 3, fg, bg, 10, 2, 1, 5, 2, 2); "
                            "return Dump(fg, 5) + Dump(bg, 5);"),
         "1 1 2 -1 -1 5 5 -1 -1 -1 "},
        {"sizes of 0 colour nothing",
         WithText("L\"x\"", "HighlightColorPattern(0, 10, fg, bg, 10, 0, 1, 1, 0, 2, 2); return Dump(fg, 3);"),
         "-1 -1 -1 "},
        {"count past the array stops at the array",
         WithText("L\"x\"", "HighlightApplyColor(fg, bg, 5, 1000, 3); HighlightColorPattern(0, 1000, fg, bg, 1000, 1, "
                            "4); return Dump(fg, 10);"),
         "4 4 4 4 4 4 4 4 4 4 "},
        {"colour arrays must be variables", WithText("L\"x\"", "HighlightApplyColor(fg, 5, 0, 1, 1);"),
         "For function 'HighlightApplyColor', argument 2 required an l-value.", true},
        {"text must be a wide array", "local char s[4]; HighlightMatchString(s, 4, L\"a\", 0);",
         "For function 'HighlightMatchString', argument 1 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinHighlightPrim, ThemeStylesAreFoundOrAdded)
{
    const int control = gTheme->AddSyntaxStyle(QStringLiteral("keyword.control"), RTextColor(0x111111, 0x222222), 0, 0,
                                               1, nullptr, nullptr);
    const int type = gTheme->FindSyntaxStyleIndex(QStringLiteral("type"));
    const int count = int(gTheme->fStyles.size());
    const BuiltinCase cases[] = {
        {"old name of a known style", "return HighlightFindStyle(\"code-keyword-control\");", std::to_string(control)},
        {"data-type is type", "return HighlightFindStyle(\"data-type\");", std::to_string(type)},
        {"colours of a style",
         "local int s = HighlightFindStyle(\"keyword.control\"); return Str(\"%x %x\", "
         "HighlightGetStyleForeColor(s), HighlightGetStyleBackColor(s));",
         "111111 222222"},
        {"outside the list",
         "return Str(\"%d %d\", HighlightGetStyleForeColor(-1), HighlightGetStyleForeColor(" + std::to_string(count) +
             "));",
         "-1 -1"},
    };
    ExpectCases(cases);

    Run("local int a = HighlightFindStyle(\"my-style\", 0x10, 0x20, 0x30, 0x40); "
        "local int b = HighlightFindStyle(\"my-style\"); "
        "return Str(\"%d %d %x %x\", a, b, HighlightGetStyleForeColor(a), HighlightGetStyleBackColor(a));");
    EXPECT_EQ(ResultText(), std::to_string(count) + " " + std::to_string(count) + " 10 20");
    EXPECT_EQ(int(gTheme->fStyles.size()), count + 1);

    // Applying a style stores its colours; one without colours leaves the arrays.
    Run(WithText("L\"x\"", "local int s = HighlightFindStyle(\"keyword.control\"); "
                           "HighlightApplyStyle(fg, bg, 1, 2, s); HighlightApplyStyle(fg, bg, 0, 9, -1); "
                           "return Dump(fg, 4) + Dump(bg, 4);"));
    EXPECT_EQ(ResultText(), "-1 1118481 1118481 -1 -1 2236962 2236962 -1 ");
}

// The template cache keeps and shares a highlighting run only when the run's sharing property is on.
TEST_F(BuiltinHighlightPrim, SharingFollowsTheLastCallOfTheRun)
{
    const struct
    {
        const char* call;
        int sharing;
    } cases[] = {
        {"HighlightAllowInstanceSharing(1);", 1},
        {"HighlightAllowInstanceSharing(5);", 1},
        {"HighlightAllowInstanceSharing(0);", 0},
        {"", 0},
        {"HighlightAllowInstanceSharing(1); HighlightAllowInstanceSharing(-1);", 0},
    };
    driver.SetData(QByteArray("x\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const TemplateRun run = Run(std::string(c.call) + "\nvoid HighlightLineRealtime(int64 line, wchar_t text[], "
                                                          "int fg[], int bg[], int count, ushort &state) {}\n",
                                    0);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(driver.compile.instanceSharing, c.sharing);
        EXPECT_GE(driver.compile.highlightLineFunction, 0);
    }
}

TEST_F(BuiltinHighlightPrim, LineFunctionUsesThePrimitives)
{
    driver.SetData(QByteArray("x\n"));
    const TemplateRun run = driver.Run(
        "HighlightAllowInstanceSharing(1);\n"
        "local TKeywordList kw = HighlightBuildKeywordList(0, \"if\", \"else\");\n"
        "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  local int p = 0; local int n;\n"
        "  while (p < count) {\n"
        "    n = HighlightMatchKeyword(kw, text, count, p);\n"
        "    if (n > 0) { HighlightApplyColor(fg, bg, p, n, 0xFF); p += n; }\n"
        "    else p = HighlightGetNextToken(text, count, p);\n"
        "  }\n"
        "}\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(driver.compile.instanceSharing, 1);
    RVariant text(RVariant::kWString);
    const QString line = QStringLiteral("if x else");
    text.InitArray(RVariant::kWString, int(line.size()));
    std::copy(line.utf16(), line.utf16() + line.size(), static_cast<char16_t*>(text.data.p));
    RVariant fore(RVariant::kArray + 4);
    RVariant back(RVariant::kArray + 4);
    fore.InitArray(RVariant::kArray + 4, 80);
    back.InitArray(RVariant::kArray + 4, 80);
    int state = 0;
    ASSERT_EQ(
        driver.compile.ExecuteHighlightRealtime(0, &text, &fore, &back, int(line.size()), &state, driver.Document()),
        0);
    const int* f = static_cast<const int*>(fore.data.p);
    EXPECT_EQ(f[0], 0xFF);
    EXPECT_EQ(f[1], 0xFF);
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f[5], 0xFF);
    EXPECT_EQ(f[8], 0xFF);
}

} // namespace
