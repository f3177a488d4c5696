#include "RTheme.h"
#include "RThemeInstall.h"
#include "ThemedBuiltinFixture.h"

#include <memory>

// The ready-made rules of a line function: each applies at a position (colours with a style, moves the position,
// may change the state) or changes nothing.

namespace {

// A script with text t, arrays fg and bg of 20 elements at -1, position p, state st, tag flag tf and style s (a
// style whose foreground is 5 and background 6). Out() gives the result r, p, st, tf and which units the style
// coloured ("x" coloured, "." not) as one text.
std::string Rule(const std::string& literal, const std::string& body)
{
    return "local wchar_t t[] = " + literal +
           ";\n"
           "local int fg[20]; local int bg[20]; local int k; for (k = 0; k < 20; k++) { fg[k] = -1; bg[k] = -1; }\n"
           "local int p = 0; local int st = 0; local int tf = 7; local int r;\n"
           "local int s = HighlightFindStyle(\"rule-style\", 5, 6, 5, 6);\n"
           "string Out() { local string m; local int i; for (i = 0; i < WStrlen(t); i++) m += fg[i] == 5 && bg[i] == 6 "
           "? \"x\" : \".\"; return Str(\"%d %d %d %d \", r, p, st, tf) + m; }\n" +
           body + "\nreturn Out();";
}

class BuiltinHighlightRules : public ThemedBuiltinFixture
{
};

TEST_F(BuiltinHighlightRules, RulesApplyOrChangeNothing)
{
    const std::string comment = "r = HighlightCheckCommentRule(t, 14, L\"//\", p, fg, bg, s);";
    const std::string single = "r = HighlightCheckSingleLineRule(t, WStrlen(t), L\"[\", L\"]\", p, fg, bg, s";
    const std::string multi =
        "r = HighlightCheckMultiLineRule(t, WStrlen(t), L\"/*\", L\"*/\", p, st, 0, 1, fg, bg, s);";
    const std::string multiC =
        "r = HighlightCheckMultiLineRule(t, WStrlen(t), L\"[\", L\"]\", p, st, 0, 1, fg, bg, s, HIGHLIGHT_CSTRING);";
    const std::string tag = "r = HighlightCheckTagRule(t, WStrlen(t), L\"<\", L\">\", p, st, 0, 1, fg, bg, s, tf);";
    const BuiltinCase cases[] = {
        {"comment to the end", Rule("L\"a = 1; // note\"", "p = 7; " + comment), "1 14 0 7 .......xxxxxxx"},
        {"no comment here", Rule("L\"a = 1; // note\"", comment), "0 0 0 7 .............."},
        {"single line closed", Rule("L\"x = [ab] + y\"", "p = 4; " + single + ");"), "1 8 0 7 ....xxxx...."},
        {"single line open to the end", Rule("L\"x = [ab\"", "p = 4; " + single + ");"), "1 7 0 7 ....xxx"},
        {"single line, escaped end skipped", Rule(R"(L"[a\\]b]")", single + ", HIGHLIGHT_CSTRING);"), "1 6 0 7 xxxxxx"},
        {"block opens", Rule("L\"a /* b\"", "p = 2; " + multi), "1 6 1 7 ..xxxx"},
        {"block closes on the next line", Rule("L\"c */ d\"", "st = 1; " + multi), "1 4 0 7 xxxx.."},
        {"no block outside", Rule("L\"c */ d\"", multi), "0 0 0 7 ......"},
        {"block of another state", Rule("L\"a /* b\"", "p = 2; st = 4; " + multi), "0 2 4 7 ......"},
        {"string goes on after a backslash", Rule(R"(L"x = [abc\\")", "p = 4; " + multiC), "1 9 1 7 ....xxxxx"},
        {"string ends with the line", Rule("L\"x = [abc\"", "p = 4; " + multiC), "1 8 0 7 ....xxxx"},
        {"tag opens", Rule("L\"<b>\"", tag), "1 1 1 0 x.."},
        {"tag closes", Rule("L\"<b>\"", "p = 2; st = 1; " + tag), "1 3 0 7 ..x"},
        {"no tag end here", Rule("L\"<b>\"", "p = 1; st = 1; " + tag), "0 1 1 7 ..."},
        {"keyword",
         Rule("L\"if(x)\"", "local TKeywordList kw = HighlightBuildKeywordList(0, \"if\"); "
                            "r = HighlightCheckKeywordRule(t, 5, kw, p, fg, bg, s);"),
         "1 2 0 7 xx..."},
        {"no keyword",
         Rule("L\"x(if)\"", "local TKeywordList kw = HighlightBuildKeywordList(0, \"if\"); "
                            "r = HighlightCheckKeywordRule(t, 5, kw, p, fg, bg, s);"),
         "0 0 0 7 ....."},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinHighlightRules, TagTokensTakeTheirWordStyles)
{
    // Styles 1, 2 and 3 of the theme's list stand for other, first word and later word; the result is which style
    // each unit got (by its foreground).
    const std::string source =
        "local wchar_t t[] = L\"div class=x h1\";\n"
        "local int fg[20]; local int bg[20]; local int p = 0; local int tf = 0; local string m;\n"
        "local int o = HighlightFindStyle(\"o-style\", 1, -1); local int f = HighlightFindStyle(\"f-style\", 2, -1);\n"
        "local int w = HighlightFindStyle(\"w-style\", 3, -1);\n"
        "while (p < 14) { m += Str(\"%d:\", p); HighlightCheckTagTokenRule(t, 14, p, fg, bg, o, f, w, tf); }\n"
        "local int i; for (i = 0; i < 14; i++) m += Str(\"%d\", fg[i]);\n"
        "return m + Str(\" %d %d\", tf, HighlightCheckTagTokenRule(t, 14, p, fg, bg, o, f, w, tf));";
    const TemplateRun run = Run(source);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    // div | space | class | = | x | space | h1
    EXPECT_EQ(ResultText(), "0:3:4:9:10:11:12:22213333313133 1 0");
}

// A script colouring fixed text with a keyword list, a comment rule and a pattern, and printing the arrays.
TEST_F(BuiltinHighlightRules, ScriptPrintsTheColouredRuns)
{
    const TemplateRun run = Run("local wchar_t t[] = L\"if (x) // note\";\n"
                                "local int fg[20]; local int bg[20]; local int i; local int p;\n"
                                "for (i = 0; i < 20; i++) { fg[i] = -1; bg[i] = -1; }\n"
                                "local TKeywordList kw = HighlightBuildKeywordList(0, \"if\", \"else\");\n"
                                "local int s = HighlightFindStyle(\"hl-test\", 0x11, 0x22, 0x11, 0x22);\n"
                                "p = 0; HighlightCheckKeywordRule(t, 14, kw, p, fg, bg, s);\n"
                                "p = 7; HighlightCheckCommentRule(t, 14, L\"//\", p, fg, bg, s);\n"
                                "HighlightColorPattern(-1, 20, fg, bg, 6, 2, 0x33, -1, 2, -1, -1);\n"
                                "Printf(\"fg:\"); for (i = 0; i < 14; i++) Printf(\" %d\", fg[i]); Printf(\"\\n\");\n"
                                "Printf(\"bg:\"); for (i = 0; i < 14; i++) Printf(\" %d\", bg[i]); Printf(\"\\n\");\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("fg: 51 17 -1 51 51 -1 -1 17 17 17 17 17 17 17")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("bg: 34 34 -1 -1 -1 -1 -1 34 34 34 34 34 34 34")))
        << run.output.toStdString();
}

TEST_F(BuiltinHighlightRules, ArgumentsAreChecked)
{
    const BuiltinCase cases[] = {
        {"position must be a variable", Rule("L\"//\"", "r = HighlightCheckCommentRule(t, 2, L\"//\", 0, fg, bg, s);"),
         "For function 'HighlightCheckCommentRule', argument 4 required an l-value.", true},
        {"keyword list must be a structure", Rule("L\"if\"", "r = HighlightCheckKeywordRule(t, 2, p, p, fg, bg, s);"),
         "For function 'HighlightCheckKeywordRule', argument 3 was an incompatible type.", true},
        {"too few arguments", Rule("L\"if\"", "r = HighlightCheckCommentRule(t, 2, L\"//\", p, fg);"),
         "Function 'HighlightCheckCommentRule' requires 8 arguments, but 5 were received.", true},
    };
    ExpectCases(cases);
}

} // namespace
