#pragma once

#include "RTypes.h"

#include <mutex>
#include <vector>

// Translates between local addresses (byte offsets in a file) and the virtual addresses the user sees. A range
// has no size: it reaches to the start of the next one, the last to the end.
//
// Threads: every member takes the map's recursive lock.
class RAddressMap
{
public:
    RAddressMap() = default;
    ~RAddressMap();
    RAddressMap(const RAddressMap&) = delete;
    RAddressMap& operator=(const RAddressMap&) = delete;

    void Clear();
    // Callers add ranges in ascending order of both starts. 0.
    int AddRange(Rint64 localStart, Rint64 virtualStart);
    // The last range that starts at or before address (0 below every start); -1 for an empty map.
    int FindRange(Rint64 address, bool local) const;
    Rint64 LocalToVirtualAddress(Rint64 address) const;
    Rint64 VirtualToLocalAddress(Rint64 address) const;
    int GetCount() const;

private:
    struct Range
    {
        Rint64 localStart;
        Rint64 virtualStart;
    };
    std::vector<Range> fRanges;
    mutable std::recursive_mutex fLock;
};
