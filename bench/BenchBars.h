#pragma once

// A benchmark program declares its bars with ZYQ_BENCH_BARS. A bar names a benchmark (its full name as Google
// Benchmark prints it), another benchmark of the same run it is compared with (relativeTo), and the largest
// multiple of that one's time per iteration it may take. Bars are ratios only: a shared machine slows both sides.
struct BenchBar
{
    const char* name;
    double max;
    const char* relativeTo;
};

// Every program runs the yardstick: plain code (sorting and summing a few hundred kilobytes) that took
// kYardstickNanos on the machine the bars were set on. A bar on a time compares it with the yardstick of the same
// run; ZYQ_BAR_TIME(name, nanos) reads as a time on that machine.
constexpr const char* kYardstick = "BM_Yardstick";
constexpr double kYardstickNanos = 1.9e6;
#define ZYQ_BAR_TIME(NAME, NANOS)                                                                                      \
    BenchBar                                                                                                           \
    {                                                                                                                  \
        NAME, (NANOS) / kYardstickNanos, kYardstick                                                                    \
    }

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

// Checks a benchmark makes itself, such as a longest wait: the number it missed, each counted as a missed bar.
int ZyqBenchMisses();
