#include "RSyntaxTree.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RSyntax.h"
#include "RSyntaxCache.h"
#include "RSyntaxMap.h"
#include "RSyntaxRange.h"
#include "RTheme.h"
#include "RThreadParse.h"
#include "RUtilNumber.h"

#include <QReadWriteLock>
#include <QWriteLocker>
#include <algorithm>
#include <array>

const char* SyntaxReadFunc(void* payload, uint32_t offset, TSPoint point, uint32_t* bytesRead);

namespace {

constexpr Rint64 kMargin = 0x10000;
// The character set number of Unicode text and the big-endian byte order.
constexpr int kCharSetUnicode = 4;

// Holds the document's syntax lock (none without a document) and the tree's list lock for writing while the piece
// list changes.
class ListWriteLock
{
public:
    explicit ListWriteLock(RSyntaxTree* tree)
        : fLock(tree->GetDocument() ? tree->GetDocument()->GetSyntaxLock() : nullptr), fList(tree->GetListLock())
    {
    }

private:
    // Qt's locker (null for no document) rather than the lock's own calls: what ThreadSanitizer sees of the lock
    // then lies in Qt's header (tests/tsan.supp).
    QWriteLocker fLock;
    std::unique_lock<std::shared_mutex> fList;
};

} // namespace

RSyntaxTree::RSyntaxTree()
{
    if (!gThreadParse)
        gThreadParse = new RThreadParse();
}

RSyntaxTree::~RSyntaxTree()
{
    Clear();
}

Rint64 RSyntaxTree::GetBlockBytes()
{
    const int block = gConfig ? std::clamp(gConfig->fSyntaxBlockSize, 1, 1000) : 3;
    return Rint64(block) * 1000000;
}

Rint64 RSyntaxTree::FileSize() const
{
    return fFile ? fFile->GetSize() : 0;
}

void RSyntaxTree::UpdateInjectionPointers()
{
    std::function<void(RSyntaxRange*)> update = [&](RSyntaxRange* range) {
        range->fSyntax = range->fInjectedSyntaxId ? RSyntax::GetSyntaxFromID(range->fInjectedSyntaxId) : fSyntax;
        for (RSyntaxRange* child : range->Injections())
            update(child);
    };
    for (RSyntaxRange* range : fRanges)
        update(range);
}

int RSyntaxTree::FindRange(Rint64 pos) const
{
    if (fRanges.empty())
        return -1;
    // The last piece starting at or before pos; 0 before the first.
    auto after = std::upper_bound(fRanges.begin(), fRanges.end(), pos,
                                  [](Rint64 p, const RSyntaxRange* range) { return p < range->fStart; });
    return after == fRanges.begin() ? 0 : int(after - fRanges.begin()) - 1;
}

TSTree* RSyntaxTree::GetTree(int index) const
{
    return index >= 0 && index < GetNumRanges() ? fRanges[size_t(index)]->fTree : nullptr;
}

int RSyntaxTree::CalculateCharSet() const
{
    if (!fDocument || fDocument->GetCharSetID() != kCharSetUnicode)
        return 0;
    return fDocument->GetEndian() == 1 ? 2 : 1;
}

