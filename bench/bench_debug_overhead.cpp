#include "BenchBars.h"
#include "BenchTiming.h"
#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <benchmark/benchmark.h>
#include <thread>

// What a debug run costs while nothing stops it: a script calling a small function 10,000,000 times runs on its own
// thread with the controller attached in run mode and a breakpoint in a function it never calls, against the same
// run without a controller. The two take turns round by round (BenchMain), so a load on the machine falls on both.
// The figure is the interpreter thread's processor time: a run that nothing stops never waits, so that is all it
// costs, and time the thread spends waiting for a processor on a busy machine does not count against either side.

namespace {

constexpr int kLoops = 10000000;

const char kScript[] = "int Small(int v) { return v + 1; }\n"
                       "void Unrelated() {\n"
                       "    Printf(\"never\\n\");\n"
                       "}\n"
                       "int i, s = 0;\n"
                       "for (i = 0; i < 10000000; i++)\n"
                       "    s = Small(s);\n";

void RunScript(benchmark::State& state, bool debug)
{
    for (auto _ : state) {
        TemplateTestDriver driver;
        TemplateRunOptions options;
        options.isScript = 1;
        options.run = false;
        if (driver.Run(kScript, options).compileResult != 0) {
            state.SkipWithError("the script does not compile");
            return;
        }
        RBreakpointControl control;
        RBreakpointManager manager;
        if (debug) {
            manager.GetBreakpointsForFile(driver.compile.fileName, 1)->SetBreakpoint(2);
            if (!driver.compile.ApplyBreakpoints(&manager)) {
                state.SkipWithError("the breakpoint was not applied");
                return;
            }
            control.Begin();
            driver.compile.SetBreakpointControl(&control);
        }
        int result = -1;
        double seconds = 0;
        std::thread interpreter([&] {
            const double start = ThreadSeconds();
            result = driver.compile.Start();
            seconds = ThreadSeconds() - start;
        });
        interpreter.join();
        state.SetIterationTime(seconds);
        if (result != 0 || driver.compile.GetVariable(1)->value->data.i != kLoops)
            state.SkipWithError("the run did not end as expected");
    }
}

void BM_DebugOff(benchmark::State& state)
{
    RunScript(state, false);
}
BENCHMARK(BM_DebugOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DebugRunMode(benchmark::State& state)
{
    RunScript(state, true);
}
BENCHMARK(BM_DebugRunMode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

ZYQ_BENCH_BARS({"BM_DebugRunMode/iterations:2/manual_time", 1.05, "BM_DebugOff/iterations:2/manual_time"});
