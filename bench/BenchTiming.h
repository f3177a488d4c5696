#pragma once

#include <algorithm>
#include <chrono>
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
