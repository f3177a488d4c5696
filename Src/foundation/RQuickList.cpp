#include "RQuickList.h"

#include <tuple>

RQuickList::~RQuickList()
{
    NoteIndexChange();
}

RQuickList::Shadowed& RQuickList::ShadowedOf(const RHashEntry* Entry)
{
    if (Entry != LastShadowEntry) {
        if (!Shadows)
            Shadows = std::make_unique<std::unordered_map<const RHashEntry*, Shadowed>>();
        LastShadowed = &(*Shadows)[Entry];
        LastShadowEntry = Entry;
    }
    return *LastShadowed;
}

void RQuickList::Add(const char* Name, void* Data, bool Replace)
{
    if (!Table)
        Table = std::make_unique<RHashTable>(4);
    RHashEntry* existing = Replace ? nullptr : Table->FindRec(Name);
    // The list slot first: when it cannot grow, the index is left as it was.
    RList::Add(Data);
    if (existing) {
        ShadowedOf(existing).emplace_back(existing->Key, existing->Data);
        existing->Key = Name;
        existing->Data = Data;
    } else {
        Table->Add(Name, Data, Replace);
    }
    NoteIndexChange();
}

void* RQuickList::Find(const char* Name) const
{
    return Table ? Table->Find(Name) : nullptr;
}

int RQuickList::Remove(const char* Name, int Index)
{
    RHashEntry* entry = Table ? Table->FindRec(Name) : nullptr;
    if (!entry)
        return 0;
    const auto older = Shadows ? Shadows->find(entry) : decltype(Shadows->end())();
    if (Shadows && older != Shadows->end()) {
        // The name goes back to the data it had before its newest add.
        std::tie(entry->Key, entry->Data) = older->second.back();
        older->second.pop_back();
        if (older->second.empty()) {
            Shadows->erase(older);
            LastShadowEntry = nullptr;
            LastShadowed = nullptr;
        }
    } else {
        Table->Remove(Name);
    }
    NoteIndexChange();
    if (Index == -1)
        return 0;
    Delete(Index);
    return 1;
}

void RQuickList::Clear()
{
    Table.reset();
    Shadows.reset();
    LastShadowEntry = nullptr;
    LastShadowed = nullptr;
    RList::Clear();
    NoteIndexChange();
}
