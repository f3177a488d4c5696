#include "RBreakpointLink.h"
#include "RCompile.h"
#include "RNode.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// What a run tells an attached breakpoint controller: the statements offered to CheckBreakpoint, loop passes and
// call depth. The fake records instead of blocking.

namespace {

class RecordingBreakpoints : public RBreakpointLink
{
public:
    int GetStepMode() const override { return stepMode; }
    void ChangeDepth(int delta) override
    {
        depth += delta;
        deepest = std::max(deepest, depth);
    }
    void ResetLastLine() override { ++resets; }
    void CheckBreakpoint(RCompile*, const _node* node, int errorMode) override
    {
        checks.emplace_back(R_NodeLine(node), errorMode);
    }

    int stepMode = 0;
    int depth = 0;
    int deepest = 0;
    int resets = 0;
    std::vector<std::pair<int, int>> checks; // line, error mode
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
        RecordingBreakpoints control;
        control.stepMode = c.stepMode;
        driver.compile.breakpointControl = &control;
        EXPECT_EQ(driver.compile.Start(), 0);
        EXPECT_EQ(control.checks, c.expected);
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

// Each pass of a loop body lets a breakpoint inside it stop again.
TEST(LangRunBreakpoint, LoopsResetTheLastStopEachPass)
{
    struct
    {
        const char* source;
        int passes;
    } cases[] = {
        {"local int i;\nfor (i = 0; i < 3; i++) {}", 3},
        {"local int i = 0;\nwhile (i < 2) i++;", 2},
        {"local int i = 0;\ndo { i++; } while (i < 4);", 4},
        {"local int i = 0;\nwhile (i < 5) { if (++i == 2) break; }", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TemplateTestDriver driver;
        RecordingBreakpoints control;
        driver.compile.breakpointControl = &control;
        ASSERT_EQ(driver.Run(c.source).startResult, 0);
        EXPECT_EQ(control.resets, c.passes);
    }
}

// Function calls and structure bodies count as depth, and every level is left again.
TEST(LangRunBreakpoint, FramesChangeTheDepth)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(2, '\x01'));
    RecordingBreakpoints control;
    driver.compile.breakpointControl = &control;
    const TemplateRun run = driver.Run("int g() { return 1; }\nint f() { return g(); }\nlocal int x = f();\n"
                                       "struct S { uchar a; } s;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(control.deepest, 2);
    EXPECT_EQ(control.depth, 0);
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
    EXPECT_EQ(control.checks.back(), std::make_pair(2, 1));
    EXPECT_TRUE(run.statusMessages.contains("Stopped.")) << run.statusMessages.join('|').toStdString();
}

} // namespace
