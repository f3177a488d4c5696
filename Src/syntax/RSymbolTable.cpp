#include "RSymbolTable.h"

#include "FormEdit.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RSymbolCursor.h"
#include "RSymbolName.h"
#include "RSyntaxMap.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <thread>

RSymbolTable::RSymbolTable(TFormEdit* document)
    : fDocument(document),
      fColumnFunction([](REditZyq* editor, Rint64 pos) { return editor ? editor->CalculateFoldColumn(pos) : 0; })
{
    if (document)
        fByteSource = [document](Rint64 pos, Rint64 count, unsigned char* bytes) -> Rint64 {
            RFile* file = document->GetFile();
            if (!file)
                return 0;
            // Reads past the end yield shorter names.
            count = std::min(count, file->GetSize() - pos);
            return count > 0 ? file->ReadBytes(pos, count, bytes, 1) : 0;
        };
}

RSymbolTable::~RSymbolTable()
{
    Clear();
}

void RSymbolTable::Clear()
{
    std::unique_lock lock(fLock);
    ClearNames();
    ClearSymbols(&fChildren);
    fDirtyStart = fDirtyEnd = 0;
}

void RSymbolTable::Widen(Rint64& spanStart, Rint64& spanEnd, Rint64 start, Rint64 end)
{
    if (start >= end)
        return;
    if (spanStart >= spanEnd) {
        spanStart = start;
        spanEnd = end;
        return;
    }
    spanStart = std::min(spanStart, start);
    spanEnd = std::max(spanEnd, end);
}

void RSymbolTable::InvalidateRange(Rint64 start, Rint64 end)
{
    std::unique_lock lock(fLock);
    Widen(fDirtyStart, fDirtyEnd, start, end);
}

void RSymbolTable::AddChangedRange(Rint64 start, Rint64 end)
{
    std::unique_lock lock(fLock);
    Widen(fChangedStart, fChangedEnd, start, end);
}

void RSymbolTable::UpdateRanges(int type, Rint64 pos, Rint64 count)
{
    std::unique_lock lock(fLock);
    // The bytes under cached columns may have changed.
    ++fGeneration;
    if (type == 2)
        InsertBytes(&fChildren, pos, count);
    else if (type == 1)
        DeleteBytes(&fChildren, pos, count);
}

// ---- Scanning ----

void RSymbolTable::ScanForSymbols(RSyntaxTree* tree, RSyntaxMap* map)
{
    if (!tree || !map)
        return;
    Rint64 extractStart = 0, extractEnd = 0;
    // Twice at most: the first pass may find old nodes it cut through that reach outside what it scanned.
    for (int pass = 0; pass < 2; ++pass) {
        Rint64 start = 0, end = 0;
        {
            // Taken now, so that spans the main thread adds during the scan stay for the next one.
            std::unique_lock lock(fLock);
            start = fDirtyStart;
            end = fDirtyEnd;
            fDirtyStart = fDirtyEnd = 0;
        }
        if (start >= end)
            break;
        Widen(extractStart, extractEnd, start, end);
        // Each piece is parsed on its own: its window of the span is scanned and merged on its own.
        std::shared_lock list(tree->GetListLock());
        for (int i = 0; i < tree->GetNumRanges(); ++i) {
            RSyntaxRange* range = tree->GetRange(i);
            Rint64 pieceStart = 0, pieceEnd = 0;
            {
                std::shared_lock lock(*range->fLock);
                pieceStart = range->fStart;
                pieceEnd = range->fStart + range->fSize;
            }
            const Rint64 from = std::max(start, pieceStart);
            const Rint64 to = std::min(end, pieceEnd);
            if (from < to)
                ScanRangeForSymbols(tree, map, range, from, to);
        }
    }
    if (extractStart < extractEnd)
        ExtractNames(extractStart, extractEnd);
}

namespace {
struct Capture
{
    Rint64 start;
    Rint64 end;
    int kind;
    TSNode node;
};

// A span this long is queried in parts, each on a thread of its own: the query walks every node of a piece of
// megabytes (a second for a one-line array of records), and a match found by two parts is one capture after the sort.
// One processor the program may run on is left to the others (the main thread paints meanwhile).
constexpr uint32_t kPartBytes = 1000000;
constexpr unsigned kMaxParts = 4;

unsigned PartsOf(uint32_t span)
{
    static const unsigned processors = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof set, &set) == 0 ? unsigned(CPU_COUNT(&set)) : 1u;
    }();
    return std::clamp<unsigned>(span / kPartBytes, 1, std::clamp<unsigned>(processors - 1, 1, kMaxParts));
}