int RSyntaxTree::ParseBytes(Rint64 pos, Rint64 count)
{
    const Rint64 block = GetBlockBytes();
    const Rint64 fileSize = FileSize();
    if (pos + count > fileSize)
        count = std::max<Rint64>(fileSize - pos, 0);
    const int total = GetNumRanges();
    int i = FindRange(pos);
    while (i >= 0 && i < total) {
        RSyntaxRange* range = fRanges[size_t(i)];
        const Rint64 end = range->fStart + range->fSize;
        const Rint64 front = range->fStart == 0 ? 0 : kMargin;
        const Rint64 back = end == fileSize ? 0 : kMargin;
        if (pos >= range->fStart + front && pos + count <= end - back) {
            if (gSyntaxCache)
                gSyntaxCache->MoveToTop(range);
            return i;
        }
        ++i;
        if (end < pos)
            break;
    }

    // A window wider than a piece's inside (Expand Selection over a long line grows to a whole piece) is served by
    // the piece it would get anew: one of that extent already there is used, not parsed and kept a second time.
    const Rint64 start = std::max<Rint64>(pos + count / 2 - block / 2, 0);
    const Rint64 size = std::max<Rint64>(std::min(block, fileSize - start), 0);
    for (int j = 0; j < total; ++j) {
        RSyntaxRange* same = fRanges[size_t(j)];
        if (same->fStart == start && same->fSize == size) {
            if (gSyntaxCache)
                gSyntaxCache->MoveToTop(same);
            return j;
        }
    }

    auto* range = new RSyntaxRange();
    range->fStart = start;
    range->fSize = size;
    range->fSyntax = fSyntax;
    range->fParser = ts_parser_new();
    const TSLanguage* language = fSyntax ? fSyntax->GetLanguage() : nullptr;
    if (!language || !ts_parser_set_language(range->fParser, language)) {
        // A grammar the runtime refuses: the piece keeps no tree and is never queued.
        ts_parser_delete(range->fParser);
        range->fParser = nullptr;
    }
    range->fLock = std::make_unique<std::shared_mutex>();
    range->fEncoding = int16_t(CalculateCharSet());
    range->fOwner = this;
    if (range->fParser) {
        // The tree of an empty text, made before the piece is listed: the scans see a piece whole or not at all.
        // The input callback reads nothing, as no parse window is set yet.
        TSInput input{range, SyntaxReadFunc, range->fEncoding ? TSInputEncodingUTF16LE : TSInputEncodingUTF8, nullptr};
        range->fTree = ts_parser_parse(range->fParser, nullptr, input);
    }

    int at = std::clamp(i >= total ? i - 1 : i, 0, std::max(total - 1, 0));
    while (at >= 0 && at < total && range->fStart < fRanges[size_t(at)]->fStart)
        --at;
    {
        ListWriteLock lock(this);
        fRanges.insert(fRanges.begin() + (total == 0 ? 0 : at + 1), range);
    }
    if (gSyntaxCache)
        gSyntaxCache->MoveToTop(range);
    // The screen too, when it begins in the piece: a paint asks for a few of its bytes at a time, and the rows of a
    // long line span hundreds of kilobytes.
    Rint64 windowEnd = pos + count;
    if (REditZyq* editor = fDocument ? fDocument->GetMainEditor() : nullptr) {
        Rint64 visibleStart = 0, visibleSize = 0;
        editor->GetPublishedVisibleRange(visibleStart, visibleSize);
        if (visibleStart >= start && visibleStart < start + size)
            windowEnd = std::max(windowEnd, visibleStart + visibleSize);
    }
    range->fPreviewEnd = std::clamp<Rint64>(windowEnd - start, 0, size) + RThreadParse::kPreviewMargin;

    // The real bytes arrive as one insertion into the empty tree, parsed on the parse thread.
    ReparseRange(range, 2, range->fStart, range->fSize, 0);
    auto found = std::find(fRanges.begin(), fRanges.end(), range);
    return found == fRanges.end() ? -1 : int(found - fRanges.begin());
}

const char* RSyntaxTree::ReadFunc(RSyntaxRange* range, uint32_t offset, uint32_t* bytesRead)
{
    *bytesRead = 0;
    // The empty first parse runs on the main thread and reads nothing.
    const Rint64 count =
        std::min<Rint64>(std::min(range->fParseSize, range->fInputEnd) - offset, RThreadParse::kBufferSize);
    unsigned char* buffer = gThreadParse->GetBuffer();
    if (count <= 0 || !fFile)
        return reinterpret_cast<const char*>(buffer);
    const Rint64 read = fFile->ReadBytes(range->fParseStart + offset, count, buffer, 0);
    *bytesRead = uint32_t(std::max<Rint64>(read, 0));
    if (range->fEncoding == 2)
        R_SwapShorts(buffer, int(*bytesRead));
    return reinterpret_cast<const char*>(buffer);
}

