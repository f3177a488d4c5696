#include "BenchBars.h"
#include "NullMainWindowLink.h"
#include "RProgress.h"

#include <QObject>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

void BM_ClockGettime(benchmark::State& state)
{
    timespec now;
    for (auto _ : state) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        benchmark::DoNotOptimize(now);
    }
}
BENCHMARK(BM_ClockGettime);

void BM_UpdateProgressWorker(benchmark::State& state)
{
    // A registered window, so that the update path goes as far as reading the clock, as it does in the program.
    NullMainWindowLink link;
    R_SetMainWindowLink(&link);
    {
        RProgress progress(0);
        progress.ConnectToMainWindow();
        progress.PushProgress(Rint64(1) << 62, true, false, false);
        for (auto _ : state)
            progress.UpdateProgress(1);
        benchmark::DoNotOptimize(progress.position.load());
        progress.PopProgress(false);
    }
    R_SetMainWindowLink(nullptr);
}
BENCHMARK(BM_UpdateProgressWorker);

} // namespace

// The per-call path is meant to be one addition and one clock read.
ZYQ_BENCH_BARS({"BM_UpdateProgressWorker", 3.0, "BM_ClockGettime"})
