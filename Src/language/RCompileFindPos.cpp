#include "RCompile.h"
#include "RCompileConnect.h"
#include "RHugePageBuffer.h"
#include "RNode.h"
#include "RQuickList.h"
#include "RRangeList.h"
#include "RTypeNames.h"
#include "RTypedef.h"
#include "RVariable.h"
#include "RVariableFlags.h"
#include "RVariableViewList.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_set>
#include <vector>

// The top-level variables as the lookup sees them, in one flat array that a lookup touches in a few places. While
// starts never decrease in declaration order, the first variable holding a position is the first whose running
// maximum of ends lies past it; otherwise every lookup walks the list.
struct RCompile::RFindIndex
{
    const RQuickList* list = nullptr;
    int count = -1;
    const void* first = nullptr;
    const void* last = nullptr;
    bool sorted = false;
    // 32 bytes, aligned: whether an entry is the one sought is read from a single cache line.
    struct alignas(32) Entry
    {
        Rint64 previousMaxEnd; // that of the entry before; the smallest value for the first
        Rint64 maxEnd;         // running maximum of start + size; hidden variables add an empty range
        Rint64 start;
        // The variable, its lowest bit set when it is a leaf: a scalar of the file, whose row ends the path. A
        // lookup that finds a leaf reads nothing of the variable itself, which lies elsewhere in memory.
        std::uintptr_t variable;

        RVariable* Variable() const { return reinterpret_cast<RVariable*>(variable & ~kLeaf); }
        bool IsLeaf() const { return (variable & kLeaf) != 0; }
    };
    static constexpr std::uintptr_t kLeaf = 1;
    static_assert(alignof(RVariable) > kLeaf);
    static_assert(std::is_trivially_copyable_v<Entry>);
    // A million variables make a table of many megabytes, read at one random place per lookup.
    RHugePageBuffer storage;
    Entry* entries = nullptr;
    size_t entryCount = 0;
    // Every kBlock-th running maximum: a small first search that stays in the cache for a million variables.
    static constexpr int kBlock = 32;
    std::vector<Rint64> blockEnds;

    // Whether entry i is the first whose running maximum lies past position.
    bool IsFirstPast(size_t i, Rint64 position) const
    {
        return entries[i].maxEnd > position && entries[i].previousMaxEnd <= position;
    }

