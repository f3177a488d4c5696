#include "RList.h"

#include "RAssert.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>

int R_GrowListCapacity(int Capacity, int First)
{
    if (Capacity == 0)
        return First;
    if (Capacity > INT_MAX / 2)
        throw std::length_error("list capacity");
    return Capacity * 2;
}

int R_FitListCapacity(int Capacity, int First, Rint64 NewCount)
{
    if (NewCount >= INT_MAX)
        throw std::length_error("list capacity");
    Rint64 result = Capacity == 0 ? First : Capacity;
    while (result <= NewCount)
        result *= 2;
    // Doubling may overshoot the int range while a smaller capacity still holds every item.
    return int(std::min<Rint64>(result, INT_MAX));
}

RList::~RList()
{
    FreeArray();
}

void** RList::NewArray(int& NewCapacity)
{
    // Said here rather than left to the compiler's check of the array size, which not every compiler makes.
    if (NewCapacity < 0)
        throw std::bad_array_new_length();
    return new void*[size_t(NewCapacity)];
}

void RList::DeleteArray(void** Array) noexcept
{
    delete[] Array;
}

void RList::FreeArray() noexcept
{
    DeleteArray(List);
    List = nullptr;
    Count = 0;
    Capacity = 0;
}

void* RList::Get(int Index) const
{
    R_ASSERT(Index >= 0 && Index < Count);
    return List[Index];
}

void RList::Set(int Index, void* Item)
{
    R_ASSERT(Index >= 0 && Index < Count);
    List[Index] = Item;
}

void RList::SetCapacity(int NewCapacity)
{
    if (NewCapacity != Capacity)
        R_ResizeListArray(Arrays(), Count, Capacity, NewCapacity);
}

void RList::SetCount(int NewCount)
{
    R_ASSERT(NewCount >= 0);
    if (Capacity < NewCount)
        SetCapacity(NewCount);
    Count = NewCount;
}

void RList::Insert(int Index, void* Item)
{
    if (Index == -1)
        Index = Count;
    R_ASSERT(Index >= 0 && Index <= Count);
    R_InsertListItem(Arrays(), Count, Capacity, 2, Index, Item);
}

void RList::InsertRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index <= Count);
    R_ASSERT(n >= 0);
    R_OpenListGap(Arrays(), Count, Capacity, 2, Index, n);
}

void RList::Delete(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_CloseListGap(List, Count, Index, 1);
}

void RList::DeleteRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_ASSERT(n >= 0 && n <= Count - Index);
    R_CloseListGap(List, Count, Index, n);
}

void RList::Clear()
{
    FreeArray();
}

int RList::Find(const void* Item) const
{
    for (int i = 0; i < Count; ++i) {
        if (List[i] == Item)
            return i;
    }
    return -1;
}

int RList::Remove(const void* Item)
{
    const int index = Find(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void RList::Sort(int (*Compare)(const void*, const void*))
{
    if (Count > 1)
        std::qsort(List, size_t(Count), sizeof(void*), Compare);
}