// The captures of the map's matches over [from, to) of the tree, with the bytes of the file (base is the tree's).
void QueryCaptures(const TSTree* tree, RSyntaxMap* map, Rint64 base, uint32_t from, uint32_t to,
                   std::vector<Capture>& captures)
{
    TSQueryCursor* cursor = ts_query_cursor_new();
    ts_query_cursor_set_byte_range(cursor, from, to);
    ts_query_cursor_exec(cursor, map->fQuery, ts_tree_root_node(tree));
    TSQueryMatch match;
    while (ts_query_cursor_next_match(cursor, &match)) {
        for (uint16_t i = 0; i < match.capture_count; ++i) {
            const TSQueryCapture& capture = match.captures[i];
            const int kind = map->MapCaptureToStyle(int(capture.index));
            if (kind == RSyntaxMap::kCodeFoldClose || kind == RSyntaxMap::kNoStyle)
                continue;
            captures.push_back(
                {base + ts_node_start_byte(capture.node), base + ts_node_end_byte(capture.node), kind, capture.node});
        }
    }
    ts_query_cursor_delete(cursor);
}
} // namespace

void RSymbolTable::ScanRangeForSymbols(RSyntaxTree*, RSyntaxMap* map, RSyntaxRange* range, Rint64 start, Rint64 end)
{
    std::vector<Capture> captures;
    RSymbolNodeList found;
    Rint64 base = 0;
    {
        // The main thread edits and paints from the installed tree while this scans: the query reads a copy.
        Rint64 size = 0;
        const RTreeCopy tree = range->CopyTree(&base, &size);
        if (!tree || !map->fQuery) {
            // Nothing to scan with: the span stays to be scanned.
            InvalidateRange(start, end);
            return;
        }
        const auto from = uint32_t(std::clamp<Rint64>(start - base, 0, size));
        const auto to = uint32_t(std::clamp<Rint64>(end - base, 0, size));
        const uint32_t span = to > from ? to - from : 0;
        const unsigned parts = PartsOf(span);
        // Each part's thread queries a copy of its own (a tree is read by one thread at a time); the copies live
        // until the captures' nodes have been read.
        std::vector<RTreeCopy> copies;
        std::vector<std::vector<Capture>> ofPart(parts);
        std::vector<std::thread> threads;
        const uint32_t step = span / parts;
        for (unsigned k = 1; k < parts; ++k) {
            copies.emplace_back(ts_tree_copy(tree.get()), RTreeDelete{&range->fFreeLock});
            const uint32_t partFrom = from + k * step;
            const uint32_t partTo = k + 1 == parts ? to : partFrom + step;
            threads.emplace_back(QueryCaptures, copies.back().get(), map, base, partFrom, partTo, std::ref(ofPart[k]));
        }
        QueryCaptures(tree.get(), map, base, from, parts == 1 ? to : from + step, ofPart[0]);
        for (std::thread& thread : threads)
            thread.join();
        for (const std::vector<Capture>& part : ofPart)
            captures.insert(captures.end(), part.begin(), part.end());
        // Outer before inner, so that captures nest by containment whatever order the matches came in.
        std::sort(captures.begin(), captures.end(), [](const Capture& a, const Capture& b) {
            return a.start != b.start ? a.start < b.start : a.end != b.end ? a.end > b.end : a.kind < b.kind;
        });
        captures.erase(std::unique(captures.begin(), captures.end(),
                                   [](const Capture& a, const Capture& b) {
                                       return a.start == b.start && a.end == b.end && a.kind == b.kind;
                                   }),
                       captures.end());
        RSymbolNode* current = nullptr;
        Rint64 currentStart = 0;
        int depth = 0;
        for (const Capture& capture : captures) {
            while (current && !(capture.start >= currentStart && capture.end <= currentStart + current->fSize)) {
                currentStart -= current->fOffset;
                current = current->fParent;
                --depth;
            }
            if (depth >= kMaxDepth)
                continue;
            current = AddSymbol(&found, capture.kind, current, capture.node, base, currentStart);
            currentStart = capture.start;
            ++depth;
        }
    }

    Rint64 changedStart = 0, changedEnd = 0;
    {
        std::unique_lock lock(fLock);
        fChangedStart = fChangedEnd = 0;
        MergeTrees(&fChildren, &found, 0, start, end, nullptr);
        ClearSymbols(&found);
        changedStart = fChangedStart;
        changedEnd = fChangedEnd;
    }
    if (fDocument && changedStart < changedEnd)
        emit fDocument->onInvalidateRange(changedStart, changedEnd, 1);
}

