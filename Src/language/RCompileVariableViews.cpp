#include "EExitException.h"
#include "ERuntimeError.h"
#include "RCompile.h"
#include "RMessages.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "RVariableViewList.h"

#include <QThread>
#include <algorithm>
#include <deque>

namespace {

bool IsWholeArrayRow(const RVariableView* row)
{
    return row->element < 0 && row->variable->ShownCount() > 0;
}

bool IsStructure(const RVariable* variable)
{
    return (variable->flags & (FLAG_STRUCT | FLAG_UNION)) != 0;
}

bool IsOpcode(const RVariable* variable)
{
    static const int opcodeId = RCompile::FindBaseType("Opcode");
    return variable->typeId == opcodeId;
}

// An on-demand structure whose members have not been made yet.
bool IsPendingOnDemand(const RVariable* variable)
{
    return (variable->flags & FLAG_SIZE_FUNC) && !(variable->flags & FLAG_LOADED) && !variable->IsLocal() &&
           IsStructure(variable);
}

// A local array's element count follows its value, which the run may have resized.
void RefreshLocalArrayCount(RVariable* variable)
{
    if (variable->IsLocal() && variable->value && variable->value->IsArray())
        variable->count = variable->value->length;
}

// The end of the row's subtree: the first following row whose level is not greater.
int SubtreeEnd(const RVariableViewList* list, int row)
{
    const int level = list->GetRow(row)->GetLevel();
    int end = row + 1;
    while (end < list->GetCount() && list->GetRow(end)->GetLevel() > level)
        end++;
    return end;
}

// Expand All walks the rows from the last, and each row leads through its variable and its list of members to the
// members, a chain of reads each waiting for the one before, in memory that a large run's rows left long ago. Each
// step is asked for some rows ahead of the walk, once the step before it has arrived, so that the waits overlap.
void PrefetchExpansion(const RVariableViewList* list, int index)
{
    if (index >= 24)
        __builtin_prefetch(list->GetRow(index - 24));
    if (index >= 16) {
        const RVariable* variable = list->GetRow(index - 16)->variable;
        __builtin_prefetch(&variable->start);
        __builtin_prefetch(&variable->flags);
    }
    if (index >= 8)
        if (const RQuickList* members = list->GetRow(index - 8)->variable->children)
            __builtin_prefetch(members);
    if (index >= 4)
        if (const RQuickList* members = list->GetRow(index - 4)->variable->children)
            __builtin_prefetch(members->Items());
    if (index >= 2)
        if (const RQuickList* members = list->GetRow(index - 2)->variable->children)
            for (int i = 0; i < members->GetCount() && i < 8; i++) {
                if (const auto* member = static_cast<const RVariable*>(members->Get(i))) {
                    __builtin_prefetch(&member->start);
                    __builtin_prefetch(&member->flags);
                }
            }
}

} // namespace

bool RCompile::ViewRowFilter(const RVariable* variable, int viewIndex) const
{
    if (variable->flags & FLAG_HIDDEN)
        return false;
    if (variable->IsLocal() && !showLocalsViews[viewIndex & 1] && !watchRun)
        return false;
    return true;
}

RVariableViewList* RCompile::BuildVariableViews(int viewIndex, int noSave, int showLocals, int append)
{
    viewIndex &= 1;
    if (!noSave)
        SaveOpenNodes(viewIndex);
    if (!variableViews[viewIndex])
        variableViews[viewIndex] = std::make_unique<RVariableViewList>();
    RVariableViewList* list = variableViews[viewIndex].get();
    showLocalsViews[viewIndex] = showLocals ? 1 : 0;

    int skip = 0;
    if (!append) {
        list->Clear();
    } else {
        for (int i = 0; i < list->GetCount(); i++)
            skip += list->GetRow(i)->GetLevel() == 0;
        AppendVariableViews(viewIndex);
    }
    const int firstNew = list->GetCount();

    const int count = GetNumVariables();
    // Room for every top-level row at once: doubling to a million rows would keep twice the room, and both arrays
    // while moving from one to the other.
    if (const Rint64 rows = std::min<Rint64>(Rint64(list->GetCount()) + count, RVariableViewList::kMaxRows);
        rows > list->GetCapacity())
        list->SetCapacity(int(rows));
    // Noted on the way, so that a million rows are not walked a second time when none asks to be open.
    bool openFlagSeen = false;
    for (int i = 0; i < count; i++) {
        RVariable* variable = GetVariable(i);
        if (!variable || !ViewRowFilter(variable, viewIndex))
            continue;
        openFlagSeen = openFlagSeen || (variable->flags & FLAG_OPEN) != 0;
        if (skip > 0) {
            skip--;
            continue;
        }
        if (list->GetCount() >= RVariableViewList::kMaxRows)
            break;
        RefreshLocalArrayCount(variable);
        list->AddRow(variable, 0, variable->start, variable->size, -1);
    }
    if (arraysChanged)
        CheckVariableViewArraysExpanded(list);
    RestoreOpenNodes(viewIndex, firstNew);
    if (openFlagSeen)
        ExpandVariableViewsIfOpenFlagSet(list, firstNew, list->GetCount(), viewIndex, nullptr);
    return list;
}

