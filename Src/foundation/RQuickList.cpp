#include "RQuickList.h"

RQuickList::~RQuickList()
{
    NoteIndexChange();
}

void RQuickList::Add(const char* Name, void* Data, bool Replace)
{
    if (!Table)
        Table = std::make_unique<RHashTable>(4);
    Table->Add(Name, Data, Replace);
    RList::Add(Data);
    NoteIndexChange();
}

void* RQuickList::Find(const char* Name) const
{
    return Table ? Table->Find(Name) : nullptr;
}

int RQuickList::Remove(const char* Name, int Index)
{
    if (!Table || !Table->Remove(Name))
        return 0;
    NoteIndexChange();
    if (Index == -1)
        return 0;
    Delete(Index);
    return 1;
}

void RQuickList::Clear()
{
    Table.reset();
    RList::Clear();
    NoteIndexChange();
}
