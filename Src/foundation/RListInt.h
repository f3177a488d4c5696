#pragma once

#include "RList.h"

// A growable array of ints, same growth and index rules as RList.
class RListInt
{
public:
    RListInt() = default;
    RListInt(const RListInt&) = delete;
    RListInt& operator=(const RListInt&) = delete;

    int GetCount() const { return Count; }
    int GetCapacity() const { return Capacity; }
    bool IsEmpty() const { return Count == 0; }
    int* Items() const { return List.get(); }
    int Get(int Index) const;
    void Set(int Index, int Value);

    void SetCapacity(int NewCapacity);
    void SetCount(int NewCount);

    // Index -1 appends.
    void Insert(int Index, int Value);
    void Add(int Value) { Insert(Count, Value); }
    void InsertRange(int Index, int n);
    void Delete(int Index);
    void DeleteRange(int Index, int n);
    void Clear();

    int Find(int Value) const;
    void Copy(const RListInt& Other);

private:
    std::unique_ptr<int[]> List;
    int Count = 0;
    int Capacity = 0;
};