void RCompile::BuildAllVariableViews(int noSave, int showLocals0, int showLocals1, int append)
{
    BuildVariableViews(0, noSave, showLocals0, append);
    BuildVariableViews(1, noSave, showLocals1, append);
    arraysChanged = 0;
}

RVariableViewList* RCompile::GetVariableViews(int viewIndex)
{
    viewIndex &= 1;
    if (!variableViews[viewIndex])
        return BuildVariableViews(viewIndex, 1, 0, 0);
    return variableViews[viewIndex].get();
}

RVariableViewList* RCompile::CreateFindViews()
{
    if (!findViews)
        findViews = std::make_unique<RVariableViewList>();
    return findViews.get();
}

int RCompile::PrepareViewChildren(RVariableView* parentRow)
{
    RVariable* variable = parentRow->variable;
    if (variable->flags & FLAG_NOT_OPENABLE)
        return 0;
    if (parentRow->GetLevel() >= RVariableView::kMaxLevel)
        return -401;
    if (IsPendingOnDemand(variable))
        ExecuteVariable(variable, targetDocument, 0);
    return 1;
}

int RCompile::MakeViewChildren(RVariableViewList* list, const RVariableView* parentRow, int present, Rint64 rowCount,
                               int viewIndex, std::vector<RVariableView*>* made)
{
    RVariable* variable = parentRow->variable;
    const int level = parentRow->GetLevel();
    enum
    {
        kNone,
        kElements,
        kInstructions,
        kMembers
    } kind = kNone;
    Rint64 wanted = 0;
    const RVariant* ends = nullptr;
    if (IsWholeArrayRow(parentRow) && IsOpcode(variable)) {
        if (!variable->value || variable->value->type != RVariant::kOpcodeArray) {
            try {
                DisasmCalculateOpcodeArray(variable, variable->start, variable->size, 1);
            } catch (const ERuntimeError&) {
            } catch (const EExitException&) {
            }
        }
        if (variable->value && variable->value->type == RVariant::kOpcodeArray) {
            kind = kInstructions;
            ends = variable->value;
            wanted = ends->length;
        }
    } else if (IsWholeArrayRow(parentRow)) {
        kind = kElements;
        wanted = variable->count;
    } else if (IsStructure(variable) && variable->children) {
        kind = kMembers;
        for (int i = 0; i < variable->children->GetCount(); i++) {
            const auto* member = static_cast<const RVariable*>(variable->children->Get(i));
            wanted += member && ViewRowFilter(member, viewIndex);
        }
    }
    if (wanted <= present)
        return 1;
    if (wanted - present > Rint64(RVariableViewList::kMaxRows) - rowCount) {
        R_ShowStatusWarning(QStringLiteral("Too many rows to show: the variable was not opened."));
        return -402;
    }

    // Only the children missing at the end are made; the ones present keep their rows and open state.
    made->reserve(made->size() + size_t(wanted - present));
    auto place = [&](RVariable* shown, Rint64 start, Rint64 size, Rint64 element) {
        RVariableView* child = list->NewRow();
        child->variable = shown;
        child->flags = std::uint32_t(level + 1);
        child->start = start;
        child->size = size;
        child->element = element;
        made->push_back(child);
    };
    if (kind == kMembers) {
        // Members may be fewer than counted if the run changed them meanwhile.
        int seen = 0;
        const Rint64 shift = parentRow->start - variable->start;
        for (int i = 0; i < variable->children->GetCount() && seen < wanted; i++) {
            auto* member = static_cast<RVariable*>(variable->children->Get(i));
            if (!member || !ViewRowFilter(member, viewIndex))
                continue;
            if (seen++ < present)
                continue;
            RefreshLocalArrayCount(member);
            place(member, member->IsLocal() ? member->start : member->start + shift, member->size, -1);
        }
    } else if (kind == kInstructions) {
        const int* offsets = static_cast<const int*>(ends->data.p);
        for (int i = present; i < wanted; i++) {
            const Rint64 previous = i > 0 ? offsets[i - 1] : 0;
            const Rint64 size = offsets[i] - previous;
            place(variable, parentRow->start + offsets[i] - size, size, i);
        }
    } else {
        const Rint64 size = variable->count > 0 ? parentRow->size / variable->count : 0;
        for (Rint64 i = present; i < wanted; i++)
            place(variable, parentRow->start + size * i, size, i);
    }
    return 1;
}

