#pragma once

#include "RHashTable.h"
#include "RList.h"

#include <array>
#include <atomic>
#include <deque>
#include <unordered_map>
#include <utility>

// A list of data pointers in insertion order with a name index to the same pointers.
// Names are not copied (see RHashTable); the list owns neither names nor data.
class RQuickList : public RList
{
public:
    // Up to this many names a list keeps its index inline and finds by scanning it: most structures have a few
    // members, and a hash table of their own would cost several allocations per declared record.
    static constexpr int InlineNames = 8;

    RQuickList() = default;
    ~RQuickList() override;

    // The data is appended to the list even when Replace replaced the name's table entry. Without Replace a name
    // added again shadows its older data until Remove, as in RHashTable, at a constant cost however often the name
    // was added before.
    void Add(const char* Name, void* Data, bool Replace);
    using RList::Add;
    // The newest data under the name, or null.
    void* Find(const char* Name) const;
    using RList::Find;
    // Removes the name's table entry and the list slot Index, which must hold the same item. Index
    // -1 removes the table entry only and returns 0; 0 too when the name is unknown.
    int Remove(const char* Name, int Index);
    using RList::Remove;
    // Empties the index as well, so that no name leads to data the caller is about to free.
    void Clear() override;

    // Null while the index is still inline.
    RHashTable* GetTable() const { return Table.get(); }

    // Counts changes to the name index of every list in the process. While it stands still, every Find gives the
    // answer it gave before, so callers may remember answers across calls.
    static Ruint64 IndexChanges() { return indexChanges.load(std::memory_order_relaxed); }

private:
    static void NoteIndexChange() { indexChanges.fetch_add(1, std::memory_order_relaxed); }

    // The inline index holds every add in order, shadowed ones too; the newest equal name answers.
    int FindInline(const char* Name) const;
    void MoveIndexToTable();
    void AddToTable(const char* Name, void* Data, bool Replace);

    // A name added again keeps one table entry, which takes the new key and data; the older ones wait here, newest
    // last, for Remove. The table neither grows nor rehashes for duplicates that way.
    using Shadowed = std::deque<std::pair<const char*, void*>>;
    Shadowed& ShadowedOf(const RHashEntry* Entry);

    std::array<std::pair<const char*, void*>, InlineNames> Inline{};
    int InlineCount = 0;
    std::unique_ptr<RHashTable> Table;
    std::unique_ptr<std::unordered_map<const RHashEntry*, Shadowed>> Shadows;
    // The last entry ShadowedOf looked up: declarations repeat one name many times in a row.
    const RHashEntry* LastShadowEntry = nullptr;
    Shadowed* LastShadowed = nullptr;
    static inline std::atomic<Ruint64> indexChanges{1};
};
