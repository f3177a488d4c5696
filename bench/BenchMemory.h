#pragma once

#include "RTypes.h"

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
