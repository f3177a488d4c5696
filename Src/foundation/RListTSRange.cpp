#include "RListTSRange.h"

#include "RAssert.h"

TSRange& RListTSRange::Get(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    return List[Index];
}

const TSRange& RListTSRange::Get(int Index) const
{
    R_ASSERT(Index >= 0 && Index < Count);
    return List[Index];
}

void RListTSRange::Set(int Index, const TSRange& Range)
{
    R_ASSERT(Index >= 0 && Index < Count);
    List[Index] = Range;
}

void RListTSRange::SetCapacity(int NewCapacity)
{
    if (NewCapacity != Capacity)
        R_ResizeListArray(List, Count, Capacity, NewCapacity);
}

void RListTSRange::SetCount(int NewCount)
{
    R_ASSERT(NewCount >= 0);
    if (Capacity < NewCount)
        SetCapacity(NewCount);
    Count = NewCount;
}

void RListTSRange::Insert(int Index, const TSRange& Range)
{
    if (Index == -1)
        Index = Count;
    R_ASSERT(Index >= 0 && Index <= Count);
    R_InsertListItem(List, Count, Capacity, FirstCapacity, Index, Range);
}

void RListTSRange::InsertRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index <= Count);
    R_ASSERT(n >= 0);
    R_OpenListGap(List, Count, Capacity, FirstCapacity, Index, n);
}

void RListTSRange::Delete(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_CloseListGap(List.get(), Count, Index, 1);
}

void RListTSRange::DeleteRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_ASSERT(n >= 0 && n <= Count - Index);
    R_CloseListGap(List.get(), Count, Index, n);
}

void RListTSRange::Clear()
{
    List.reset();
    Count = 0;
    Capacity = 0;
}

void RListTSRange::MergeRanges(const TSRange* Old, int n, Rint64 From, Rint64 To)
{
    if (n <= 0)
        return;
    int first = 0;
    while (first < n && Rint64(Old[first].end_byte) < From)
        ++first;
    int touched = 0;
    while (first + touched < n && Rint64(Old[first + touched].start_byte) < To)
        ++touched;
    const int rest = first + touched;

    // Built in a new array so that Old may even be this list's own array.
    const Rint64 newCount = Rint64(Count) + n - touched;
    const int newCapacity = newCount >= Capacity ? R_FitListCapacity(Capacity, FirstCapacity, newCount) : Capacity;
    std::unique_ptr<TSRange[]> merged(new TSRange[newCapacity]);
    TSRange* out = std::copy(Old, Old + first, merged.get());
    out = std::copy(List.get(), List.get() + Count, out);
    std::copy(Old + rest, Old + n, out);
    List = std::move(merged);
    Capacity = newCapacity;
    Count = int(newCount);
}

RListTSNode::~RListTSNode()
{
    Clear();
}

void RListTSNode::AddNode(const TSNode& Node)
{
    auto copy = std::make_unique<TSNode>(Node);
    Add(copy.get());
    copy.release();
}

void RListTSNode::PopNode()
{
    if (Count == 0)
        return;
    --Count;
    delete static_cast<TSNode*>(List[Count]);
}

void RListTSNode::Delete(int Index)
{
    R_ASSERT(Index >= 0 && Index < Count);
    delete static_cast<TSNode*>(List[Index]);
    RList::Delete(Index);
}

void RListTSNode::DeleteRange(int Index, int n)
{
    R_ASSERT(Index >= 0 && Index < Count);
    R_ASSERT(n >= 0 && n <= Count - Index);
    for (int i = Index; i < Index + n; ++i)
        delete static_cast<TSNode*>(List[i]);
    RList::DeleteRange(Index, n);
}

void RListTSNode::Clear()
{
    for (int i = 0; i < Count; ++i)
        delete static_cast<TSNode*>(List[i]);
    Count = 0;
}

void RListTSNode::Copy(const RListTSNode& Other)
{
    if (&Other == this)
        return;
    Clear();
    for (int i = 0; i < Other.Count; ++i)
        AddNode(*Other.GetNode(i));
}
