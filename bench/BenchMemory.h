#pragma once

#include "RTypes.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

// The process's resident size now, in bytes; 0 when it cannot be read.
inline Rint64 ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return Rint64(resident) * ::sysconf(_SC_PAGESIZE);
}

// The peak of a pass: Reset sets the kernel's high-water mark (VmHWM) to the resident size now and notes it;
// Above gives how far the peak rose over it since, in bytes (-1 when the kernel keeps no mark).
class PeakResident
{
public:
    void Reset()
    {
        if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", refs);
            std::fclose(refs);
        }
        fBase = ResidentBytes();
    }
    Rint64 Above() const
    {
        const Rint64 peak = HighWaterMark();
        return peak < 0 ? -1 : std::max<Rint64>(peak - fBase, 0);
    }
    static Rint64 HighWaterMark()
    {
        Rint64 kilobytes = -1;
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                long long value = 0;
                if (std::sscanf(line, "VmHWM: %lld kB", &value) == 1) {
                    kilobytes = value;
                    break;
                }
            }
            std::fclose(status);
        }
        return kilobytes < 0 ? -1 : kilobytes * 1024;
    }

private:
    Rint64 fBase = 0;
};

// The most a whole-file pass may hold above what the program held before it.
constexpr Rint64 kPassPeakLimit = Rint64(64) << 20;
