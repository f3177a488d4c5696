#include "RCompile.h"
#include "RCompileConnect.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RRangeList.h"
#include "RTypeNames.h"
#include "RTypedef.h"
#include "RVariable.h"
#include "RVariableFlags.h"
#include "RVariableViewList.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

// The top-level variables as the lookup sees them. While starts never decrease in declaration order, the first
// variable holding a position is the first whose running maximum of ends lies past it, found by binary search;
// otherwise every lookup walks the list.
struct RCompile::RFindIndex
{
    const RQuickList* list = nullptr;
    int count = -1;
    const void* first = nullptr;
    const void* last = nullptr;
    bool sorted = false;
    struct Entry
    {
        Rint64 maxEnd; // running maximum of start + size; hidden variables add an empty range
        Rint64 start;
    };
    std::vector<Entry> entries;
    // Every kBlock-th running maximum: a small first search that stays in the cache for a million variables.
    static constexpr int kBlock = 32;
    std::vector<Rint64> blockEnds;

    // The first variable holding position, or -1.
    int Find(Rint64 position) const
    {
        const auto block = std::upper_bound(blockEnds.begin(), blockEnds.end(), position) - blockEnds.begin();
        const auto from = entries.begin() + block * kBlock;
        const auto to = entries.end() - from > kBlock ? from + kBlock : entries.end();
        const auto at = std::upper_bound(from, to, position,
                                         [](Rint64 value, const Entry& entry) { return value < entry.maxEnd; });
        if (at == entries.end() || at->start > position)
            return -1;
        return int(at - entries.begin());
    }
    // Structures with members outside their own bytes: rows of their members are never reused.
    std::unordered_set<const RVariable*> disjointParents;
};

namespace {

bool Holds(Rint64 start, Rint64 size, Rint64 position)
{
    return position >= start && position - start < size;
}

bool IsHidden(const RVariable* variable)
{
    return (variable->flags & FLAG_HIDDEN) != 0;
}

} // namespace

void RCompile::InvalidateFindIndex()
{
    findIndex.reset();
}

RCompile::RFindIndex* RCompile::GetFindIndex()
{
    const RQuickList* list = variables.get();
    const int count = list ? list->GetCount() : 0;
    const void* first = count > 0 ? list->Get(0) : nullptr;
    const void* last = count > 0 ? list->Get(count - 1) : nullptr;
    if (findIndex && findIndex->list == list && findIndex->count == count && findIndex->first == first &&
        findIndex->last == last)
        return findIndex.get();

    auto index = std::make_shared<RFindIndex>();
    index->list = list;
    index->count = count;
    index->first = first;
    index->last = last;
    index->sorted = true;
    index->entries.reserve(size_t(count));
    Rint64 previousStart = 0;
    Rint64 maxEnd = 0;
    for (int i = 0; i < count; i++) {
        // Made at the end of a run, which a refresh of its rows may ask to stand still meanwhile.
        if ((i & 4095) == 0 && standStillRequest.load(std::memory_order_relaxed))
            StandStill();
        const auto* variable = static_cast<const RVariable*>(list->Get(i));
        const Rint64 start = variable->start;
        const Rint64 end = IsHidden(variable) || variable->size <= 0 ? start : start + variable->size;
        if (i > 0 && start < previousStart)
            index->sorted = false;
        previousStart = start;
        maxEnd = i == 0 ? end : std::max(maxEnd, end);
        index->entries.push_back({maxEnd, start});
        if (i % RFindIndex::kBlock == RFindIndex::kBlock - 1)
            index->blockEnds.push_back(maxEnd);
    }
    if (!index->sorted) {
        index->entries.clear();
        index->entries.shrink_to_fit();
        index->blockEnds.clear();
    }
    if (disjointRanges) {
        for (int i = 0; i < disjointRanges->GetCount(); i++) {
            const auto* member = static_cast<const RVariable*>(disjointRanges->Get(i)->data);
            if (member && member->parent)
                index->disjointParents.insert(member->parent);
        }
    }
    findIndex = std::move(index);
    return findIndex.get();
}

