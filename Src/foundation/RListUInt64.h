#pragma once

#include "RList.h"

// A growable array of unsigned 64-bit values, same growth and index rules as RList.
class RListUInt64
{
public:
    RListUInt64() = default;
    RListUInt64(const RListUInt64&) = delete;
    RListUInt64& operator=(const RListUInt64&) = delete;

    int GetCount() const { return Count; }
    int GetCapacity() const { return Capacity; }
    bool IsEmpty() const { return Count == 0; }
    Ruint64* Items() const { return List.get(); }
    Ruint64 Get(int Index) const;
    void Set(int Index, Ruint64 Value);

    void SetCapacity(int NewCapacity);
    void SetCount(int NewCount);

    // Index -1 appends.
    void Insert(int Index, Ruint64 Value);
    void Add(Ruint64 Value) { Insert(Count, Value); }
    void InsertRange(int Index, int n);
    void Delete(int Index);
    void DeleteRange(int Index, int n);
    void Clear();

    int Find(Ruint64 Value) const;
    // On a list sorted ascending: the index of the last item at most Value, clamped to 0 and
    // Count - 1; -1 for an empty list. Among equal items, the one the binary search meets first.
    int QuickFind(Ruint64 Value) const;

private:
    std::unique_ptr<Ruint64[]> List;
    int Count = 0;
    int Capacity = 0;
};