namespace {

// Moves or resizes a piece under its lock: a parse takes its window from it under the same lock.
void SetExtent(RSyntaxRange* range, Rint64 start, Rint64 size)
{
    std::unique_lock lock(*range->fLock);
    range->fStart = start;
    range->fSize = size;
}

// Moves an injection's included ranges with an edit as the runtime moves its tree's, so that a reparse of its
// old regions reads them where the bytes are now: a range after the edit shifts, one around it grows or shrinks,
// and the part of one that was deleted is gone.
void EditIncludedRanges(std::vector<TSRange>* ranges, const TSInputEdit& edit)
{
    const auto move = [&](uint32_t& offset, bool end) {
        if (offset >= edit.old_end_byte) {
            if (!end || offset != UINT32_MAX)
                offset = edit.new_end_byte + (offset - edit.old_end_byte);
        } else if (offset > edit.start_byte) {
            offset = edit.start_byte;
        }
    };
    for (TSRange& range : *ranges) {
        move(range.end_byte, true);
        move(range.start_byte, false);
    }
}

} // namespace

namespace {

// The root is split from this many children on, a node below it only from many more: a split loses the patterns
// over the split node and its ancestors, which only a list so long that walking it costs more than the window's
// matches is worth.
constexpr uint32_t kWideRoot = 64;
constexpr uint32_t kWideNode = 1024;
// A node no longer than this holds too few children to be worth looking into.
constexpr uint32_t kSmallSpan = 16 * 1024;
// Nor is a node this far down looked into: brackets nest thousands deep in odd files, and the walk recurses.
constexpr int kMaxQueryDepth = 64;

template <typename Each>
void ForEachOverlappingChild(TSNode node, uint32_t start, uint32_t end, const RWideNodes* wide, Each&& each)
{
    // The runtime finds the first child for a byte through its balanced repeat nodes, in a logarithm of the count;
    // the flat children of an error node are found through the index.
    TSTreeCursor cursor = ts_tree_cursor_new(node);
    if (RWideNodes::GotoFirstChildForByte(wide, &cursor, start) >= 0) {
        do {
            const TSNode child = ts_tree_cursor_current_node(&cursor);
            if (ts_node_start_byte(child) > end || (ts_node_start_byte(child) == end && start < end))
                break;
            each(child);
        } while (ts_tree_cursor_goto_next_sibling(&cursor));
    }
    ts_tree_cursor_delete(&cursor);
}

// Levels kept above the smallest node that holds a window deep in a tree, for the patterns that span them.
constexpr size_t kLevelsAboveWindow = 16;

// The smallest node under node that holds the whole of [start, end), how many levels down it lies, and the node a few
// levels above it.
struct WindowDescent
{
    TSNode holder, above;
    size_t depth = 0;
};

WindowDescent DescendToWindow(TSNode node, uint32_t start, uint32_t end, const RWideNodes* wide)
{
    std::array<TSNode, kLevelsAboveWindow + 1> path{};
    size_t depth = 0;
    path[0] = node;
    TSTreeCursor cursor = ts_tree_cursor_new(node);
    while (RWideNodes::GotoFirstChildForByte(wide, &cursor, start) >= 0) {
        const TSNode child = ts_tree_cursor_current_node(&cursor);
        if (ts_node_start_byte(child) > start || ts_node_end_byte(child) < end)
            break;
        path[++depth % path.size()] = child;
    }
    ts_tree_cursor_delete(&cursor);
    const TSNode above = depth <= kLevelsAboveWindow ? node : path[(depth - kLevelsAboveWindow) % path.size()];
    return {path[depth % path.size()], above, depth};
}

// A query walks every level from its root down to its window, and odd files nest tens of thousands of levels deep
// (a chain of nodes of a few children each). Where the window, or its part in one of the children of the smallest
// node holding it, lies more than the depth limit below node, that part is queried from a few levels above it; the
// patterns over those levels are lost, as they are over a split wide node.
void AppendDeepQueryRoots(TSNode node, uint32_t start, uint32_t end, const RWideNodes* wide, std::vector<TSNode>& nodes)
{
    const WindowDescent down = DescendToWindow(node, start, end, wide);
    if (down.depth > size_t(kMaxQueryDepth)) {
        nodes.push_back(down.above);
        return;
    }
    const size_t mark = nodes.size();
    bool deep = false;
    ForEachOverlappingChild(down.holder, start, end, wide, [&](TSNode child) {
        const WindowDescent part = DescendToWindow(child, std::max(start, ts_node_start_byte(child)),
                                                   std::min(end, ts_node_end_byte(child)), wide);
        deep = deep || part.depth > size_t(kMaxQueryDepth);
        nodes.push_back(part.depth > size_t(kMaxQueryDepth) ? part.above : child);
    });
    if (!deep) {
        nodes.resize(mark);
        nodes.push_back(node);
    }
}

// Appends the nodes under node to query [start, end) from; true when a wide node below was split, so that node
// itself is not among them.
bool CollectQueryRoots(TSNode node, uint32_t start, uint32_t end, int depth, const RWideNodes* wide,
                       std::vector<TSNode>& nodes)
{
    const bool root = depth == 0;
    const uint32_t count = ts_node_child_count(node);
    if (count >= (root ? kWideRoot : kWideNode)) {
        ForEachOverlappingChild(node, start, end, wide,
                                [&](TSNode child) { CollectQueryRoots(child, start, end, depth + 1, wide, nodes); });
        return true;
    }
    if (count == 0 || depth >= kMaxQueryDepth || ts_node_end_byte(node) - ts_node_start_byte(node) <= kSmallSpan) {
        nodes.push_back(node);
        return false;
    }
    const size_t mark = nodes.size();
    bool split = false;
    ForEachOverlappingChild(node, start, end, wide, [&](TSNode child) {
        split = CollectQueryRoots(child, start, end, depth + 1, wide, nodes) || split;
    });
    if (!split) {
        nodes.resize(mark);
        nodes.push_back(node);
    }
    return split;
}

} // namespace