RSymbolNode* RSymbolTable::AddSymbol(RSymbolNodeList* list, int kind, RSymbolNode* parent, TSNode node,
                                     Rint64 rangeStart, Rint64 parentStart)
{
    auto* symbol = new RSymbolNode;
    symbol->fKind = int16_t(kind);
    symbol->fOffset = rangeStart + ts_node_start_byte(node) - parentStart;
    symbol->fSize = int32_t(ts_node_end_byte(node) - ts_node_start_byte(node));
    symbol->fParent = parent;
    if (parent) {
        if (!parent->fChildren)
            parent->fChildren = new RSymbolNodeList;
        parent->fChildren->push_back(symbol);
    } else {
        list->push_back(symbol);
    }
    return symbol;
}

// Merges the nodes a scan found (newList) into the kept ones (oldList) of one level. Kept nodes equal in start and
// length to a found one survive with what is cached on them; a kept node that lies wholly inside the scanned
// window and matches none is gone from the text; one the window cuts through is replaced, and when it reached
// outside the window its span is scanned again. Found nodes taken over are set to null in newList.
void RSymbolTable::MergeTrees(RSymbolNodeList* oldList, RSymbolNodeList* newList, Rint64 base, Rint64 windowStart,
                              Rint64 windowEnd, RSymbolNode* parent)
{
    size_t i = 0;
    size_t j = size_t(std::max(0, FindSymbol(oldList, windowStart)));
    const auto inside = [&](const RSymbolNode* node) {
        return node->fOffset >= windowStart && node->End() <= windowEnd;
    };
    const auto changed = [&](const RSymbolNode* node) {
        Widen(fChangedStart, fChangedEnd, base + node->fOffset, base + node->End());
    };
    const auto remove = [&](size_t index) {
        RSymbolNode* old = (*oldList)[index];
        if (!inside(old))
            Widen(fDirtyStart, fDirtyEnd, base + old->fOffset, base + old->End());
        changed(old);
        DeleteSymbol(old);
        oldList->erase(oldList->begin() + long(index));
    };
    const auto take = [&](size_t index) {
        RSymbolNode* found = (*newList)[i];
        (*newList)[i] = nullptr;
        found->fParent = parent;
        oldList->insert(oldList->begin() + long(index), found);
        changed(found);
        // Its children outside the window were not looked for.
        if (!inside(found))
            Widen(fDirtyStart, fDirtyEnd, base + found->fOffset, base + found->End());
    };
    for (;;) {
        RSymbolNode* n = i < newList->size() ? (*newList)[i] : nullptr;
        RSymbolNode* o = j < oldList->size() ? (*oldList)[j] : nullptr;
        if (!n) {
            if (!o || o->fOffset >= windowEnd)
                break;
            if (inside(o))
                remove(j);
            else
                ++j;
            continue;
        }
        if (!o) {
            take(j++);
            ++i;
            continue;
        }
        if (o->End() <= n->fOffset && !(o->fSize == 0 && o->fOffset == n->fOffset)) {
            // Before the next found node: still there only if the scan did not cover it.
            if (inside(o))
                remove(j);
            else
                ++j;
            continue;
        }
        if (n->End() <= o->fOffset && !(n->fSize == 0 && n->fOffset == o->fOffset)) {
            take(j++);
            ++i;
            continue;
        }
        if (o->fOffset == n->fOffset && o->fSize == n->fSize) {
            RSymbolNodeList none;
            RSymbolNodeList* children = n->fChildren ? n->fChildren : &none;
            if (!children->empty() && !o->fChildren)
                o->fChildren = new RSymbolNodeList;
            if (o->fChildren)
                MergeTrees(o->fChildren, children, base + o->fOffset, windowStart - o->fOffset, windowEnd - o->fOffset,
                           o);
            ++i;
            ++j;
            continue;
        }
        remove(j);
    }
}

// ---- Following edits ----