int RCompile::InsertViewChildren(RVariableViewList* list, int row, int viewIndex)
{
    const int prepared = PrepareViewChildren(list->GetRow(row));
    if (prepared <= 0)
        return prepared;
    const RVariableView* parentRow = list->GetRow(row);
    const int level = parentRow->GetLevel();
    const int end = SubtreeEnd(list, row);
    int present = 0;
    for (int i = row + 1; i < end; i++)
        present += list->GetRow(i)->GetLevel() == level + 1;
    std::vector<RVariableView*> made;
    const int result = MakeViewChildren(list, parentRow, present, list->GetCount(), viewIndex, &made);
    if (result < 0 || made.empty())
        return result;
    list->InsertRange(end, int(made.size()));
    std::copy(made.begin(), made.end(), list->Items() + end);
    return 1;
}

int RCompile::SetVariableViewOpen(RVariableViewList* list, int row, int open, int viewIndex, int refresh)
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    RVariableView* target = list->GetRow(row);
    if (target->IsOpen() == (open != 0) && !refresh)
        return 1;
    // A run still going on another thread may be adding members to this very variable.
    struct Release
    {
        RCompile* compile;
        ~Release() { compile->EndStandStill(); }
    };
    // A run blocked where it cannot stand still leaves the row as it is for now.
    if (!BeginStandStill())
        return 0;
    Release release{this};
    if (open) {
        const int result = InsertViewChildren(list, row, viewIndex & 1);
        if (result < 0)
            return result;
        list->GetRow(row)->SetOpen(true);
    } else {
        const int end = SubtreeEnd(list, row);
        list->DeleteRange(row + 1, end - row - 1);
        list->GetRow(row)->SetOpen(false);
    }
    return 1;
}

void RCompile::AppendVariableViews(int viewIndex)
{
    RVariableViewList* list = variableViews[viewIndex & 1].get();
    if (!list || list->GetCount() == 0)
        return;
    for (int level = list->GetRow(list->GetCount() - 1)->GetLevel(); level >= 0; level--) {
        int index = list->GetCount() - 1;
        while (index >= 0 && list->GetRow(index)->GetLevel() != level)
            index--;
        if (index < 0)
            continue;
        RVariableView* row = list->GetRow(index);
        if (row->size == 0) {
            if (row->element >= 0 && row->variable->count > 0)
                row->size = row->variable->size / row->variable->count;
            else
                row->size = row->variable->size;
        }
        if (row->IsOpen())
            SetVariableViewOpen(list, index, 1, viewIndex, 1);
    }
}

// An expanding walk opens closed rows only, and a closed row has no rows below it: each closed row it opens becomes
// a block of rows (the row, then its subtree in display order) that takes the row's place. The blocks are built
// apart and go into the list with one pass over it, as inserting each row's children at once moves every row
// after them and makes the walk quadratic in the rows.
struct RCompile::RViewExpansion
{
    struct Block
    {
        int row;           // the list row the block replaces
        std::size_t first; // its rows in rows
        std::size_t count;
    };
    // Children still to walk, one level each; the vectors are kept for the next row.
    struct Level
    {
        std::vector<RVariableView*> rows;
        std::size_t next = 0;
    };

    RCompile* compile;
    RVariableViewList* list;
    int viewIndex;
    RProgress* progress;
    Rint64 rowCount; // rows of the list once the blocks are in
    std::deque<RVariableView*> rows;
    std::vector<Block> blocks;
    std::vector<Level> levels;