    // The first variable holding position, or -1.
    int Find(Rint64 position) const
    {
        if (entryCount == 0 || position < entries[0].start || position >= entries[entryCount - 1].maxEnd)
            return -1;
        // Top-level variables mostly follow each other through the file: the share of the span below the position
        // names the entry, or its neighbour, without a search through memory that a million variables spread out.
        const double span = double(entries[entryCount - 1].maxEnd - entries[0].start);
        const double share = double(position - entries[0].start) / span;
        const size_t guess = std::min(size_t(share * double(entryCount)), entryCount - 1);
        size_t at;
        if (IsFirstPast(guess, position)) {
            at = guess;
        } else if (guess + 1 < entryCount && IsFirstPast(guess + 1, position)) {
            at = guess + 1;
        } else if (guess > 0 && IsFirstPast(guess - 1, position)) {
            at = guess - 1;
        } else {
            const auto block = std::upper_bound(blockEnds.begin(), blockEnds.end(), position) - blockEnds.begin();
            const Entry* from = entries + block * kBlock;
            const Entry* end = entries + entryCount;
            const Entry* to = end - from > kBlock ? from + kBlock : end;
            at = size_t(std::upper_bound(from, to, position,
                                         [](Rint64 value, const Entry& entry) { return value < entry.maxEnd; }) -
                        entries);
        }
        if (at >= entryCount || entries[at].start > position)
            return -1;
        return int(at);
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

// A scalar of the file: no elements, no members now or later (on-demand structures get theirs when opened), and a
// size that no later call changes.
bool IsLeaf(const RVariable* variable)
{
    return variable->count < 0 && !variable->children && !variable->IsLocal() && !variable->IsReference() &&
           (variable->flags & (FLAG_STRUCT | FLAG_UNION)) == 0;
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
    index->storage = RHugePageBuffer(size_t(count) * sizeof(RFindIndex::Entry));
    index->entries = static_cast<RFindIndex::Entry*>(index->storage.Data());
    Rint64 previousStart = 0;
    Rint64 maxEnd = 0;
    Rint64 previousMaxEnd = std::numeric_limits<Rint64>::min();
    for (int i = 0; i < count; i++) {
        // Made at the end of a run, which a refresh of its rows may ask to stand still meanwhile.
        if ((i & 4095) == 0 && standStillRequest.load(std::memory_order_relaxed))
            StandStill();
        auto* variable = static_cast<RVariable*>(list->Get(i));
        const Rint64 start = variable->start;
        const Rint64 end = IsHidden(variable) || variable->size <= 0 ? start : start + variable->size;
        if (i > 0 && start < previousStart)
            index->sorted = false;
        previousStart = start;
        maxEnd = i == 0 ? end : std::max(maxEnd, end);
        const std::uintptr_t leaf = IsLeaf(variable) ? RFindIndex::kLeaf : 0;
        index->entries[index->entryCount++] = {previousMaxEnd, maxEnd, start,
                                               reinterpret_cast<std::uintptr_t>(variable) | leaf};
        previousMaxEnd = maxEnd;
        if (i % RFindIndex::kBlock == RFindIndex::kBlock - 1)
            index->blockEnds.push_back(maxEnd);
    }
    if (!index->sorted) {
        index->storage.Reset();
        index->entries = nullptr;
        index->entryCount = 0;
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

    // 1. Keep the deepest row of the old path that still holds the position and whose members the search goes on
    // in. A whole-array row goes with its element row, and rows of members that lie outside their structure are
    // looked up afresh. Rows beside the one before them (variables sharing its bytes) and rows without members to
    // search are left to the search from the row above, which finds them, and the rows beside them, again.
    RQuickList* list = variables.get();
    Rint64 offset = 0;
    int depth = 0;
    int keep = -1;
    for (int i = path->GetCount() - 1; i >= 0; i--) {
        const RVariableView* row = path->GetRow(i);
        if (!Holds(row->start, row->size, position))
            continue;
        RVariable* variable = row->variable;
        if (!variable)
            continue;
        if (row->element < 0 && variable->count >= 0)
            continue;
        if (variable->parent && index && index->disjointParents.count(variable->parent))
            continue;
        if (i > 0 && path->GetRow(i - 1)->GetLevel() >= row->GetLevel())
            continue;
        if (!variable->children || variable->children->GetCount() == 0 || variable->IsReference())
            continue;
        // An instruction row ends the path.
        if (row->element >= 0 && GetVariableValueType(variable) == kTypeOpcode)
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
        list = row->variable->children;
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

void RCompile::FindVariableInList(Rint64 position, RVariableViewList* path, RQuickList* list, Rint64 offset, int depth)
{
    RFindIndex* index = running.load() ? nullptr : findIndex.get();
    // Step 6 for a top-level variable found through the index: sorted starts end the search at the first later start.
    auto addSharingRows = [&](int found, Rint64 memberOffset) {
        const Rint64 start = index->entries[size_t(found)].start;
        for (size_t i = size_t(found) + 1; i < index->entryCount && index->entries[i].start == start; i++) {
            const RVariable* other = index->entries[i].Variable();
            findVisits++;
            if (!IsHidden(other) && other->start + memberOffset == start && Holds(start, other->size, position) &&
                other->count < 0)
                path->AddRow(const_cast<RVariable*>(other), depth, start, other->size, -1);
        }
    };
    while (list) {
        // 2. The first visible variable of the list that holds the position.
        int found = -1;
        const int count = list->GetCount();
        const bool indexed = list == variables.get() && offset == 0 && index && index->sorted;
        if (indexed) {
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

        // 3. Its row. A leaf found through the index gives it from the index alone: being the first whose end lies
        // past the position, its end is the running maximum.
        if (indexed && index->entries[size_t(found)].IsLeaf()) {
            const RFindIndex::Entry& entry = index->entries[size_t(found)];
            path->AddRow(entry.Variable(), depth, entry.start, entry.maxEnd - entry.start, -1);
            addSharingRows(found, 0);
            break;
        }
        auto* variable = indexed ? index->entries[size_t(found)].Variable() : static_cast<RVariable*>(list->Get(found));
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
        if (indexed) {
            addSharingRows(found, offset);
            break;
        }
        for (int i = found + 1; i < count; i++) {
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
