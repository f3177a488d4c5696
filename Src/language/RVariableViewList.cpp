#include "RVariableViewList.h"

#include <new>

RVariableViewList::~RVariableViewList() = default;

RVariableView* RVariableViewList::NewRow()
{
    if (!freeRows.empty()) {
        RVariableView* row = freeRows.back();
        freeRows.pop_back();
        *row = RVariableView();
        return row;
    }
    if (usedInLastChunk == kChunkRows) {
        chunks.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkRows));
        usedInLastChunk = 0;
    }
    return ::new (&chunks.back()[usedInLastChunk++]) RVariableView();
}

RVariableView* RVariableViewList::AddRow(RVariable* variable, int level, Rint64 start, Rint64 size, Rint64 element)
{
    RVariableView* row = NewRow();
    row->variable = variable;
    row->flags = std::uint32_t(level) & ~RVariableView::kOpenBit;
    row->start = start;
    row->size = size;
    row->element = element;
    try {
        Add(row);
    } catch (...) {
        Recycle(row);
        throw;
    }
    return row;
}

void RVariableViewList::Recycle(RVariableView* row)
{
    if (row)
        freeRows.push_back(row);
}

void RVariableViewList::Delete(int index)
{
    RVariableView* row = GetRow(index);
    RList::Delete(index);
    Recycle(row);
}

void RVariableViewList::DeleteRange(int index, int n)
{
    if (n <= 0)
        return;
    for (int i = index; i < index + n; i++)
        Recycle(GetRow(i));
    RList::DeleteRange(index, n);
}

void RVariableViewList::Clear()
{
    RList::Clear();
    // Every row is free again: forget the pool's bookkeeping rather than list each row.
    freeRows.clear();
    freeRows.shrink_to_fit();
    if (chunks.size() > 1)
        chunks.erase(chunks.begin() + 1, chunks.end());
    usedInLastChunk = chunks.empty() ? kChunkRows : 0;
}
