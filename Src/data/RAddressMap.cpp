#include "RAddressMap.h"

RAddressMap::~RAddressMap()
{
    Clear();
}

void RAddressMap::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fRanges.clear();
}

int RAddressMap::AddRange(Rint64 localStart, Rint64 virtualStart)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fRanges.push_back({localStart, virtualStart});
    return 0;
}

int RAddressMap::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return int(fRanges.size());
}

int RAddressMap::FindRange(Rint64 address, bool local) const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    const int count = int(fRanges.size());
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    auto start = [&](int i) { return local ? fRanges[size_t(i)].localStart : fRanges[size_t(i)].virtualStart; };
    int lo = 0;
    int hi = count - 1;
    do {
        const int mid = (lo + hi) / 2;
        const Rint64 value = start(mid);
        if (address == value)
            return mid;
        if (address < value)
            hi = mid - 1;
        else
            lo = mid + 1;
    } while (hi > lo);
    if (lo <= 0)
        return 0;
    if (lo >= count)
        return count - 1;
    if (address < start(lo))
        --lo;
    return lo;
}

Rint64 RAddressMap::LocalToVirtualAddress(Rint64 address) const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    const int i = FindRange(address, true);
    if (i < 0)
        return address;
    return address + (fRanges[size_t(i)].virtualStart - fRanges[size_t(i)].localStart);
}

Rint64 RAddressMap::VirtualToLocalAddress(Rint64 address) const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    const int i = FindRange(address, false);
    if (i < 0)
        return address;
    return address + (fRanges[size_t(i)].localStart - fRanges[size_t(i)].virtualStart);
}
