#pragma once

#include "RList.h"

#include <tree_sitter/api.h>

// A growable array of syntax-tree ranges stored by value. Same index rules as RList; the first
// array has 8 slots.
class RListTSRange
{
public:
    RListTSRange() = default;
    RListTSRange(const RListTSRange&) = delete;
    RListTSRange& operator=(const RListTSRange&) = delete;

    int GetCount() const { return Count; }
    int GetCapacity() const { return Capacity; }
    bool IsEmpty() const { return Count == 0; }
    TSRange* Items() const { return List.get(); }
    TSRange& Get(int Index);
    const TSRange& Get(int Index) const;
    void Set(int Index, const TSRange& Range);

    void SetCapacity(int NewCapacity);
    void SetCount(int NewCount);

    // Index -1 appends.
    void Insert(int Index, const TSRange& Range);
    void Add(const TSRange& Range) { Insert(Count, Range); }
    void InsertRange(int Index, int n);
    void Delete(int Index);
    void DeleteRange(int Index, int n);
    void Clear();

    // Old holds n ranges sorted by position. The list becomes the old ranges before the first one
    // that ends at or after From, then this list's own ranges, then the old ranges from the first
    // one at or after that which starts at or after To. With n = 0 nothing changes.
    void MergeRanges(const TSRange* Old, int n, Rint64 From, Rint64 To);

private:
    static constexpr int FirstCapacity = 8;

    std::unique_ptr<TSRange[]> List;
    int Count = 0;
    int Capacity = 0;
};

// A list of heap copies of syntax-tree nodes, which it owns: Delete, Clear and the destructor free
// them. Items added through RList's own Insert and Add must be TSNode objects allocated with new.
class RListTSNode : public RList
{
public:
    RListTSNode() = default;
    ~RListTSNode() override;

    void AddNode(const TSNode& Node);
    TSNode* GetNode(int Index) const { return static_cast<TSNode*>(Get(Index)); }
    // Frees the last node; nothing on an empty list.
    void PopNode();
    void Delete(int Index) override;
    void DeleteRange(int Index, int n);
    // Frees every node but keeps the array.
    void Clear() override;
    void Copy(const RListTSNode& Other);
};
