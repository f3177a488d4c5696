#include "RQuickList.h"

#include <cstring>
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

int RQuickList::FindInline(const char* Name) const
{
    for (int i = InlineCount - 1; i >= 0; --i) {
        if (std::strcmp(Inline[size_t(i)].first, Name) == 0)
            return i;
    }
    return -1;
}

void RQuickList::MoveIndexToTable()
{
    Table = std::make_unique<RHashTable>(4);
    // Oldest first, so later adds of a name shadow the earlier ones as they did inline.
    for (int i = 0; i < InlineCount; ++i)
        AddToTable(Inline[size_t(i)].first, Inline[size_t(i)].second, false);
    InlineCount = 0;
}

void RQuickList::AddToTable(const char* Name, void* Data, bool Replace)
{
    RHashEntry* existing = Replace ? nullptr : Table->FindRec(Name);
    if (existing) {
        ShadowedOf(existing).emplace_back(existing->Key, existing->Data);
        existing->Key = Name;
        existing->Data = Data;
    } else {
        Table->Add(Name, Data, Replace);
    }
}

void RQuickList::Add(const char* Name, void* Data, bool Replace)
{
    // The list slot first: when it cannot grow, the index is left as it was.
    RList::Add(Data);
    if (!Table) {
        const int equal = Replace ? FindInline(Name) : -1;
        if (equal >= 0) {
            Inline[size_t(equal)] = {Name, Data};
            NoteIndexChange();
            return;
        }
        if (InlineCount < InlineNames) {
            Inline[size_t(InlineCount++)] = {Name, Data};
            NoteIndexChange();
            return;
        }
        MoveIndexToTable();
    }
    AddToTable(Name, Data, Replace);
    NoteIndexChange();
}

void* RQuickList::Find(const char* Name) const
{
    if (!Table) {
        const int i = FindInline(Name);
        return i >= 0 ? Inline[size_t(i)].second : nullptr;
    }
    return Table->Find(Name);
}

int RQuickList::Remove(const char* Name, int Index)
{
    if (!Table) {
        const int i = FindInline(Name);
        if (i < 0)
            return 0;
        std::move(Inline.begin() + i + 1, Inline.begin() + InlineCount, Inline.begin() + i);
        --InlineCount;
    } else {
        RHashEntry* entry = Table->FindRec(Name);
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
    }
    NoteIndexChange();
    if (Index == -1)
        return 0;
    Delete(Index);
    return 1;
}

void RQuickList::Clear()
{
    InlineCount = 0;
    Table.reset();
    Shadows.reset();
    LastShadowEntry = nullptr;
    LastShadowed = nullptr;
    RList::Clear();
    NoteIndexChange();
}
