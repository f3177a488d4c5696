#include "RStringList.h"

#include "RAssert.h"

#include <cstdlib>
#include <vector>

RStringList::~RStringList()
{
    Clear();
}

QString* RStringList::Get(int Index) const
{
    R_ASSERT(Index >= 0 && Index < Count);
    return List[Index];
}

void RStringList::Set(int Index, const QString& Text)
{
    R_ASSERT(Index >= 0 && Index < Count);
    *List[Index] = Text;
}

void RStringList::FreeStrings(int From, int To)
{
    for (int i = From; i < To; ++i)
        delete List[i];
}

void RStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity == Capacity)
        return;
    if (NewCapacity >= 0 && NewCapacity < Count) {
        FreeStrings(NewCapacity, Count);
        Count = NewCapacity;
    }
    R_ResizeListArray(List, Count, Capacity, NewCapacity);
}

void RStringList::SetCount(int NewCount)
{
    R_ASSERT(NewCount >= 0);
    if (NewCount < Count) {
        DeleteRange(NewCount, Count - NewCount);
        return;
    }
    if (Capacity < NewCount)
        SetCapacity(NewCount);
    for (; Count < NewCount; ++Count)
        List[Count] = new QString();
}

void RStringList::Insert(int Index, const QString* Text)
{
    if (Index == -1)
        Index = Count;
    R_ASSERT(Index >= 0 && Index <= Count);
    auto copy = std::make_unique<QString>(Text ? *Text : QString());
    R_InsertListItem(List, Count, Capacity, 2, Index, copy.get());
    copy.release();
}

void RStringList::InsertRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index <= Count);
    R_ASSERT(n >= 0);
    // Every slot below Count owns a string, so the gap gets empty ones rather than stale pointers.
    std::vector<std::unique_ptr<QString>> fresh(static_cast<size_t>(n));
    for (auto& text : fresh)
        text = std::make_unique<QString>();
    R_OpenListGap(List, Count, Capacity, 2, Index, n);
    for (int i = 0; i < n; ++i)
        List[Index + i] = fresh[size_t(i)].release();
}

void RStringList::Delete(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    delete List[Index];
    R_CloseListGap(List.get(), Count, Index, 1);
}

void RStringList::DeleteRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_ASSERT(n >= 0 && n <= Count - Index);
    FreeStrings(Index, Index + n);
    R_CloseListGap(List.get(), Count, Index, n);
}

void RStringList::Clear()
{
    FreeStrings(0, Count);
    List.reset();
    Count = 0;
    Capacity = 0;
}

int RStringList::Find(const QString* Text) const
{
    const QString& wanted = Text ? *Text : QString();
    for (int i = 0; i < Count; ++i) {
        if (*List[i] == wanted)
            return i;
    }
    return -1;
}

int RStringList::SortCompare(const void* A, const void* B)
{
    const QString* a = *static_cast<QString* const*>(A);
    const QString* b = *static_cast<QString* const*>(B);
    return QString::compare(*a, *b, Qt::CaseSensitive);
}

void RStringList::Sort()
{
    if (Count > 1)
        std::qsort(List.get(), size_t(Count), sizeof(QString*), SortCompare);
}

int RStringList::Compare(const RStringList& Other) const
{
    if (Count != Other.Count)
        return 1;
    for (int i = 0; i < Count; ++i) {
        if (*List[i] != *Other.List[i])
            return 1;
    }
    return 0;
}

void RStringList::Copy(const RStringList& Other)
{
    if (&Other == this)
        return;
    Clear();
    for (int i = 0; i < Other.Count; ++i)
        Add(Other.List[i]);
}