std::vector<TSNode> RSyntaxTree::QueryRoots(TSNode root, uint32_t start, uint32_t end, const RWideNodes* wide)
{
    std::vector<TSNode> collected;
    CollectQueryRoots(root, start, end, 0, wide, collected);
    std::vector<TSNode> nodes;
    for (const TSNode& node : collected)
        AppendDeepQueryRoots(node, start, end, wide, nodes);
    return nodes;
}

void RSyntaxTree::LimitNesting(RSyntaxRange* range)
{
    range->fInputEnd = range->fParseSize;
    if (!fFile)
        return;
    unsigned char* buffer = gThreadParse->GetBuffer();
    const int unit = range->fEncoding ? 2 : 1;
    int depth = 0;
    for (Rint64 offset = 0; offset < range->fParseSize; offset += RThreadParse::kBufferSize) {
        const Rint64 count = std::min<Rint64>(range->fParseSize - offset, RThreadParse::kBufferSize);
        const Rint64 read = fFile->ReadBytes(range->fParseStart + offset, count, buffer, 0);
        if (read <= 0)
            return;
        for (Rint64 i = 0; i + unit <= read; i += unit) {
            const unsigned value = unit == 1               ? buffer[i]
                                   : range->fEncoding == 1 ? buffer[i] | unsigned(buffer[i + 1]) << 8
                                                           : unsigned(buffer[i]) << 8 | buffer[i + 1];
            if (value == '{' || value == '(' || value == '[') {
                if (++depth >= kMaxNesting) {
                    range->fInputEnd = offset + i;
                    return;
                }
            } else if ((value == '}' || value == ')' || value == ']') && depth > 0) {
                --depth;
            }
        }
    }
}

