#include "RListUInt64.h"

#include "RAssert.h"

Ruint64 RListUInt64::Get(int Index) const
{
    R_ASSERT(Index >= 0 && Index < Count);
    return List[Index];
}

void RListUInt64::Set(int Index, Ruint64 Value)
{
    R_ASSERT(Index >= 0 && Index < Count);
    List[Index] = Value;
}

void RListUInt64::SetCapacity(int NewCapacity)
{
    if (NewCapacity != Capacity)
        R_ResizeListArray(List, Count, Capacity, NewCapacity);
}

void RListUInt64::SetCount(int NewCount)
{
    R_ASSERT(NewCount >= 0);
    if (Capacity < NewCount)
        SetCapacity(NewCount);
    Count = NewCount;
}

void RListUInt64::Insert(int Index, Ruint64 Value)
{
    if (Index == -1)
        Index = Count;
    R_ASSERT(Index >= 0 && Index <= Count);
    R_InsertListItem(List, Count, Capacity, 2, Index, Value);
}

void RListUInt64::InsertRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index <= Count);
    R_ASSERT(n >= 0);
    R_OpenListGap(List, Count, Capacity, 2, Index, n);
}

void RListUInt64::Delete(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_CloseListGap(List.get(), Count, Index, 1);
}

void RListUInt64::DeleteRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_ASSERT(n >= 0 && n <= Count - Index);
    R_CloseListGap(List.get(), Count, Index, n);
}

void RListUInt64::Clear()
{
    List.reset();
    Count = 0;
    Capacity = 0;
}

int RListUInt64::Find(Ruint64 Value) const
{
    for (int i = 0; i < Count; ++i) {
        if (List[i] == Value)
            return i;
    }
    return -1;
}

int RListUInt64::QuickFind(Ruint64 Value) const
{
    if (Count <= 1)
        return Count - 1;
    int low = 0;
    int high = Count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        // Compared unsigned rather than by the sign of a difference, which turns over for values
        // 2^63 apart.
        if (Value == List[middle])
            return middle;
        if (Value < List[middle])
            high = middle - 1;
        else
            low = middle + 1;
    }
    // high is now the last item below Value, or -1 when Value is below them all.
    return high < 0 ? 0 : high;
}
