#include "RQuickList.h"

#include <cstring>
#include <tuple>

RQuickList::~RQuickList()
{
    NoteIndexGone();
}

int RQuickList::NameCounter(const char* Name)
{
    // FNV-1a: names are short, and most differ in their last letters.
    Ruint64 hash = 14695981039346656037ull;
    for (const char* c = Name ? Name : ""; *c; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return int((hash ^ (hash >> 32)) & (kNameCounters - 1));
}

void RQuickList::NoteIndexGone()
{
    // The names may already be gone with the data that held them, so every count moves.
    if (Table || InlineCount > 0 || (KeyOf && Count > 0))
        NoteAllNamesChanged();
}

RQuickList::Shadowed& RQuickList::ShadowedOf(const RHashEntry* Entry)
{
    if (Entry != Table->LastShadowEntry) {
        Table->LastShadowed = &Table->Shadows[Entry];
        Table->LastShadowEntry = Entry;
    }
    return *Table->LastShadowed;
}

int RQuickList::FindInline(const char* Name) const
{
    for (int i = InlineCount - 1; i >= 0; --i) {
        const char* key = (*Inline)[size_t(i)].first;
        if (key[0] == Name[0] && std::strcmp(key, Name) == 0)
            return i;
    }
    return -1;
}

void* RQuickList::FindItem(const char* Name) const
{
    // The first letters tell most members apart without a call: this runs for every member a record declares.
    for (int i = Count - 1; i >= 0; --i) {
        const char* key = KeyOf(List[i]);
        if (key[0] == Name[0] && std::strcmp(key, Name) == 0)
            return List[i];
    }
    return nullptr;
}

void RQuickList::MoveIndexToTable()
{
    Table = std::make_unique<TableIndex>();
    // Oldest first, so later adds of a name shadow the earlier ones as they did inline.
    if (KeyOf) {
        for (int i = 0; i < Count; ++i)
            AddToTable(KeyOf(List[i]), List[i], false);
        return;
    }
    for (int i = 0; i < InlineCount; ++i)
        AddToTable((*Inline)[size_t(i)].first, (*Inline)[size_t(i)].second, false);
    InlineCount = 0;
}

void RQuickList::AddToTable(const char* Name, void* Data, bool Replace)
{
    RHashEntry* existing = Replace ? nullptr : Table->Names.FindRec(Name);
    if (existing) {
        ShadowedOf(existing).emplace_back(existing->Key, existing->Data);
        existing->Key = Name;
        existing->Data = Data;
    } else {
        Table->Names.Add(Name, Data, Replace);
    }
}

void RQuickList::Add(const char* Name, void* Data, bool Replace)
{
    if (KeyOf && !Table) {
        if (!Replace) {
            RList::Add(Data);
            if (Count > InlineNames)
                MoveIndexToTable();
            NoteNameChange(Name);
            return;
        }
        MoveIndexToTable();
    }
    // The list slot first: when it cannot grow, the index is left as it was.
    RList::Add(Data);
    if (!Table) {
        const int equal = Replace ? FindInline(Name) : -1;
        if (equal >= 0) {
            (*Inline)[size_t(equal)] = {Name, Data};
            NoteNameChange(Name);
            return;
        }
        if (InlineCount < InlineNames) {
            if (!Inline)
                Inline = std::make_unique<std::array<std::pair<const char*, void*>, InlineNames>>();
            (*Inline)[size_t(InlineCount++)] = {Name, Data};
            NoteNameChange(Name);
            return;
        }
        MoveIndexToTable();
    }
    AddToTable(Name, Data, Replace);
    NoteNameChange(Name);
}

void* RQuickList::Find(const char* Name) const
{
    if (!Table) {
        if (KeyOf)
            return FindItem(Name);
        const int i = FindInline(Name);
        return i >= 0 ? (*Inline)[size_t(i)].second : nullptr;
    }
    return Table->Names.Find(Name);
}

int RQuickList::Remove(const char* Name, int Index)
{
    if (KeyOf && !Table)
        MoveIndexToTable();
    if (!Table) {
        const int i = FindInline(Name);
        if (i < 0)
            return 0;
        std::move(Inline->begin() + i + 1, Inline->begin() + InlineCount, Inline->begin() + i);
        --InlineCount;
    } else {
        RHashEntry* entry = Table->Names.FindRec(Name);
        if (!entry)
            return 0;
        const auto older = Table->Shadows.find(entry);
        if (older != Table->Shadows.end()) {
            // The name goes back to the data it had before its newest add.
            std::tie(entry->Key, entry->Data) = older->second.back();
            older->second.pop_back();
            if (older->second.empty()) {
                Table->Shadows.erase(older);
                Table->LastShadowEntry = nullptr;
                Table->LastShadowed = nullptr;
            }
        } else {
            Table->Names.Remove(Name);
        }
    }
    NoteNameChange(Name);
    if (Index == -1)
        return 0;
    Delete(Index);
    return 1;
}

void RQuickList::Clear()
{
    NoteIndexGone();
    InlineCount = 0;
    Table.reset();
    RList::Clear();
}