void RSyntaxTree::ReparseRange(RSyntaxRange* range, int type, Rint64 pos, Rint64 count, int cacheFlag)
{
    const auto start = uint32_t(pos - range->fStart);
    const auto end = uint32_t(pos + count - range->fStart);
    TSInputEdit edit{start, end, end, {0, 0}, {0, 0}, {0, 0}};
    Rint64 change = 0;
    if (type == 1) {
        edit.new_end_byte = start;
        change = -count;
    } else if (type == 2) {
        edit.old_end_byte = start;
        change = count;
    }
    {
        // The parse thread installs an injection's first tree under the lock: the test for one is made under it.
        // Without a tree the count still rises, so that a first parse of the old bytes is not installed; the
        // parent's reparse queues the injection again.
        std::unique_lock lock(*range->fLock);
        ++range->fEditCount;
        if (!range->fTree)
            return;
        std::lock_guard free(range->fFreeLock);
        ts_tree_edit(range->fTree, &edit);
        EditIncludedRanges(&range->fIncluded, edit);
        range->fNeedsParse = 1;
    }
    if (fDocument)
        fDocument->SetParsingActive(1);
    if (range->fCacheNext && cacheFlag && gSyntaxCache)
        gSyntaxCache->ChangeRangeSize(change);
    for (RSyntaxRange* child : range->Injections()) {
        SetExtent(child, range->fStart, range->fSize);
        ReparseRange(child, type, pos, count, cacheFlag);
    }
    if (range->fInjectedSyntaxId == 0)
        gThreadParse->StartParsing(range);
}

int RSyntaxTree::UpdateRanges(int type, Rint64 pos, Rint64 count, int noCreate)
{
    int i = FindRange(pos);
    if (fRanges.empty() && !noCreate) {
        ParseBytes(0, 0);
        i = 0;
    }
    if (type == 2) {
        if (fRanges.empty())
            return 0;
        for (size_t k = size_t(std::max(i, 0)); k < fRanges.size(); ++k) {
            RSyntaxRange* range = fRanges[k];
            if (range->fStart > pos) {
                SetExtent(range, range->fStart + count, range->fSize);
                for (RSyntaxRange* child : range->Injections())
                    SetExtent(child, range->fStart, child->fSize);
            } else if (pos <= range->fStart + range->fSize) {
                SetExtent(range, range->fStart, range->fSize + count);
                ReparseRange(range, 2, pos, count, 1);
            }
        }
    } else if (type == 1) {
        const Rint64 end = pos + count;
        for (size_t k = size_t(std::max(i, 0)); k < fRanges.size();) {
            RSyntaxRange* range = fRanges[k];
            const Rint64 rangeEnd = range->fStart + range->fSize;
            if (range->fStart > end) {
                SetExtent(range, range->fStart - count, range->fSize);
                for (RSyntaxRange* child : range->Injections())
                    SetExtent(child, range->fStart, child->fSize);
            } else if ((range->fStart >= pos && rangeEnd <= end) || (pos < range->fStart && range->fStart <= end)) {
                // Wholly deleted, or its front deleted: parsed afresh when needed.
                DeleteRange(int(k), 1);
                continue;
            } else if (rangeEnd >= pos) {
                const Rint64 cut = std::min(rangeEnd - pos, count);
                SetExtent(range, range->fStart, range->fSize - cut);
                ReparseRange(range, 1, pos, cut, 1);
            }
            ++k;
        }
    } else {
        const Rint64 end = pos + count;
        for (size_t k = size_t(std::max(i, 0)); k < fRanges.size(); ++k) {
            RSyntaxRange* range = fRanges[k];
            const Rint64 rangeEnd = range->fStart + range->fSize;
            if (rangeEnd <= pos)
                break;
            if (range->fStart > end)
                continue;
            const Rint64 from = std::max(range->fStart, pos);
            const Rint64 to = std::min(rangeEnd, end);
            if (to > from)
                ReparseRange(range, type, from, to - from, 1);
        }
    }
    return 0;
}