void RCompile::FindVariableAtPos(Rint64 position, RVariableViewList* path)
{
    if (!path)
        return;
    // While a run still adds variables (a refresh of a running template) the list is walked; the run's end makes
    // the index.
    RFindIndex* index = running.load() ? nullptr : GetFindIndex();

    // 1. Keep the deepest row of the old path that still holds the position. A whole-array row goes with its
    // element row, and rows of members that lie outside their structure are looked up afresh.
    RQuickList* list = variables.get();
    Rint64 offset = 0;
    int depth = 0;
    int keep = -1;
    for (int i = path->GetCount() - 1; i >= 0; i--) {
        const RVariableView* row = path->GetRow(i);
        if (!Holds(row->start, row->size, position))
            continue;
        const RVariable* variable = row->variable;
        if (!variable)
            continue;
        if (row->element < 0 && variable->count >= 0)
            continue;
        if (variable->parent && index && index->disjointParents.count(variable->parent))
            continue;
        keep = i;
        break;
    }
    path->DeleteRange(keep + 1, path->GetCount() - keep - 1);
    if (keep >= 0) {
        const RVariableView* row = path->GetRow(keep);
        // The members of an array of structures describe its first element: the offset carries them to this one.
        offset = row->start - row->variable->start;
        depth = row->GetLevel() + 1;
        list = row->variable->IsReference() ? nullptr : row->variable->children;
        // An instruction row ends the path.
        if (row->element >= 0 && GetVariableValueType(row->variable) == kTypeOpcode)
            list = nullptr;
    }
    FindVariableInList(position, path, list, offset, depth);

    // 7. Bytes outside every variable may belong to a member placed outside its structure: the structures around
    // it lead to it.
    if (path->GetCount() == 0 && disjointRanges) {
        const int range = disjointRanges->FindRange(position);
        if (range >= 0 && disjointRanges->IsInRange(position, range)) {
            const auto* member = static_cast<const RVariable*>(disjointRanges->Get(range)->data);
            std::vector<RVariable*> chain;
            for (RVariable* structure = member ? member->parent : nullptr; structure; structure = structure->parent)
                chain.push_back(structure);
            std::reverse(chain.begin(), chain.end());
            for (size_t i = 0; i < chain.size(); i++)
                path->AddRow(chain[i], int(i), chain[i]->start, chain[i]->size, -1);
            if (!chain.empty())
                FindVariableInList(position, path, chain.back()->children, 0, int(chain.size()));
        }
    }
}

void RCompile::FindVariableInList(Rint64 position, RVariableViewList* path, RQuickList* list, Rint64 offset,
                                  int depth)
{
    RFindIndex* index = running.load() ? nullptr : findIndex.get();
    while (list) {
        // 2. The first visible variable of the list that holds the position.
        int found = -1;
        const int count = list->GetCount();
        if (list == variables.get() && offset == 0 && index && index->sorted) {
            findVisits += 2;
            found = index->Find(position);
        } else {
            for (int i = 0; i < count; i++) {
                findVisits++;
                const auto* variable = static_cast<const RVariable*>(list->Get(i));
                if (!IsHidden(variable) && Holds(variable->start + offset, variable->size, position)) {
                    found = i;
                    break;
                }
            }
        }
        if (found < 0)
            break;

        // 3. Its row.
        auto* variable = static_cast<RVariable*>(list->Get(found));
        const Rint64 start = variable->start + offset;
        path->AddRow(variable, depth, start, variable->size, -1);

        // 4. An array adds the element (or instruction) that holds the position.
        int childDepth = depth + 1;
        if (variable->count >= 0) {
            childDepth = depth + 2;
            if (GetVariableValueType(variable) == kTypeOpcode) {
                const RVariant* table = variable->value;
                if (!table || table->type != RVariant::kOpcodeArray || table->length == 0) {
                    try {
                        DisasmCalculateOpcodeArray(variable, variable->start, variable->size, 1);
                    } catch (...) {
                        // No disassembler: the array row is all there is.
                    }
                    table = variable->value;
                }
                if (table && table->type == RVariant::kOpcodeArray && table->length > 0) {
                    const auto* ends = static_cast<const quint32*>(table->data.p);
                    const int instruction = DisasmFindIndex(position - start, ends, table->length);
                    const Rint64 begin = instruction > 0 ? ends[instruction - 1] : 0;
                    path->AddRow(variable, depth + 1, start + begin, Rint64(ends[instruction]) - begin, instruction);
                }
                break;
            }
            const Rint64 element = variable->count > 0 ? variable->size / variable->count : 0;
            if (element > 0) {
                const Rint64 which = std::min((position - start) / element, variable->count - 1);
                path->AddRow(variable, depth + 1, start + which * element, element, which);
                offset += which * element;
            }
        }

        // 5. Members go on in the members.
        if (variable->children && variable->children->GetCount() > 0 && !variable->IsReference()) {
            list = variable->children;
            depth = childDepth;
            continue;
        }

        // 6. Variables sharing the bytes (bitfields, overlapping members) get rows of their own.
        for (int i = found + 1; i < count; i++) {
            // Sorted top-level starts end the search at the first later start, read from the index.
            if (list == variables.get() && offset == 0 && index && index->sorted &&
                index->entries[size_t(i)].start > variable->start)
                break;
            const auto* other = static_cast<const RVariable*>(list->Get(i));
            findVisits++;
            if (!IsHidden(other) && other->start + offset == start && Holds(start, other->size, position) &&
                other->count < 0)
                path->AddRow(const_cast<RVariable*>(other), depth, start, other->size, -1);
        }
        break;
    }
}

int RCompile::GotoVariableViewDefinition(RVariableViewList* list, int row, int typeSwitch)
{
    if (!list || row < 0 || row >= list->GetCount() || !connect)
        return 0;
    const RVariable* variable = list->GetRow(row)->variable;
    if (!variable)
        return 0;
    const _node* declaration = variable->declaration;
    if (typeSwitch) {
        const RTypedef* type = GetTypedef(variable->typeId);
        declaration = type ? type->definition : nullptr;
    }
    if (!declaration)
        return 0;
    QString name = fileName;
    const int line = CalculateBaseLineNumber(R_NodeLine(declaration), &name);
    emit connect->onGotoLine(line, name, scriptMode == 1 ? 1 : 2, 1, 13);
    return 1;
}