void RSymbolTable::InsertBytes(RSymbolNodeList* list, Rint64 pos, Rint64 count)
{
    if (!list || list->empty())
        return;
    const int floor = FindSymbol(list, pos);
    size_t from = size_t(floor);
    RSymbolNode* node = (*list)[from];
    if (node->fOffset < pos) {
        if (pos < node->End()) {
            node->fSize += int32_t(count);
            InsertBytes(node->fChildren, pos - node->fOffset, count);
        }
        ++from;
    }
    for (size_t k = from; k < list->size(); ++k)
        (*list)[k]->fOffset += count;
}

void RSymbolTable::DeleteBytes(RSymbolNodeList* list, Rint64 pos, Rint64 count)
{
    if (!list || list->empty())
        return;
    const Rint64 end = pos + count;
    size_t k = size_t(FindSymbol(list, pos));
    RSymbolNode* floor = (*list)[k];
    if (floor->fOffset < pos) {
        if (pos < floor->End())
            floor->fSize = floor->End() >= end ? floor->fSize - int32_t(count) : int32_t(pos - floor->fOffset);
        DeleteBytes(floor->fChildren, pos - floor->fOffset, count);
        ++k;
    }
    const size_t first = k;
    while (k < list->size() && (*list)[k]->fOffset < end) {
        RSymbolNode* node = (*list)[k];
        if (node->End() <= end) {
            DeleteSymbol(list, int(k));
            continue;
        }
        // Reaches past the deletion: it now begins where the deletion was.
        const Rint64 oldStart = node->fOffset;
        const Rint64 oldEnd = node->End();
        DeleteBytes(node->fChildren, pos - oldStart, count);
        MoveChildren(node->fChildren, oldStart - pos);
        node->fOffset = end;
        node->fSize = int32_t(oldEnd - end);
        break;
    }
    for (size_t m = first; m < list->size(); ++m)
        if ((*list)[m]->fOffset > pos)
            (*list)[m]->fOffset -= count;
}

void RSymbolTable::MoveChildren(RSymbolNodeList* list, Rint64 delta)
{
    if (!list)
        return;
    for (RSymbolNode* node : *list)
        node->fOffset += delta;
}

// ---- Look-ups ----

int RSymbolTable::FindSymbol(const RSymbolNodeList* list, Rint64 pos)
{
    if (!list || list->empty())
        return -1;
    const auto after = std::upper_bound(list->begin(), list->end(), pos,
                                        [](Rint64 p, const RSymbolNode* node) { return p < node->fOffset; });
    return after == list->begin() ? 0 : int(after - list->begin()) - 1;
}

RSymbolNode* RSymbolTable::FindSymbol(Rint64 pos) const
{
    RSymbolNode* node = nullptr;
    const RSymbolNodeList* list = &fChildren;
    Rint64 base = 0;
    for (;;) {
        const int index = FindSymbol(list, pos - base);
        if (index < 0)
            return node;
        node = (*list)[size_t(index)];
        base += node->fOffset;
        list = node->fChildren;
    }
}

Rint64 RSymbolTable::GetNodeStart(const RSymbolNode* node)
{
    Rint64 start = 0;
    for (; node; node = node->fParent)
        start += node->fOffset;
    return start;
}

int RSymbolTable::IsFold(const RSymbolNode* node)
{
    return node && node->fKind == RSyntaxMap::kCodeFold ? 1 : 0;
}

int RSymbolTable::IsDefinition(const RSymbolNode* node)
{
    return node && node->fKind == RSyntaxMap::kCodeName && node->fParent &&
                   node->fParent->fKind == RSyntaxMap::kCodeDefinitionFunction
               ? 1
               : 0;
}

int RSymbolTable::IsReference(const RSymbolNode* node)
{
    return node && node->fKind == RSyntaxMap::kCodeName && node->fParent &&
                   node->fParent->fKind == RSyntaxMap::kCodeReferenceCall
               ? 1
               : 0;
}

RSymbolNode* RSymbolTable::FindLinkedDefinition(const RSymbolNode* node) const
{
    if (!node || IsFold(node) || !node->fExtra.fName)
        return nullptr;
    for (RSymbolNode* other : node->fExtra.fName->fNodes)
        if (IsDefinition(other))
            return other;
    return nullptr;
}

int RSymbolTable::GotoDefinition(int mode, Rint64 pos, Rint64* start, Rint64* length)
{
    std::shared_lock lock(fLock);
    RSymbolNode* node = FindSymbol(pos);
    RSymbolNode* target = nullptr;
    if (IsReference(node))
        target = mode ? FindLinkedDefinition(node) : FindLinkedDeclaration(node);
    if (!target)
        return 0;
    *start = GetNodeStart(target);
    *length = target->fSize;
    return 1;
}

