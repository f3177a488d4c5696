#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

// Statements and control transfers through the whole cycle. Each case builds a trace number digit by digit, so
// both the order and the number of the steps show in the result.

namespace {

struct StmtCase
{
    const char* name;
    const char* source;
    const char* expected; // a text the output must hold
    int startResult;
    const char* absent = nullptr; // a text the output must not hold
};

void PrintTo(const StmtCase& c, std::ostream* os)
{
    *os << c.name;
}

const StmtCase kStmtCases[] = {
    {"IfElseChains", "local int r = 0; if (r) r = 1; else if (r == 0) r = 2; else r = 3; return r;", "Result = 2 [", 0},
    {"WhileWithContinueAndBreak",
     "local int i = 0; local int r = 0; while (i < 10) { i++; if (i % 2) continue; if (i > 6) break; r = r * 10 + i; }"
     " return r;",
     "Result = 246 [", 0},
    {"DoWhileRunsOnceAndContinueStillTestsTheCondition",
     "local int n = 0; do { n++; continue; n = 100; } while (n < 3); do n += 10; while (0); return n;", "Result = 13 [",
     0},
    {"ForWithContinue",
     "local int i; local int r = 0; for (i = 1; i <= 5; i++) { if (i == 3) continue; r = r * 10 + i; }"
     " return r;",
     "Result = 1245 [", 0},
    {"ForeverRunsUntilBreak", "local int n = 0; for (;;) { if (++n == 7) break; } return n;", "Result = 7 [", 0},
    {"StatementsAfterBreakDoNotRun", "local int n = 0; while (1) { n = 1; break; n = 2; } return n;", "Result = 1 [",
     0},
    {"BreakLeavesOnlyTheInnerLoop",
     "local int i; local int j; local int r = 0; for (i = 1; i <= 2; i++) for (j = 1; j <= 9; j++) {"
     " if (j == 3) break; r = r * 10 + j; } return r;",
     "Result = 1212 [", 0},
    {"SwitchMatchesAndFallsThrough",
     "local int r = 0; switch (2) { case 1: r = r * 10 + 1; case 2: r = r * 10 + 2; case 3: r = r * 10 + 3; break;"
     " case 4: r = r * 10 + 4; } return r;",
     "Result = 23 [", 0},
    {"DefaultInTheMiddleFallsThroughLaterLabels",
     "local int r = 0; switch (9) { case 1: r = r * 10 + 1; default: r = r * 10 + 2; case 3: r = r * 10 + 3; }"
     " return r;",
     "Result = 23 [", 0},
    {"CaseLabelsEvaluatedUntilTheFirstMatch",
     "local int n = 0; switch (2) { case n++ + 1: break; case n++ + 1: break; case n++ + 1: break; } return n;",
     "Result = 2 [", 0},
    {"BreakInSwitchInsideLoopLeavesOnlyTheSwitch",
     "local int i; local int r = 0; for (i = 1; i <= 3; i++) { switch (i) { case 2: break; default: r = r * 10 + i; }"
     " } return r;",
     "Result = 13 [", 0},
    {"StringSwitch",
     "local string s = \"b\"; local int r = 0; switch (s) { case \"a\": r = 1; break; case \"b\": r = 2;"
     " break; } return r;",
     "Result = 2 [", 0},
    {"ReturnEndsTheProgram", "local int n = 1; return n + 1; n = 5; return n;", "Result = 2 [", 0, "Result = 5"},

    {"BreakAtTopLevel", "local int n = 1; break; return 9;", "Misplaced break.", -2, "Result ="},
    {"ContinueAtTopLevel", "continue; return 9;", "Misplaced continue.", -2, "Result ="},
    {"ContinueInSwitchInsideLoop",
     "local int i; for (i = 0; i < 3; i++) { switch (i) { case 0: continue; } } return 9;", "Misplaced continue.", -2,
     "Result ="},
    {"UncomparableCase", "local string s = \"b\"; switch (s) { case 1: break; } return 9;",
     "Could not compare value in the case statement.", -2, "Result ="},
};

class RunStatements : public ::testing::TestWithParam<StmtCase>
{
};

TEST_P(RunStatements, ResultOrError)
{
    const StmtCase& c = GetParam();
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run(c.source, options);
    ASSERT_EQ(0, run.compileResult) << run.output.toStdString();
    EXPECT_EQ(c.startResult, run.startResult) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.expected))) << run.output.toStdString();
    if (c.absent) {
        EXPECT_FALSE(run.output.contains(QString::fromLatin1(c.absent))) << run.output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LangRunStmt, RunStatements, ::testing::ValuesIn(kStmtCases),
                         [](const auto& info) { return std::string(info.param.name); });

Rint64 LocalValue(RCompile& compile, const char* name)
{
    RVariable* variable = compile.FindVariableByString(name);
    EXPECT_NE(nullptr, variable) << name;
    if (!variable || !variable->value)
        return -999;
    RVariant converted;
    converted.Cast(variable->value, 6);
    return converted.data.q;
}

TEST(LangRunStmt, ReturnInsideForSkipsTheStep)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run(
        "local int i; local int steps = 0; for (i = 0; i < 5; i = i + 1, steps++) { if (i == 2) return i; }", options);
    ASSERT_EQ(0, run.startResult) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Result = 2 ["))) << run.output.toStdString();
    EXPECT_EQ(2, LocalValue(driver.compile, "i"));
    EXPECT_EQ(2, LocalValue(driver.compile, "steps"));
}

TEST(LangRunStmt, ErrorKeepsAssignmentsMadeBefore)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.isScript = 1;
    const TemplateRun run = driver.Run("local int a = 1; local int b; a = 7; b = a / 0; a = 9;", options);
    EXPECT_EQ(-2, run.startResult);
    EXPECT_EQ(7, LocalValue(driver.compile, "a"));
}

} // namespace
