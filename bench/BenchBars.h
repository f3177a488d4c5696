#pragma once

// A benchmark program declares its bars with ZYQ_BENCH_BARS. A bar names a benchmark (its full name as
// Google Benchmark prints it) and the largest mean real time per iteration it may take: in nanoseconds, or,
// when relativeTo names another benchmark, as a multiple of that benchmark's time.
struct BenchBar
{
    const char* name;
    double max;
    const char* relativeTo = nullptr;
};

#define ZYQ_BENCH_BARS(...)                                                                                            \
    const BenchBar* ZyqBenchBars(int* count)                                                                           \
    {                                                                                                                  \
        static const BenchBar bars[] = {__VA_ARGS__};                                                                  \
        *count = int(sizeof bars / sizeof bars[0]);                                                                    \
        return bars;                                                                                                   \
    }

const BenchBar* ZyqBenchBars(int* count);

// A benchmark that creates widgets says so once, at file scope.
#define ZYQ_BENCH_GUI()                                                                                                \
    bool ZyqBenchNeedsGui()                                                                                            \
    {                                                                                                                  \
        return true;                                                                                                   \
    }