int RSymbolTable::CalculateFoldLinePositions(Rint64 pos, uint16_t* columns, int capacity, REditZyq* editor)
{
    // The column function reads the file under the file's lock. That lock comes first, as it does where a save
    // holds it and paints: taken the other way round here, the two orders could deadlock.
    RFile* file = fDocument ? fDocument->GetFile() : nullptr;
    std::unique_lock<std::recursive_mutex> fileLock;
    if (file)
        fileLock = std::unique_lock(file->GetByteLock());
    std::shared_lock lock(fLock);
    int count = 0;
    RSymbolCursor cursor(this);
    if (capacity <= 0 || !cursor.GotoFirstChildByPos(pos))
        return 0;
    for (;;) {
        RSymbolNode* node = cursor.GetCurrentNode();
        const Rint64 start = cursor.GetCurrentStart();
        // Siblings do not overlap: past the floor node there is nothing around pos at this depth.
        if (pos < start || pos >= start + node->fSize)
            break;
        if (IsFold(node)) {
            RSymbolExtra& extra = node->fExtra;
            // Only this thread writes the cache; the scanner's merge holds the lock for writing.
            if (extra.fColumn < 0 || extra.fGeneration != fGeneration) {
                extra.fColumn = int16_t(std::clamp(fColumnFunction(editor, start), 0, 0x7FFF));
                extra.fGeneration = fGeneration;
            }
            columns[count++] = uint16_t(extra.fColumn);
            if (count == capacity)
                break;
        }
        if (!cursor.GotoFirstChildByPos(pos))
            break;
    }
    return count;
}

// ---- Names ----

int RSymbolTable::BytesPerChar() const
{
    const int width = fDocument ? fDocument->GetBytesPerChar() : fBytesPerChar;
    return width == 2 ? 2 : 1;
}

void RSymbolTable::ExtractNames(Rint64 start, Rint64 end)
{
    if (!fByteSource)
        return;
    // The bytes are read without the table's lock: painting holds it while it reads the file for guide columns.
    std::vector<std::pair<Rint64, Rint64>> wanted;
    {
        std::shared_lock lock(fLock);
        WalkNames(&fChildren, 0, start, end,
                  [&](RSymbolNode* node, Rint64 at) { wanted.emplace_back(at, node->fSize); });
    }
    if (wanted.empty())
        return;
    fNameBytes.clear();
    for (const auto& [at, size] : wanted) {
        if (at < fNameBufferStart || at + size > fNameBufferStart + fNameBufferLength) {
            if (!fNameBuffer)
                fNameBuffer.reset(new unsigned char[kNameBufferSize]);
            fNameBufferStart = at;
            fNameBufferLength = std::max<Rint64>(0, fByteSource(at, kNameBufferSize, fNameBuffer.get()));
        }
        // Cut to the longest name kept, and to what the file still holds.
        const Rint64 length =
            std::max<Rint64>(0, std::min<Rint64>({size, kMaxNameBytes, fNameBufferStart + fNameBufferLength - at}));
        fNameBytes[at] =
            QByteArray(reinterpret_cast<const char*>(fNameBuffer.get() + (at - fNameBufferStart)), int(length));
    }
    fNameBuffer.reset();
    fNameBufferStart = fNameBufferLength = 0;

    std::unique_lock lock(fLock);
    fNamesChanged = 0;
    WalkNames(&fChildren, 0, start, end, [&](RSymbolNode* node, Rint64 at) { ExtractName(node, at - node->fOffset); });
    fNameBytes.clear();
    if (fNamesChanged)
        CompressNameList();
}

void RSymbolTable::WalkNames(RSymbolNodeList* list, Rint64 listStart, Rint64 start, Rint64 end,
                             const std::function<void(RSymbolNode*, Rint64)>& visit)
{
    if (!list || list->empty())
        return;
    for (size_t k = size_t(FindSymbol(list, start - listStart)); k < list->size(); ++k) {
        RSymbolNode* node = (*list)[k];
        const Rint64 at = listStart + node->fOffset;
        if (at > end)
            break;
        if (node->fKind == RSyntaxMap::kCodeName && !node->fExtra.fName)
            visit(node, at);
        WalkNames(node->fChildren, at, start, end, visit);
    }
}