void RSyntaxTree::ApplyPiece(RSyntaxRange* range, Rint64 pos, Rint64 count, const unsigned char* bytes,
                             RTextColor* colors, int* result)
{
    *result = -1;
    RSyntax* syntax = range->fSyntax;
    if (!syntax)
        return;
    // An injected language's regions are its own: there the host's colours (a fenced block's string style) give way
    // to what the bytes had before the host painted, and then to the injected language's.
    const std::vector<RSyntaxRange*> children = range->Injections();
    std::vector<RTextColor> before;
    if (!children.empty())
        before.assign(colors, colors + count);
    {
        std::shared_lock syntaxLock(*syntax->fLock);
        RSyntaxMap* map = syntax->fHighlightMap.get();
        if (!map || !map->fQuery)
            return;
        std::shared_lock lock(*range->fLock);
        if (!range->fTree)
            return;
        const RSyntaxStyleList* styles = gTheme ? &gTheme->fStyles : nullptr;
        TSQueryCursor* cursor = ts_query_cursor_new();
        const auto from = uint32_t(std::max<Rint64>(pos - range->fStart, 0));
        const auto to = uint32_t(std::max<Rint64>(pos + count - range->fStart, 0));
        ts_query_cursor_set_byte_range(cursor, from, to);
        for (const TSNode& node : QueryRoots(ts_tree_root_node(range->fTree), from, to, range->WideNodes())) {
            ts_query_cursor_exec(cursor, map->fQuery, node);
            TSQueryMatch match;
            uint32_t captureIndex = 0;
            while (ts_query_cursor_next_capture(cursor, &match, &captureIndex)) {
                const TSQueryCapture& capture = match.captures[captureIndex];
                const Rint64 start = range->fStart + ts_node_start_byte(capture.node);
                const Rint64 end = range->fStart + ts_node_end_byte(capture.node);
                if (start >= end)
                    continue;
                if (map->HaveRule(match.pattern_index) &&
                    !map->CheckRegEx(match.pattern_index, int(capture.index), bytes, start, end, pos, pos + count,
                                     range->fEncoding))
                    continue;
                const int style = map->MapCaptureToStyle(int(capture.index));
                if (style < 0 || !styles || size_t(style) >= styles->size())
                    continue;
                const RSyntaxStyle& record = *(*styles)[size_t(style)];
                RTextColor color = record.fColor;
                if (record.fBold & 1)
                    color.fore |= 1 << 24;
                const Rint64 first = std::max(start, pos);
                const Rint64 last = std::min(end, pos + count);
                for (Rint64 k = first; k < last; ++k)
                    colors[k - pos].ApplyColor(color);
            }
        }
        ts_query_cursor_delete(cursor);
        *result = 0;
    }
    for (RSyntaxRange* child : children) {
        {
            std::shared_lock lock(*child->fLock);
            if (child->fTree) {
                for (const TSRange& region : child->fIncluded) {
                    const Rint64 first = std::max<Rint64>(child->fStart + region.start_byte, pos);
                    const Rint64 last = std::min<Rint64>(child->fStart + Rint64(region.end_byte), pos + count);
                    for (Rint64 k = first; k < last; ++k)
                        colors[k - pos] = before[size_t(k - pos)];
                }
            }
        }
        int ignored = 0;
        ApplyPiece(child, pos, count, bytes, colors, &ignored);
    }
}

bool RSyntaxTree::MapsComeWithTheParse(Rint64 pos, Rint64 count)
{
    if (!fSyntax || !fSyntax->fNeedRebuild.load() || !fSyntax->GetLanguage())
        return false;
    const int index = ParseBytes(pos, count);
    return index >= 0 && gThreadParse && gThreadParse->IsQueued(fRanges[size_t(index)]);
}

