#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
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

// How long the thread that made it has waited, ready to run, for a processor that other processes held (the
// scheduler's own count). A gap in the answers of a busy machine's main thread, less this, is the program's.
class RunQueueWait
{
public:
    RunQueueWait() : fFile(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~RunQueueWait()
    {
        if (fFile >= 0)
            close(fFile);
    }
    RunQueueWait(const RunQueueWait&) = delete;
    RunQueueWait& operator=(const RunQueueWait&) = delete;

    // 0 where the system does not count it.
    int64_t Nanos() const
    {
        char text[96];
        const ssize_t n = fFile >= 0 ? pread(fFile, text, sizeof text - 1, 0) : -1;
        if (n <= 0)
            return 0;
        text[n] = 0;
        // The processor time, then the wait.
        char* end = nullptr;
        std::strtoll(text, &end, 10);
        return std::strtoll(end, nullptr, 10);
    }

private:
    int fFile;
};

// Seconds since start less what the thread waited meanwhile for a processor; made on the thread it times.
class BusySeconds
{
public:
    BusySeconds() { Restart(); }
    void Restart()
    {
        fStart = Clock::now();
        fWaited = fWait.Nanos();
    }
    double Elapsed() const { return Seconds(fStart) - double(fWait.Nanos() - fWaited) * 1e-9; }

private:
    RunQueueWait fWait;
    Clock::time_point fStart;
    int64_t fWaited = 0;
};
