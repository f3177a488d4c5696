#pragma once

#include "RList.h"
#include "RVariableView.h"

#include <memory>
#include <type_traits>
#include <vector>

// A run's rows in display order: a row's descendants follow it directly, and its subtree ends at the first following
// row whose level is not greater than its own. The list owns its rows and takes them from a pool of its own, so a
// million top-level rows cost one small record each and no allocation apiece.
//
// Threads: built, changed and read on the main thread only.
class RVariableViewList : public RList
{
public:
    // Rows are indexed by int; no list grows past this many.
    static constexpr int kMaxRows = 2147483646;

    RVariableViewList() = default;
    ~RVariableViewList() override;

    RVariableView* GetRow(int index) const { return static_cast<RVariableView*>(Get(index)); }
    // A fresh row (closed, level 0, element -1) from the pool; it belongs to the list only once inserted.
    RVariableView* NewRow();
    // Appends a fresh row.
    RVariableView* AddRow(RVariable* variable, int level, Rint64 start, Rint64 size, Rint64 element);

    // Removing rows gives them back to the pool.
    void Delete(int index) override;
    void DeleteRange(int index, int n);
    void Clear() override;

private:
    void Recycle(RVariableView* row);

    static constexpr int kChunkRows = 4096;
    // Room for a row, unwritten until NewRow makes one there: a pass clearing each new chunk first wrote every row
    // twice, the first time to memory no cache held, and cost a third of building a million rows.
    struct alignas(RVariableView) Slot
    {
        unsigned char bytes[sizeof(RVariableView)];
    };
    // The chunks free their rows without destroying them.
    static_assert(std::is_trivially_destructible_v<RVariableView>);
    std::vector<std::unique_ptr<Slot[]>> chunks;
    int usedInLastChunk = kChunkRows;
    std::vector<RVariableView*> freeRows;
};
