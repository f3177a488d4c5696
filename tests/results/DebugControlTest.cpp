#include "DebugRunFixture.h"
#include "RVariable.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <vector>

namespace {

class DebugControl : public DebugRunFixture
{
};

struct StepCase
{
    const char* name;
    std::vector<Rint64> breakpoints; // 0-based
    int initialMode;
    std::vector<int> modes;
    std::vector<int> stops;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugControlSteps : public DebugControl, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(DebugControlSteps, StopWhereTheUserExpects)
{
    const StepCase& c = GetParam();
    modes = c.modes;
    ASSERT_NO_FATAL_FAILURE(Debug(kProgram, c.breakpoints, c.initialMode));
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(driver.compile.GetVariable(0)->value->data.i, 13) << "the run ends normally";
}

using C = RBreakpointControl;
INSTANTIATE_TEST_SUITE_P(
    DebugControlModes, DebugControlSteps,
    ::testing::Values(
        StepCase{"step into every statement, none at the definition",
                 {},
                 C::kStepInto,
                 {2, 2, 2, 2, 2, 2},
                 {5, 6, 2, 3, 7, 9}},
        StepCase{"step over runs the call through", {}, C::kStepInto, {1, 1, 1, 1}, {5, 6, 7, 9}},
        StepCase{"step over stops at a breakpoint in the call", {2}, C::kStepInto, {1, 1, 1, 1, 1}, {5, 6, 3, 7, 9}},
        StepCase{"step out of the last statement stops in the caller", {2}, C::kRun, {3}, {3, 7}},
        StepCase{"step out at the outermost level runs to the end", {}, C::kStepInto, {3}, {5}},
        StepCase{"step out runs to the next breakpoint", {8}, C::kStepInto, {3}, {5, 9}},
        StepCase{"run stops at breakpoints only", {1, 6}, C::kRun, {}, {2, 7}},
        StepCase{"a breakpoint on a comment stops at the next statement", {7}, C::kRun, {}, {9}}));

// Applying moves a breakpoint from a line without a statement to the next one, in the list the editor paints.
TEST_F(DebugControl, ApplyingMovesOrDropsBreakpointsWithoutAStatement)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kProgram));
    RBreakpoints* breakpoints = FileBreakpoints();
    for (Rint64 line : {3, 7, 20})
        breakpoints->SetBreakpoint(line);
    EXPECT_TRUE(driver.compile.ApplyBreakpoints(&manager));
    EXPECT_EQ(breakpoints->GetNumBreakpoints(), 2);
    EXPECT_EQ(breakpoints->GetBreakpointLine(0), 4) << "the closing brace moves to the next statement";
    EXPECT_EQ(breakpoints->GetBreakpointLine(1), 8) << "the comment moves to the next statement";

    breakpoints->ClearBreakpoints();
    breakpoints->SetBreakpoint(20);
    EXPECT_FALSE(driver.compile.ApplyBreakpoints(&manager));
    EXPECT_EQ(breakpoints->GetNumBreakpoints(), 0) << "below the last statement it goes";
}

struct SourceCase
{
    const char* name;
    const char* source;
    std::vector<Rint64> breakpoints; // 0-based
    int initialMode;
    std::vector<int> stops;
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugControlSources : public DebugControl, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(DebugControlSources, StopOncePerPassAndStatementLine)
{
    const SourceCase& c = GetParam();
    modes.assign(20, c.initialMode);
    ASSERT_NO_FATAL_FAILURE(Debug(c.source, c.breakpoints, c.initialMode));
    EXPECT_EQ(stops, c.stops);
}

INSTANTIATE_TEST_SUITE_P(
    DebugControlLoops, DebugControlSources,
    ::testing::Values(
        SourceCase{"a loop body stops on every pass",
                   "int i, j;\nfor (i = 0; i < 3; i++) {\n    j = i;\n}\n",
                   {2},
                   C::kRun,
                   {3, 3, 3}},
        SourceCase{"so does a one-line body", "int i, j;\nfor (i = 0; i < 3; i++) j = i;\n", {1}, C::kRun, {2, 2, 2}},
        SourceCase{"a while body", "int i = 0;\nwhile (i < 2)\n    i++;\n", {2}, C::kRun, {3, 3}},
        SourceCase{
            "two statements on one line stop once", "int a = 1; int b = 2;\nint c = 3;\n", {}, C::kStepInto, {1, 2}},
        SourceCase{"no stop at type declarations and typedefs",
                   "typedef int MYINT;\nstruct S { int a; };\nenum <uchar> E { A, B };\nint x = 1;\n",
                   {},
                   C::kStepInto,
                   {4}},
        SourceCase{"a breakpoint on a typedef moves to a statement",
                   "typedef int MYINT;\n\nint x = 1;\n",
                   {0},
                   C::kRun,
                   {3}}));

const char kLoop[] = "int i, j;\n"                 // 1
                     "for (i = 0; i < 3; i++) {\n" // 2
                     "    j = i;\n"                // 3
                     "}\n";                        // 4

TEST_F(DebugControl, RunToCursorStopsOnceInALoop)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kLoop));
    manager.SetCursorLineBreakpoint(driver.compile.fileName, 2);
    Start(C::kRun);
    EXPECT_EQ(stops, std::vector<int>{3});
    EXPECT_FALSE(manager.HaveCursorLineBreakpoint());
}

TEST_F(DebugControl, RunToCursorIsGoneWhenAnotherBreakpointComesFirst)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kLoop));
    FileBreakpoints()->SetBreakpoint(0);
    manager.SetCursorLineBreakpoint(driver.compile.fileName, 2);
    Start(C::kRun);
    EXPECT_EQ(stops, std::vector<int>{1});
}

