#pragma once

// Peak memory of a piece of work, measured in a forked child so that nothing the test process held before, or
// frees after, hides or adds to it.

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYQ_CHILD_PEAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZYQ_CHILD_PEAK_ASAN)
#define ZYQ_CHILD_PEAK_ASAN 1
#endif
#ifdef ZYQ_CHILD_PEAK_ASAN
// The sanitizer runtime's own; its header is not installed with the compiler here.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace childpeak {

// A "Vm...:" line of /proc/self/status in KiB, or -1.
inline long long StatusKiB(const char* field)
{
    long long value = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        char format[64];
        std::snprintf(format, sizeof format, "%s: %%lld kB", field);
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, format, &value) == 1)
                break;
        }
        std::fclose(status);
    }
    return value;
}

} // namespace childpeak

// Runs work in a child process and returns by how many bytes its peak resident memory rose over what it held when
// the work began; -1 when the work returned false or the child could not report. The child only reports and
// exits: the work's own clean-up never runs.
inline long long ChildPeakGrowth(const std::function<bool()>& work)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // Memory the test freed before is still resident and would take the work's allocations unseen.
#ifdef ZYQ_CHILD_PEAK_ASAN
        __sanitizer_purge_allocator();
#endif
        ::malloc_trim(0);
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear); // the peak starts again from the present
            std::fclose(clear);
        }
        const long long before = childpeak::StatusKiB("VmRSS");
        long long growth = -1;
        if (before >= 0 && work()) {
            const long long peak = childpeak::StatusKiB("VmHWM");
            if (peak >= 0)
                growth = (peak - before) * 1024;
        }
        const bool written = ::write(ends[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    long long growth = -1;
    if (child < 0 || ::read(ends[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(ends[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return growth;
}
