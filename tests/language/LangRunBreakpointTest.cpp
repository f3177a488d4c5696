#include "RBreakpointLink.h"
#include "RCompile.h"
#include "RNode.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

// What a run tells an attached breakpoint controller: the statements offered to CheckBreakpoint, with the call depth
// and whether a loop pass or frame change reset the last stop line before each. The fake records instead of
// blocking. It stays a fake: the real controller belongs to a higher layer than the language.

namespace {

struct Check
{
    int line;
    int errorMode;
    int depth;
    bool fresh; // the last stop line had been reset
};

class RecordingBreakpoints : public RBreakpointLink
{
public:
    explicit RecordingBreakpoints(int stepMode = 0) { fStepMode.store(stepMode); }

    void CheckBreakpoint(RCompile*, const _node* node, int errorMode) override
    {
        checks.push_back({R_NodeLine(node), errorMode, GetDepth(), fLastLine.load() == -1});
        fLastLine.store(R_NodeLine(node));
    }

    std::vector<std::pair<int, int>> Lines() const
    {
        std::vector<std::pair<int, int>> lines;
        for (const Check& check : checks)
            lines.emplace_back(check.line, check.errorMode);
        return lines;
    }

    std::vector<Check> checks;
};

void MarkLine(RCompile& compile, int line)
{
    for (_node* node = compile.firstNode; node; node = node->next) {
        if ((node->line & kNodeStatementMark) && R_NodeLine(node) == line)
            node->line |= kNodeBreakpointMark;
    }
}

const char kThreeStatements[] = "local int a = 1;\nlocal int b = 2;\nlocal int c = 3;\n";

// Running freely, only the marked statement is offered; stepping, every statement is, in order.
TEST(LangRunBreakpoint, MarkedStatementsOrEveryStatementWhileStepping)
{
    struct
    {
        int stepMode;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {{0, {{2, 0}}}, {1, {{1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepMode);
        TemplateTestDriver driver;
        TemplateRunOptions options;
        options.run = false;
        ASSERT_EQ(driver.Run(kThreeStatements, options).compileResult, 0);
        MarkLine(driver.compile, 2);
        RecordingBreakpoints control(c.stepMode);
        driver.compile.breakpointControl = &control;
        EXPECT_EQ(driver.compile.Start(), 0);
        EXPECT_EQ(control.Lines(), c.expected);
    }
}

// Marks mean nothing without a controller.
TEST(LangRunBreakpoint, NoControllerNoStops)
{
    TemplateTestDriver driver;
    TemplateRunOptions options;
    options.run = false;
    ASSERT_EQ(driver.Run(kThreeStatements, options).compileResult, 0);
    MarkLine(driver.compile, 2);
    EXPECT_EQ(driver.compile.Start(), 0);
    EXPECT_EQ(driver.compile.GetVariable(2)->value->data.i, 3);
}

// Each pass of a loop body lets a breakpoint inside it stop again: stepping, the body's line (3) comes to the
// controller with its last stop line reset once per pass.
TEST(LangRunBreakpoint, LoopsResetTheLastStopEachPass)
{
    struct
    {
        const char* source;
        int passes;
    } cases[] = {
        {"local int i, j;\nfor (i = 0; i < 3; i++)\n    j = i;", 3},
        {"local int i = 0;\nwhile (i < 2)\n    i++;", 2},
        {"local int i = 0;\ndo {\n    i++;\n} while (i < 4);", 4},
        {"local int i = 0;\nwhile (i < 5) {\n    if (++i == 2) break;\n}", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TemplateTestDriver driver;
        RecordingBreakpoints control(2);
        driver.compile.breakpointControl = &control;
        ASSERT_EQ(driver.Run(c.source).startResult, 0);
        const auto fresh = std::count_if(control.checks.begin(), control.checks.end(),
                                         [](const Check& check) { return check.line == 3 && check.fresh; });
        EXPECT_EQ(fresh, c.passes);
    }
}

// Function calls and structure bodies count as depth, and every level is left again.
TEST(LangRunBreakpoint, FramesChangeTheDepth)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(2, '\x01'));
    RecordingBreakpoints control(2);
    driver.compile.breakpointControl = &control;
    const TemplateRun run = driver.Run("int g() { return 1; }\nint f() { return g(); }\nlocal int x = f();\n"
                                       "struct S { uchar a; } s;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    std::map<int, int> deepest; // line -> the deepest depth a statement of it was offered at
    for (const Check& check : control.checks)
        deepest[check.line] = std::max(deepest[check.line], check.depth);
    EXPECT_EQ(deepest, (std::map<int, int>{{1, 2}, {2, 1}, {3, 0}, {4, 1}}));
    EXPECT_EQ(control.GetDepth(), 0);
}

// A run-time error that the user chose to debug stops at the failing statement unconditionally.
TEST(LangRunBreakpoint, DebuggedErrorStopsAtItsNode)
{
    TemplateTestDriver driver;
    driver.receiver.debugAnswer = 1;
    RecordingBreakpoints control;
    driver.compile.breakpointControl = &control;
    const TemplateRun run = driver.Run("local int z = 0;\nlocal int x = 1 / z;");
    EXPECT_EQ(run.startResult, -2);
    ASSERT_FALSE(control.checks.empty());
    EXPECT_EQ(control.Lines().back(), std::make_pair(2, 1));
    EXPECT_TRUE(run.statusMessages.contains("Stopped.")) << run.statusMessages.join('|').toStdString();
}

} // namespace