    bool Cancelled() const { return progress && progress->cancelState.load(std::memory_order_relaxed) == 1; }

    // One stand-still for the whole walk, when the run grants it: each row's own request then only nests.
    struct Still
    {
        RCompile* compile;
        bool held = compile->BeginStandStill();
        ~Still()
        {
            if (held)
                compile->EndStandStill();
        }
    };

    // Opens one row for the walk as SetVariableViewOpen does; its children go to made. 1 or 0 (the row stays
    // closed), or a failure of SetVariableViewOpen.
    int Open(RVariableView* row, std::vector<RVariableView*>* made)
    {
        struct Release
        {
            RCompile* compile;
            ~Release() { compile->EndStandStill(); }
        };
        if (!compile->BeginStandStill())
            return 0;
        Release release{compile};
        int result = compile->PrepareViewChildren(row);
        if (result > 0)
            result = compile->MakeViewChildren(list, row, 0, rowCount, viewIndex, made);
        if (result < 0)
            return result;
        rowCount += Rint64(made->size());
        row->SetOpen(true);
        return 1;
    }

    // Expands the closed list row index into a block: the row first, then each row in display order, opened when
    // it opens and followed by its children. 1 when done, 0 when cancelled, or the failure that ended the walk;
    // the rows not reached stay in the block closed.
    int ExpandRow(int index)
    {
        const std::size_t first = rows.size();
        std::size_t depth = 0;
        int result = 1;
        RVariableView* current = list->GetRow(index);
        for (;;) {
            rows.push_back(current);
            if (compile->ViewRowExpands(current)) {
                if (levels.size() <= depth)
                    levels.emplace_back();
                Level& level = levels[depth];
                level.rows.clear();
                level.next = 0;
                result = Open(current, &level.rows);
                if (result < 0)
                    break;
                if (!level.rows.empty())
                    depth++;
            }
            while (depth > 0 && levels[depth - 1].next == levels[depth - 1].rows.size())
                depth--;
            if (depth == 0)
                break;
            if (Cancelled()) {
                result = 0;
                break;
            }
            Level& level = levels[depth - 1];
            current = level.rows[level.next++];
        }
        // What the walk did not reach follows in display order: the deepest level's rest first.
        for (std::size_t d = depth; d > 0; d--) {
            const Level& level = levels[d - 1];
            rows.insert(rows.end(), level.rows.begin() + std::ptrdiff_t(level.next), level.rows.end());
        }
        blocks.push_back(Block{index, first, rows.size() - first});
        return result;
    }

    // Puts the blocks (in row order) into the list in one pass from its end, which moves each row once.
    void Splice()
    {
        levels.clear();
        levels.shrink_to_fit();
        const Rint64 added = rowCount - list->GetCount();
        if (added <= 0)
            return;
        const int oldCount = list->GetCount();
        const int newCount = int(rowCount);
        // Room for exactly these rows: the list may hold millions, and doubling would leave as many slots unused.
        if (list->GetCapacity() <= newCount)
            list->SetCapacity(newCount + 1);
        list->InsertRange(oldCount, int(added));
        void** items = list->Items();
        int read = oldCount;
        int write = newCount;
        for (auto block = blocks.rbegin(); block != blocks.rend() && write > read; ++block) {
            const int after = read - (block->row + 1);
            std::copy_backward(items + block->row + 1, items + read, items + write);
            write -= after;
            read = block->row;
            write -= int(block->count);
            std::copy(rows.begin() + std::ptrdiff_t(block->first),
                      rows.begin() + std::ptrdiff_t(block->first + block->count), items + write);
        }
    }
};

bool RCompile::ViewRowExpands(const RVariableView* row) const
{
    return !row->IsOpen() && !(row->variable->flags & FLAG_OPEN_SUPPRESS) && ViewRowOpenState(row) >= 0;
}

int RCompile::ExpandVariableViews(RVariableViewList* list, int row, int viewIndex, RProgress* progress)
{
    if (!list || row < 0 || row >= list->GetCount() || GetVariableViewOpen(list, row) < 0)
        return 0;
    RViewExpansion expansion{this, list, viewIndex, progress, list->GetCount(), {}, {}, {}};
    const RViewExpansion::Still still{this};
    // The row itself when closed, else the closed rows below it; a failure ends the walk.
    const int end = list->GetRow(row)->IsOpen() ? SubtreeEnd(list, row) : row + 1;
    for (int index = row; index < end && !expansion.Cancelled(); index++)
        if (ViewRowExpands(list->GetRow(index)) && expansion.ExpandRow(index) < 0)
            break;
    expansion.Splice();
    return 0;
}

