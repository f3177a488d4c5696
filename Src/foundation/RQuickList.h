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
    RHashTable* GetTable() const { return Table ? &Table->Names : nullptr; }

    // Changes to the name indexes of every list in the process, counted by name: an add or remove of a name in any
    // list moves that name's count, the end or clearing of a list that held names moves every count. While a
    // name's count stands still, every Find of that name in any list gives the answer it gave before, so callers
    // may remember answers across calls. Names share counters by hash, so a change of one name may move another's
    // count too. NameCounter finds a name's counter once; NameChanges reads it often.
    //
    // Lists whose items carry their names (a structure's members) count their names apart: a caller whose answers
    // come only from the other lists passes Members false, so that a record declared with a member of the same
    // name as a local does not move the local's count.
    static int NameCounter(const char* Name);
    static Ruint64 NameChanges(int Counter, bool Members = true)
    {
        const size_t counter = size_t(Counter) & (kNameCounters - 1);
        const Ruint64 changes =
            allNames.load(std::memory_order_relaxed) + nameCounts[counter].load(std::memory_order_relaxed);
        return Members ? changes + memberCounts[counter].load(std::memory_order_relaxed) : changes;
    }
    // Moves every name's count: for callers whose answers depend on more than the lists' names, such as which
    // structure a remembered look-up started from.
    static void NoteAllNamesChanged() { allNames.fetch_add(1, std::memory_order_relaxed); }

protected:
    // For a list whose items carry their names: every item is added under the name KeyOf gives for it. Up to
    // InlineNames items the items are their own index, found by a scan from the newest, and the list keeps no
    // index of its own; a Replace or a Remove moves the index to the table first.
    explicit RQuickList(const char* (*KeyOf)(const void* Data)) : KeyOf(KeyOf) {}

private:
    static constexpr size_t kNameCounters = 4096;
    void NoteNameChange(const char* Name) const
    {
        (KeyOf ? memberCounts : nameCounts)[size_t(NameCounter(Name))].fetch_add(1, std::memory_order_relaxed);
    }
    // Before the index is emptied or freed.
    void NoteIndexGone();

    // The inline index holds every add in order, shadowed ones too; the newest equal name answers.
    int FindInline(const char* Name) const;
    void* FindItem(const char* Name) const;
    void MoveIndexToTable();
    void AddToTable(const char* Name, void* Data, bool Replace);

    // A name added again keeps one table entry, which takes the new key and data; the older ones wait here, newest
    // last, for Remove. The table neither grows nor rehashes for duplicates that way.
    using Shadowed = std::deque<std::pair<const char*, void*>>;
    Shadowed& ShadowedOf(const RHashEntry* Entry);

    struct TableIndex
    {
        RHashTable Names{4};
        std::unordered_map<const RHashEntry*, Shadowed> Shadows;
        // The last entry ShadowedOf looked up: declarations repeat one name many times in a row.
        const RHashEntry* LastShadowEntry = nullptr;
        Shadowed* LastShadowed = nullptr;
    };

    // Made on the first named add and kept through Clear: a list of a few names is often refilled (a frame's
    // locals), and a list of many names or of named items needs none.
    std::unique_ptr<std::array<std::pair<const char*, void*>, InlineNames>> Inline;
    int InlineCount = 0;
    const char* (*KeyOf)(const void* Data) = nullptr;
    std::unique_ptr<TableIndex> Table;
    static inline std::atomic<Ruint64> allNames{1};
    static inline std::array<std::atomic<Ruint64>, kNameCounters> nameCounts{};
    static inline std::array<std::atomic<Ruint64>, kNameCounters> memberCounts{};
};
