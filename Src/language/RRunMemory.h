#pragma once

#include "RTypes.h"

// The memory that one template or script run holds in values and variables, kept within a limit so that a
// downloaded template cannot take the machine's memory. A run installs a budget on its thread for as long as it
// runs (Scope); allocations of values and variables on that thread charge it and throw ERunMemoryExceeded instead
// of passing the limit. Without a budget nothing is counted. What was allocated before the run and freed during it
// releases nothing below zero. A budget belongs to one thread.
class RRunMemory
{
public:
    // Installs a budget with the limit the settings give now, unless the thread has one already: a run started from
    // a run shares the outer run's budget.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool installed = false;
    };

    // The limit a run starting now gets: the settings' runMemoryMegabytes, or a quarter of physical memory when
    // that is 0 or less.
    static Rint64 Limit();
    // Throws ERunMemoryExceeded when the bytes would take the budget past its limit; otherwise counts them.
    static void Charge(Rint64 bytes);
    // Counts bytes without a check (a block turned out larger than asked for).
    static void Add(Rint64 bytes);
    static void Release(Rint64 bytes);
    // The current budget's bytes in use and its highest use so far; 0 without a budget.
    static Rint64 Used();
    static Rint64 Peak();
    // The limit of the current budget; 0 without one.
    static Rint64 CurrentLimit();
    // The highest use of the last budget this thread removed.
    static Rint64 LastRunPeak();
};