int RCompile::ExpandAllVariableViews(RVariableViewList* list, int viewIndex, RProgress* progress)
{
    if (!list)
        return 0;
    RViewExpansion expansion{this, list, viewIndex, progress, list->GetCount(), {}, {}, {}};
    const RViewExpansion::Still still{this};
    // From the last row, as on-demand structures were always made; the rows below an open row are rows of the
    // list, each expanded here in turn. A failure ends only its own row's walk.
    for (int index = list->GetCount() - 1; index >= 0 && !expansion.Cancelled(); index--) {
        // Only a run standing still leaves the members of rows not reached yet as they are.
        if (still.held)
            PrefetchExpansion(list, index);
        if (ViewRowExpands(list->GetRow(index)))
            expansion.ExpandRow(index);
    }
    std::reverse(expansion.blocks.begin(), expansion.blocks.end());
    expansion.Splice();
    return 0;
}

int RCompile::ExpandVariableViewsIfOpenFlagSet(RVariableViewList* list, int first, int end, int viewIndex,
                                               RProgress* progress)
{
    if (!list)
        return 0;
    for (int index = std::max(first, 0); index < end && index < list->GetCount(); index++) {
        if (progress && progress->cancelState.load(std::memory_order_relaxed) == 1)
            break;
        const RVariableView* row = list->GetRow(index);
        if (row->IsOpen() || !(row->variable->flags & FLAG_OPEN))
            continue;
        const int before = list->GetCount();
        if (SetVariableViewOpen(list, index, 1, viewIndex, 0) < 0)
            continue;
        end += list->GetCount() - before;
    }
    return 0;
}

void RCompile::SaveOpenNodes(int viewIndex)
{
    viewIndex &= 1;
    std::vector<RSavedOpenNode>& saved = savedOpenNodes[viewIndex];
    saved.clear();
    const RVariableViewList* list = variableViews[viewIndex].get();
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++) {
        const RVariableView* row = list->GetRow(i);
        if (row->IsOpen())
            saved.push_back(RSavedOpenNode{row->variable->name, row->GetLevel(), i});
    }
}

void RCompile::SaveOpenNodes()
{
    SaveOpenNodes(0);
    SaveOpenNodes(1);
}

void RCompile::RestoreOpenNodes(int viewIndex, int firstRow)
{
    viewIndex &= 1;
    RVariableViewList* list = variableViews[viewIndex].get();
    if (!list)
        return;
    static constexpr int kProbes[] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    for (const RSavedOpenNode& node : savedOpenNodes[viewIndex]) {
        for (const int delta : kProbes) {
            const Rint64 index = Rint64(node.index) + delta;
            if (index < firstRow || index >= list->GetCount())
                continue;
            const RVariableView* row = list->GetRow(int(index));
            if (row->GetLevel() != node.level || row->variable->name != node.name)
                continue;
            SetVariableViewOpen(list, int(index), 1, viewIndex, 0);
            break;
        }
    }
}

void RCompile::ClearOpenNodes()
{
    savedOpenNodes[0].clear();
    savedOpenNodes[1].clear();
}

int RCompile::CheckWatchAutoOpen(RVariableViewList* list, int row, int viewIndex)
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    const RVariableView* target = list->GetRow(row);
    if (!IsStructure(target->variable) || target->IsOpen())
        return 0;
    return SetVariableViewOpen(list, row, 1, viewIndex, 0) == 1 ? 1 : 0;
}

void RCompile::CheckVariableViewArraysExpanded(RVariableViewList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++)
        RefreshLocalArrayCount(list->GetRow(i)->variable);
}

std::unique_ptr<RVariableView> RCompile::ConvertVariableToView(RVariable* variable)
{
    auto row = std::make_unique<RVariableView>();
    row->variable = variable;
    if (variable) {
        row->start = variable->start;
        row->size = variable->size;
    }
    return row;
}

