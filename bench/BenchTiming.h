#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

// Timing helpers of the benchmarks that time their two sides by hand, in turns, and compare medians.
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The calling thread's processor time. For work that never waits: a busy machine takes the processor away from a
// benchmark in whole scheduler ticks, which a wall clock counts against whichever side they fall on.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
