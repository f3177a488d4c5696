#pragma once

#include "RTypes.h"

// One memory region of a process, as the process source reports it and the process view lays it out.
struct RProcessHeap
{
    enum : int
    {
        kRead = 0x1,
        kWrite = 0x2,
        kWriteCopy = 0x4,
        // Set only by a source that knows which memory is executable.
        kExecute = 0x8,
        kGuarded = 0x10,
        kCommitted = 0x100,
        kFree = 0x200,
        kReserved = 0x400,
        kImage = 0x1000,
        kMapped = 0x2000,
        kPrivate = 0x4000,
        // Any of these puts the heap's bytes into the view.
        kCounted = kRead | kWrite | kWriteCopy
    };

    Ruint64 startAddress = 0;
    Ruint64 size = 0;
    int flags = 0;
    // Index into the process's module list of the module that holds the whole region; -1 for none.
    int module = -1;
    // Position of the region's first byte in the view; 0 for regions that are not counted.
    Rint64 localStart = 0;

    bool IsCounted() const { return (flags & kCounted) != 0; }
    bool IsWriteable() const { return (flags & (kWrite | kWriteCopy)) != 0; }
};