int RCompile::GetVariableViewLevel(const RVariableViewList* list, int row)
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    return list->GetRow(row)->GetLevel();
}

int RCompile::GetVariableViewOpen(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return -1;
    return ViewRowOpenState(list->GetRow(row));
}

int RCompile::ViewRowOpenState(const RVariableView* target) const
{
    const RVariable* variable = target->variable;
    if (variable->flags & FLAG_NOT_OPENABLE)
        return -1;
    if (target->IsOpen())
        return 1;
    if (IsWholeArrayRow(target))
        return 0;
    if (IsStructure(variable))
        return 0;
    return -1;
}

int RCompile::GetVariableViewOpenSuppressed(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    return (list->GetRow(row)->variable->flags & FLAG_OPEN_SUPPRESS) ? 1 : 0;
}

int RCompile::GetVariableViewEditable(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    const RVariableView* target = list->GetRow(row);
    const RVariable* variable = target->variable;
    if (variable->size == 0 || target->size == 0)
        return 0;
    if (variable->Attributes().writeFunction > 0)
        return 1;
    if (IsStructure(variable) || variable->IsLocal())
        return 0;
    static const int guidId = FindBaseType("GUID");
    if (IsWholeArrayRow(target)) {
        if (variable->typeId == guidId)
            return variable->count > 15;
        if (IsWideStringVariable(variable))
            return variable->count <= 1022;
        return GetVariableValueType(variable) == 0 && variable->count <= 1022;
    }
    return IsOpcode(variable) ? 0 : 1;
}

int RCompile::GetVariableViewEditor(const RVariableViewList* list, int row) const
{
    if (!list)
        return 1;
    if (row < 0 || row >= list->GetCount())
        return 0;
    return ExtractVarEditorFromFlags(list->GetRow(row)->variable->flags);
}

int RCompile::GetVariableViewType(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return -1;
    const RVariableView* target = list->GetRow(row);
    const int code = GetVariableValueType(target->variable);
    if (code == kStructBaseType)
        return -1;
    return IsWholeArrayRow(target) ? code + 100 : code;
}

int RCompile::GetVariableViewEnum(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    return (list->GetRow(row)->variable->flags & FLAG_ENUM) ? 1 : 0;
}

int RCompile::GetVariableViewLocal(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    return list->GetRow(row)->variable->IsLocal() ? 1 : 0;
}

Rint64 RCompile::CalculateVariableViewOpenCount(const RVariableViewList* list, int row) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return -1;
    const RVariableView* target = list->GetRow(row);
    if (target->element >= 0 || (target->variable->flags & FLAG_NO_WARN))
        return -1;
    return target->variable->count;
}

int RCompile::CanGotoVariableViewDefinition(const RVariableViewList* list, int row, int type) const
{
    if (!list || row < 0 || row >= list->GetCount())
        return 0;
    const RVariable* variable = list->GetRow(row)->variable;
    if (!type)
        return variable->declaration ? 1 : 0;
    if (variable->typeId < kBaseTypeCount)
        return 0;
    const RTypedef* typedef_ = GetTypedef(variable->typeId);
    return typedef_ && typedef_->definition ? 1 : 0;
}

bool RCompile::CanExecuteVariableViewFunction(const RVariableView* row, int kind) const
{
    if (!row || !row->variable)
        return false;
    const RVariable* variable = row->variable;
    if (scriptMode == 0 && row->size <= 0)
        return false;
    const RTypedef* type = GetTypedef(variable->typeId);
    bool scalar = !(type && (type->arrayLength > 0 || (type->flags & FLAG_OPEN_STRING)));
    if (scalar && type && variable->count >= 0) {
        int own = 0;
        int typeOwn = 0;
        switch (kind) {
        case 0:
            own = variable->Attributes().readFunction;
            typeOwn = type->readFunc;
            break;
        case 1:
            own = variable->Attributes().writeFunction;
            typeOwn = type->writeFunc;
            break;
        case 2:
            own = variable->Attributes().nameRef;
            typeOwn = type->nameRef;
            break;
        default:
            own = variable->Attributes().commentRef;
            typeOwn = type->commentRef;
            break;
        }
        // The element type's function takes one element: the whole array is no argument for it.
        if (own > 0 && own == typeOwn)
            return row->element >= 0;
    }
    if (variable->count >= 0 && row->element >= 0)
        scalar = !scalar;
    return scalar;
}