// A source edited since the run began keeps its breakpoints out of the run; Run to Cursor still counts.
TEST_F(DebugControl, AnEditedFileKeepsOnlyItsRunToCursor)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kProgram));
    FileBreakpoints()->SetBreakpoint(4);
    FileBreakpoints()->SetDisabled(1);
    manager.SetCursorLineBreakpoint(driver.compile.fileName, 6);
    Start(C::kRun);
    EXPECT_EQ(stops, std::vector<int>{7});
}

// Pause is a step mode set while the run executes: it stops at the next statement of the loop. A breakpoint in the
// loop's first pass, cleared at that stop, makes sure the run is inside the loop when the pause comes.
TEST_F(DebugControl, PauseStopsALongLoopAtItsNextStatement)
{
    ASSERT_NO_FATAL_FAILURE(Compile("int stop = 0, j = 0;\nwhile (stop == 0)\n    j++;\n"));
    FileBreakpoints()->SetBreakpoint(2);
    onStop = [this](int) {
        if (stops.size() == 1) {
            FileBreakpoints()->ClearBreakpoint(2);
            driver.compile.ApplyBreakpoints(&manager);
            QTimer::singleShot(20, [this] { control.Step(C::kStepInto); });
            return;
        }
        // The run waits in Break: its variables are the main thread's to change.
        driver.compile.GetVariable(0)->value->data.i = 1;
    };
    Start(C::kRun);
    EXPECT_EQ(stops, (std::vector<int>{3, 3}));
    EXPECT_GT(driver.compile.GetVariable(1)->value->data.i, 0);
}

// The stop request reaches a direct receiver before Break waits; its Continue must still let the run go.
TEST_F(DebugControl, AContinueBeforeTheWaitIsNotLost)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kLoop));
    FileBreakpoints()->SetBreakpoint(2);
    int early = 0;
    QObject::connect(
        thread.GetConnect(), &RCompileConnect::onBreakpoint, thread.GetConnect(),
        [this, &early](const QString&, int) {
            ++early;
            control.Continue();
        },
        Qt::DirectConnection);
    window.onCall = nullptr;
    Start(C::kRun);
    EXPECT_EQ(early, 3);
    EXPECT_FALSE(control.IsBreakpointHit());
}

// The main thread continues the moment the hit flag shows, without waiting for the posted stop, so its Continue
// often lands before Break has begun to wait; none may be lost, or the run hangs.
TEST_F(DebugControl, ContinuesRacingTheWaitAreNotLost)
{
    ASSERT_NO_FATAL_FAILURE(Compile("int i, j;\nfor (i = 0; i < 1000; i++)\n    j = i;\n"));
    FileBreakpoints()->SetBreakpoint(2);
    ASSERT_TRUE(driver.compile.ApplyBreakpoints(&manager));
    window.onCall = nullptr;
    control.Begin();
    driver.compile.SetBreakpointControl(&control);
    driver.compile.connect = thread.GetConnect();
    thread.compile = &driver.compile;
    thread.start();
    int continued = 0;
    int misplaced = 0; // stops whose place was not yet readable when the hit flag showed
    const QDeadlineTimer deadline(60000);
    while (!thread.done && !deadline.hasExpired()) {
        if (control.IsBreakpointHit()) {
            if (control.GetLine() != 2 || control.GetFileName() != driver.compile.fileName)
                ++misplaced;
            control.Continue();
            ++continued;
        }
    }
    ASSERT_TRUE(thread.done) << "the run hangs after " << continued << " continues";
    thread.wait();
    QCoreApplication::sendPostedEvents();
    thread.compile = nullptr;
    EXPECT_EQ(continued, 1000);
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(driver.compile.GetVariable(1)->value->data.i, 999);
    EXPECT_FALSE(control.IsBreakpointHit());
}

TEST_F(DebugControl, AThousandStopsAndContinues)
{
    ASSERT_NO_FATAL_FAILURE(Compile("int i, j;\nfor (i = 0; i < 1000; i++)\n    j = i;\n"));
    FileBreakpoints()->SetBreakpoint(2);
    Start(C::kRun);
    EXPECT_EQ(stops.size(), 1000u);
    EXPECT_EQ(driver.compile.GetVariable(1)->value->data.i, 999);
}

// Breakpoints set and cleared while the run executes rewrite the marks of the running compile.
TEST_F(DebugControl, BreakpointsAppliedWhileRunningStopOrNot)
{
    ASSERT_NO_FATAL_FAILURE(Compile("int stop = 0, j = 0;\nwhile (stop == 0) {\n    j++;\n    j--;\n}\n"));
    onStop = [this](int) { driver.compile.GetVariable(0)->value->data.i = 1; };
    int toggles = 0;
    QTimer toggler;
    QObject::connect(&toggler, &QTimer::timeout, [&] {
        // Main thread, as the Toggle Breakpoint command: change the list, then re-apply to the running compile.
        RBreakpoints* breakpoints = FileBreakpoints();
        const Rint64 line = 2 + (toggles & 1);
        if (++toggles < 200)
            breakpoints->HasBreakpoint(line) ? breakpoints->ClearBreakpoint(line) : breakpoints->SetBreakpoint(line);
        else
            breakpoints->SetBreakpoint(line);
        driver.compile.ApplyBreakpoints(&manager);
    });
    toggler.start(0);
    Start(C::kRun);
    toggler.stop();
    EXPECT_GE(stops.size(), 1u);
    EXPECT_EQ(driver.compile.GetVariable(0)->value->data.i, 1);
}

} // namespace
