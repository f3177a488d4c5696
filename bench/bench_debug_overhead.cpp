#include "BenchBars.h"
#include "RBreakpointControl.h"
#include "RBreakpointManager.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

// What a debug run costs while nothing stops it: a script calling a small function 10,000,000 times runs on its own
// thread with the controller attached in run mode and a breakpoint in a function it never calls, against the same
// run without a controller. The two take turns round by round (BenchMain), so a load on the machine falls on both.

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
        const auto start = std::chrono::steady_clock::now();
        std::thread interpreter([&] { result = driver.compile.Start(); });
        interpreter.join();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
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
