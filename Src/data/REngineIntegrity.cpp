#include "REngineIntegrity.h"

#include "RCache.h"
#include "RFile.h"
#include "RRangeList.h"

std::string R_CheckRangeList(const RRangeList& list, Rint64 limit, const char* what)
{
    RRangeList::Locker lock(list);
    const int count = list.GetCount();
    Rint64 end = 0;
    for (int i = 0; i < count; ++i) {
        const RRangeRecord* record = list.Get(i);
        // Named only when at fault: the check runs after every step of long edit sequences.
        const auto name = [&] { return std::string(what) + " range " + std::to_string(i); };
        if (record->start < 0 || record->size <= 0)
            return name() + " is empty or before the start";
        if (i > 0 && record->start < end)
            return name() + " starts before the end of the one before it";
        end = record->End();
        if (limit >= 0 && end > limit)
            return name() + " ends at " + std::to_string(end) + ", past " + std::to_string(limit);
    }
    return std::string();
}

std::string R_CheckEngineIntegrity(RFile* file)
{
    std::string fault = file->CheckIntegrity();
    if (fault.empty() && gCache)
        fault = gCache->CheckIntegrity();
    return fault;
}