int RSyntaxTree::ApplySyntaxHighlighting(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors)
{
    if (MapsComeWithTheParse(pos, count))
        return -1;
    if (fSyntax && fSyntax->CreateMaps() < 0)
        return -1;
    const int index = ParseBytes(pos, count);
    if (index < 0)
        return -1;
    int result = -1;
    ApplyPiece(fRanges[size_t(index)], pos, count, bytes, colors, &result);
    return result;
}

int RSyntaxTree::DeleteRange(RSyntaxRange* range, int remove)
{
    if (gThreadParse)
        gThreadParse->StopParsing(range);
    ClearInjections(range);
    range->fLock->lock();
    {
        std::lock_guard free(range->fFreeLock);
        if (gThreadParse)
            gThreadParse->Discard(range->fTree, range->fParser, std::move(range->fWideNodes));
        else
            RThreadParse::Free(range->fTree, range->fParser, std::move(range->fWideNodes));
    }
    range->fTree = nullptr;
    range->fParser = nullptr;
    if (gSyntaxCache && range->fInjectedSyntaxId == 0)
        gSyntaxCache->RemoveFromCache(range);
    range->fLock->unlock();
    if (remove) {
        auto found = std::find(fRanges.begin(), fRanges.end(), range);
        if (found != fRanges.end()) {
            ListWriteLock lock(this);
            fRanges.erase(found);
        }
    }
    delete range;
    return 0;
}

int RSyntaxTree::DeleteRange(int index, int remove)
{
    RSyntaxRange* range = fRanges[size_t(index)];
    if (remove) {
        ListWriteLock lock(this);
        fRanges.erase(fRanges.begin() + index);
    }
    return DeleteRange(range, 0);
}

void RSyntaxTree::Clear()
{
    std::vector<RSyntaxRange*> ranges;
    {
        ListWriteLock lock(this);
        ranges.swap(fRanges);
    }
    for (RSyntaxRange* range : ranges)
        DeleteRange(range, 0);
}

RSyntaxRange* RSyntaxTree::FindInjection(RSyntaxRange* range, int syntaxID)
{
    for (RSyntaxRange* child : range->Injections())
        if (child->fInjectedSyntaxId == syntaxID)
            return child;
    return nullptr;
}

RSyntaxRange* RSyntaxTree::CreateInjection(RSyntaxRange* range, int syntaxID)
{
    if (RSyntaxRange* existing = FindInjection(range, syntaxID))
        return existing;
    auto* child = new RSyntaxRange();
    child->fInjectedSyntaxId = syntaxID;
    child->fSyntax = RSyntax::GetSyntaxFromID(syntaxID);
    child->fStart = range->fParseStart;
    child->fSize = range->fParseSize;
    child->fLock = std::make_unique<std::shared_mutex>();
    child->fOwner = this;
    child->fEncoding = range->fEncoding;
    RSyntax* syntax = child->fSyntax;
    if (syntax && syntax->InstallSyntax(1) == 0) {
        if (const TSLanguage* language = syntax->GetLanguage()) {
            child->fParser = ts_parser_new();
            if (!ts_parser_set_language(child->fParser, language)) {
                ts_parser_delete(child->fParser);
                child->fParser = nullptr;
            }
        }
    }
    QMutexLocker lock(&range->fInjectionLock);
    if (!range->fInjections)
        range->fInjections = std::make_unique<std::vector<RSyntaxRange*>>();
    range->fInjections->push_back(child);
    return child;
}

void RSyntaxTree::ClearInjections(RSyntaxRange* range)
{
    std::unique_ptr<std::vector<RSyntaxRange*>> children;
    {
        QMutexLocker lock(&range->fInjectionLock);
        children.swap(range->fInjections);
    }
    if (children)
        for (RSyntaxRange* child : *children)
            DeleteRange(child, 0);
}
