#include "RListInt.h"

#include "RAssert.h"

#include <climits>

int RListInt::Get(int Index) const
{
    R_ASSERT(Index >= 0 && Index < Count);
    return List[Index];
}

void RListInt::Set(int Index, int Value)
{
    R_ASSERT(Index >= 0 && Index < Count);
    List[Index] = Value;
}

void RListInt::SetCapacity(int NewCapacity)
{
    if (NewCapacity != Capacity)
        R_ResizeListArray(List, Count, Capacity, NewCapacity);
}

void RListInt::SetCount(int NewCount)
{
    R_ASSERT(NewCount >= 0);
    if (Capacity < NewCount)
        SetCapacity(NewCount);
    Count = NewCount;
}

void RListInt::Insert(int Index, int Value)
{
    if (Index == -1)
        Index = Count;
    R_ASSERT(Index >= 0 && Index <= Count);
    R_InsertListItem(List, Count, Capacity, 2, Index, Value);
}

void RListInt::InsertRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index <= Count);
    R_ASSERT(n >= 0);
    R_OpenListGap(List, Count, Capacity, 2, Index, n);
}

void RListInt::Delete(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_CloseListGap(List.get(), Count, Index, 1);
}

void RListInt::DeleteRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_ASSERT(n >= 0 && n <= Count - Index);
    R_CloseListGap(List.get(), Count, Index, n);
}

void RListInt::Clear()
{
    List.reset();
    Count = 0;
    Capacity = 0;
}

int RListInt::Find(int Value) const
{
    for (int i = 0; i < Count; ++i) {
        if (List[i] == Value)
            return i;
    }
    return -1;
}

void RListInt::Copy(const RListInt& Other)
{
    if (&Other == this)
        return;
    // A little headroom so that the next few adds do not reallocate.
    if (Capacity < Other.Count)
        SetCapacity(Other.Count <= INT_MAX - 5 ? Other.Count + 5 : INT_MAX);
    std::copy(Other.List.get(), Other.List.get() + Other.Count, List.get());
    Count = Other.Count;
}