void RSymbolTable::ExtractName(RSymbolNode* node, Rint64 parentStart)
{
    if (IsFold(node))
        return;
    const auto found = fNameBytes.find(parentStart + node->fOffset);
    if (found == fNameBytes.end())
        return;
    const QByteArray& bytes = found->second;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (RSymbolName* name = node->fExtra.fName) {
        if (CompareNames(name->fText, data, bytes.size()) == 0)
            return;
        DisconnectSymbol(node);
    }
    const int width = BytesPerChar();
    auto* name = new RSymbolName;
    name->fText = bytes.left(int(bytes.size() - bytes.size() % width));
    name->fText.append(width, '\0');
    name->fNodes.push_back(node);
    fNames.push_back(name);
    node->fExtra.fName = name;
    fNamesChanged = 1;
}

int RSymbolTable::CompareNames(const QByteArray& text, const unsigned char* bytes, Rint64 length) const
{
    const int width = BytesPerChar();
    const Rint64 units = length / width;
    const Rint64 size = units * width;
    // Equal when every unit matches and the stored text ends right there.
    if (text.size() != size + width)
        return -1;
    if (size > 0 && std::memcmp(text.constData(), bytes, size_t(size)) != 0)
        return -1;
    for (int k = 0; k < width; ++k)
        if (text[int(size) + k] != '\0')
            return -1;
    return 0;
}

namespace {
// Orders name texts as zero-terminated strings of 8-bit or 16-bit units.
int CompareName(const RSymbolName* a, const RSymbolName* b, int width)
{
    const QByteArray& x = a->fText;
    const QByteArray& y = b->fText;
    const int units = int(std::min(x.size(), y.size()) / width);
    for (int u = 0; u < units; ++u) {
        unsigned ux = static_cast<unsigned char>(x[u * width]);
        unsigned uy = static_cast<unsigned char>(y[u * width]);
        if (width == 2) {
            ux |= unsigned(static_cast<unsigned char>(x[u * width + 1])) << 8;
            uy |= unsigned(static_cast<unsigned char>(y[u * width + 1])) << 8;
        }
        if (ux != uy)
            return ux < uy ? -1 : 1;
        if (ux == 0)
            return 0;
    }
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}
} // namespace

void RSymbolTable::CompressNameList()
{
    const int width = BytesPerChar();
    std::stable_sort(fNames.begin(), fNames.end(),
                     [width](const RSymbolName* a, const RSymbolName* b) { return CompareName(a, b, width) < 0; });
    std::vector<RSymbolName*> kept;
    for (RSymbolName* name : fNames) {
        if (!kept.empty() && CompareName(kept.back(), name, width) == 0) {
            for (RSymbolNode* node : name->fNodes) {
                node->fExtra.fName = kept.back();
                kept.back()->fNodes.push_back(node);
            }
            delete name;
            continue;
        }
        kept.push_back(name);
    }
    fNames = std::move(kept);
}

// ---- Freeing ----

void RSymbolTable::DeleteSymbol(RSymbolNode* node)
{
    // Without recursion: deep trees must not exhaust the stack.
    std::vector<RSymbolNode*> pending{node};
    while (!pending.empty()) {
        RSymbolNode* current = pending.back();
        pending.pop_back();
        if (!current)
            continue;
        DisconnectSymbol(current);
        if (current->fChildren) {
            pending.insert(pending.end(), current->fChildren->begin(), current->fChildren->end());
            delete current->fChildren;
        }
        delete current;
    }
}

void RSymbolTable::DeleteSymbol(RSymbolNodeList* list, int index)
{
    DeleteSymbol((*list)[size_t(index)]);
    list->erase(list->begin() + index);
}

void RSymbolTable::ClearSymbols(RSymbolNodeList* list)
{
    for (RSymbolNode* node : *list)
        DeleteSymbol(node);
    list->clear();
}

void RSymbolTable::DisconnectSymbol(RSymbolNode* node)
{
    RSymbolName* name = node->fExtra.fName;
    if (!name)
        return;
    auto& nodes = name->fNodes;
    nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
    node->fExtra.fName = nullptr;
}

void RSymbolTable::DeleteName(RSymbolName* name)
{
    for (RSymbolNode* node : name->fNodes)
        node->fExtra.fName = nullptr;
    delete name;
}

void RSymbolTable::ClearNames()
{
    for (RSymbolName* name : fNames)
        DeleteName(name);
    fNames.clear();
}
