#include "RThreadParse.h"

#include "FormEdit.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RSyntaxMap.h"
#include "RSyntaxRange.h"
#include "RSyntaxTree.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <map>

RThreadParse* gThreadParse = nullptr;

namespace {

// The calling thread's processor time.
uint64_t ThreadMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

} // namespace

const char* SyntaxReadFunc(void* payload, uint32_t offset, TSPoint, uint32_t* bytesRead)
{
    auto* range = static_cast<RSyntaxRange*>(payload);
    return range->fOwner->ReadFunc(range, offset, bytesRead);
}

RThreadParse::RThreadParse() : fBuffer(new unsigned char[kBufferSize]), fDiscardItem(std::make_unique<RSyntaxRange>())
{
}

RThreadParse::~RThreadParse()
{
    WaitIdle();
    FreeDiscarded();
}

void RThreadParse::Discard(TSTree* tree, TSParser* parser, std::unique_ptr<RWideNodes> wide)
{
    if (!tree && !parser && !wide)
        return;
    {
        std::lock_guard lock(fDiscardLock);
        fDiscarded.push_back({tree, parser, std::move(wide)});
    }
    Queue(fDiscardItem.get());
}

int RThreadParse::GetDiscardedCount()
{
    std::lock_guard lock(fDiscardLock);
    return int(fDiscarded.size());
}

void RThreadParse::FreeDiscarded()
{
    std::vector<Discarded> discarded;
    {
        std::lock_guard lock(fDiscardLock);
        discarded.swap(fDiscarded);
    }
    for (Discarded& piece : discarded)
        Free(piece.tree, piece.parser, std::move(piece.wide));
}

void RThreadParse::Free(TSTree* tree, TSParser* parser, std::unique_ptr<RWideNodes> wide)
{
    // The index's cursors go before the tree they point into.
    wide.reset();
    if (tree)
        ts_tree_delete(tree);
    if (parser)
        ts_parser_delete(parser);
}

void RThreadParse::StopParsing(RSyntaxRange* range)
{
    std::atomic_ref<size_t> cancel(range->fCancelParse);
    cancel.store(1);
    cancel.notify_all(); // a test's hook waits for the stop to begin
    Unqueue(range);
    cancel.store(0);
}

void RThreadParse::Process(RSyntaxRange* range)
{
    if (range == fDiscardItem.get()) {
        FreeDiscarded();
        return;
    }
    if (fBeforeParse)
        fBeforeParse(range);
    ParseRange(range);
}

void RThreadParse::ComputeExtents(const TSRange* ranges, uint32_t count, Rint64 base, Rint64* start, Rint64* end)
{
    if (count == 0) {
        *start = *end = base;
        return;
    }
    uint32_t low = ranges[0].start_byte;
    uint32_t high = ranges[0].end_byte;
    for (uint32_t i = 1; i < count; ++i) {
        low = std::min(low, ranges[i].start_byte);
        high = std::max(high, ranges[i].end_byte);
    }
    *start = base + low;
    *end = base + high;
}

int RThreadParse::ParseRange(RSyntaxRange* range)
{
    // Built here, before the parse, rather than by a paint on the main thread: a definition's queries take up to a
    // tenth of a second to compile, and the document repaints with them when the parse ends. A build another thread
    // runs is not waited for until the tree is installed.
    if (RSyntax* syntax = range->fSyntax)
        syntax->CreateMaps(0);
    int32_t editCount = 0;
    bool sameWindow = false;
    RTreeCopy copy;
    {
        std::shared_lock lock(*range->fLock);
        sameWindow = range->fParseStart == range->fStart && range->fParseSize == range->fSize;
        range->fParseStart = range->fStart;
        range->fParseSize = range->fSize;
        editCount = range->fEditCount;
        if (range->fTree)
            copy = RTreeCopy(ts_tree_copy(range->fTree), RTreeDelete{&range->fFreeLock});
    }
    // What the parser keeps of an interrupted parse shares nodes with the piece's trees: it is dropped under the
    // free lock, like every tree (see RTreeDelete).
    const auto resetParser = [range] {
        std::lock_guard lock(range->fFreeLock);
        ts_parser_reset(range->fParser);
    };

    // Resuming an interrupted parse is only sound for the same old tree and bytes; anything else starts afresh. A
    // resumed parse keeps the old tree and the input end it began with (the runtime ignores the tree passed now).
    const bool resuming = range->fInterruptedEditCount >= 0 && range->fInterruptedEditCount == editCount && sameWindow;
    if (range->fInterruptedEditCount >= 0 && !resuming)
        resetParser();
    range->fInterruptedEditCount = -1;
    if (!resuming) {
        // The whole piece's parse after its first bytes' gives up after the time of both.
        const bool afterPreview = range->fPreview == 2;
        if (!afterPreview)
            range->fInterruptedMicros = 0;
        range->fPreview = 0;
        range->fReportWhole = afterPreview;
        range->fOwner->LimitNesting(range);
        if (range->fPreviewEnd > 0) {
            // Once, where it saves most of the parse. Injected languages are found by the whole parse only: a host
            // of some is not coloured before them.
            if (range->fPreviewEnd <= range->fInputEnd / 2 && !HasInjections(range)) {
                range->fInputEnd = range->fPreviewEnd;
                range->fPreview = 1;
            }
            range->fPreviewEnd = 0;
        }
        // A tree of a cut input says nothing of the bytes after the cut: parse afresh. The first bytes' tree is the
        // whole piece's but for the rest, which is inserted at its end.
        range->fInputCut = range->fInputEnd < range->fParseSize;
        const Rint64 cut = range->fPreviewCut;
        if (copy && cut > 0 && !range->fInputCut && sameWindow && editCount == range->fPreviewEditCount) {
            const auto from = uint32_t(cut);
            const TSInputEdit grow{from, from, uint32_t(range->fParseSize), {0, 0}, {0, 0}, {0, 0}};
            std::lock_guard lock(range->fFreeLock);
            ts_tree_edit(copy.get(), &grow);
        } else if (copy && (range->fInstalledCut || range->fInputCut)) {
            copy.reset();
            resetParser();
        }
    }
    const uint64_t slice = fTimeout == 0 ? 0 : std::min(fTimeout, fSlice);
    ts_parser_set_timeout_micros(range->fParser, slice);
    ts_parser_set_cancellation_flag(range->fParser, &range->fCancelParse);
    TSInput input{range, SyntaxReadFunc, range->fEncoding ? TSInputEncodingUTF16LE : TSInputEncodingUTF8, nullptr};
    const uint64_t before = ThreadMicros();
    RTreeCopy result(ts_parser_parse(range->fParser, copy.get(), input), RTreeDelete{&range->fFreeLock});
    if (!result) {
        range->fInterruptedEditCount = editCount;
        range->fInterruptedMicros += ThreadMicros() - before;
        if (range->fPreview == 1) {
            // First bytes that outlast a slice make no quick screen: the whole piece is parsed next, in the time left.
            resetParser();
            range->fInterruptedEditCount = -1;
            range->fPreview = 2;
        }
        // A slice ran out: the parse goes on after the newer requests, until it has had its time. A stop (the piece
        // is being freed) is never put back: the queue sees to that.
        if (slice != 0 && range->fInterruptedMicros < fTimeout)
            Again();
        return 1;
    }
    bool edited = false;
    {
        std::shared_lock lock(*range->fLock);
        edited = range->fEditCount != editCount;
    }
    // Edited during the parse, and so queued again: the result is dropped.
    if (edited)
        return 1;

    Rint64 start = 0;
    Rint64 end = 0;
    if (copy && !range->fReportWhole) {
        uint32_t count = 0;
        TSRange* changed = ts_tree_get_changed_ranges(copy.get(), result.get(), &count);
        ComputeExtents(changed, count, range->fParseStart, &start, &end);
        free(changed);
    } else if (range->fInjectedSyntaxId == 0) {
        start = range->fParseStart;
        end = range->fParseStart + (range->fPreview == 1 ? range->fInputEnd : range->fParseSize);
    } else {
        uint32_t count = 0;
        const TSRange* included = ts_parser_included_ranges(range->fParser, &count);
        ComputeExtents(included, count, range->fParseStart, &start, &end);
    }

    std::unique_ptr<RWideNodes> wide = RWideNodes::Build(result.get());
    RTreeCopy previous(nullptr, RTreeDelete{&range->fFreeLock});
    {
        std::unique_lock lock(*range->fLock);
        if (range->fEditCount != editCount)
            return 1;
        previous.reset(range->fTree);
        range->fTree = result.release();
        wide.swap(range->fWideNodes);
        range->fNeedsParse = 0;
        uint32_t includedCount = 0;
        const TSRange* included = ts_parser_included_ranges(range->fParser, &includedCount);
        if (range->fInjectedSyntaxId != 0)
            range->fIncluded.assign(included, included + includedCount);
    }
    range->fInstalledCut = range->fInputCut;
    range->fPreviewCut = range->fPreview == 1 ? range->fInputEnd : 0;
    range->fPreviewEditCount = editCount;
    range->fReportWhole = false;
    wide.reset();
    previous.reset();
    copy.reset();

    // The document repaints on the signal with the maps: they are there by then, even when a paint that came first
    // went without them while another build ran.
    if (RSyntax* syntax = range->fSyntax)
        syntax->CreateMaps(1);
    if (range->fPreview == 1) {
        // Painted from now on; the symbols and folds wait for the whole piece, parsed next behind newer requests.
        range->fPreview = 2;
        if (TFormEdit* document = range->fOwner->GetDocument())
            emit document->onFirstBytesParsed(start, end);
        Again();
        return 1;
    }
    if (TFormEdit* document = range->fOwner->GetDocument())
        emit document->onParseFinished(start, end);
    ParseInjections(range, start, end);
    return 1;
}

bool RThreadParse::HasInjections(RSyntaxRange* range)
{
    RSyntax* syntax = range->fSyntax;
    if (!syntax)
        return false;
    std::shared_lock lock(*syntax->fLock);
    return syntax->fInjectionMap && syntax->fInjectionMap->fQuery;
}

QString RThreadParse::NodeText(RSyntaxRange* range, TSNode node)
{
    // A language's name is a short word: a longer text names none.
    constexpr uint32_t kLongest = 64;
    const uint32_t start = ts_node_start_byte(node);
    const uint32_t length = ts_node_end_byte(node) - start;
    if (length == 0 || length > kLongest)
        return QString();
    uint32_t read = 0;
    const char* bytes = range->fOwner->ReadFunc(range, start, &read);
    if (read < length)
        return QString();
    if (range->fEncoding == 0)
        return QString::fromUtf8(bytes, qsizetype(length));
    QString text(qsizetype(length / 2), Qt::Uninitialized);
    std::memcpy(text.data(), bytes, size_t(length / 2) * 2); // little-endian units, as the parse read them
    return text;
}

int RThreadParse::ParseInjections(RSyntaxRange* range, Rint64 start, Rint64 end)
{
    std::vector<int> ids;
    std::map<int, std::vector<TSRange>> found;
    if (start < end) {
        if (start > 0)
            --start;
        RSyntax* syntax = range->fSyntax;
        if (!syntax || syntax->CreateMaps(1) < 0)
            return -1;
        std::shared_lock syntaxLock(*syntax->fLock);
        RSyntaxMap* map = syntax->fInjectionMap.get();
        if (!map)
            return -1;
        // The main thread may paint from the installed tree meanwhile: the query reads a copy.
        const RTreeCopy tree = range->CopyTree();
        if (!tree || !map->fQuery)
            return -1;
        TSQueryCursor* cursor = ts_query_cursor_new();
        ts_query_cursor_set_byte_range(cursor, uint32_t(start - range->fParseStart),
                                       uint32_t(end - range->fParseStart));
        ts_query_cursor_exec(cursor, map->fQuery, ts_tree_root_node(tree.get()));
        // The languages blocks name in the text, by name: a document names few.
        std::map<QString, int> named;
        TSQueryMatch match;
        while (ts_query_cursor_next_match(cursor, &match)) {
            const TSNode* languageNode = nullptr;
            for (uint16_t i = 0; i < match.capture_count; ++i)
                if (map->MapCaptureToStyle(int(match.captures[i].index)) == RSyntaxMap::kCodeInjectionLanguage)
                    languageNode = &match.captures[i].node;
            for (uint16_t i = 0; i < match.capture_count; ++i) {
                const TSQueryCapture& capture = match.captures[i];
                if (map->MapCaptureToStyle(int(capture.index)) != RSyntaxMap::kCodeInjectionContent)
                    continue;
                int id = map->CheckInjectionID(match.pattern_index, int(capture.index));
                if (id <= 0 && languageNode) {
                    const QString word = NodeText(range, *languageNode);
                    auto [at, added] = named.try_emplace(word, 0);
                    if (added)
                        at->second = R_SyntaxList().FindSyntaxNamedInText(word);
                    id = at->second;
                }
                if (id <= 0)
                    continue;
                if (!found.count(id))
                    ids.push_back(id);
                found[id].push_back(
                    TSRange{{0, 0}, {0, 0}, ts_node_start_byte(capture.node), ts_node_end_byte(capture.node)});
            }
        }
        ts_query_cursor_delete(cursor);
    }
    for (int id : ids)
        range->fOwner->CreateInjection(range, id);

    const uint32_t spanStart = uint32_t(std::max<Rint64>(start - range->fParseStart, 0));
    const uint32_t spanEnd = uint32_t(std::max<Rint64>(end - range->fParseStart, 0));
    for (RSyntaxRange* child : range->Injections()) {
        if (!child->fParser)
            continue;
        std::vector<TSRange> ranges;
        if (auto it = found.find(child->fInjectedSyntaxId); it != found.end())
            ranges = it->second;
        std::vector<TSRange> old;
        child->fLock->lock_shared();
        bool hasOld = false;
        if (child->fTree) {
            old = child->fIncluded;
            hasOld = true;
        }
        child->fLock->unlock_shared();
        if (hasOld && start < end) {
            // The old ranges outside the changed span and the new ones inside it, in file order. A new region is
            // found whole and may reach past the span: the old ones it overlaps are gone (the runtime refuses
            // overlapping ranges and would parse the previous ones).
            std::vector<TSRange> merged = ranges;
            for (const TSRange& was : old) {
                const bool inSpan = was.end_byte >= spanStart && was.start_byte < spanEnd;
                const bool overlapped = std::any_of(ranges.begin(), ranges.end(), [&](const TSRange& region) {
                    return region.start_byte < was.end_byte && was.start_byte < region.end_byte;
                });
                if (!inSpan && !overlapped)
                    merged.push_back(was);
            }
            std::sort(merged.begin(), merged.end(),
                      [](const TSRange& a, const TSRange& b) { return a.start_byte < b.start_byte; });
            ranges = std::move(merged);
        }
        if (!ranges.empty()) {
            ts_parser_set_included_ranges(child->fParser, ranges.data(), uint32_t(ranges.size()));
            StartParsing(child);
        } else if (hasOld && start >= end) {
            // Nothing changed around its regions: they are reparsed as they were, moved by the edits.
            ts_parser_set_included_ranges(child->fParser, old.data(), uint32_t(old.size()));
            StartParsing(child);
        } else {
            // The change took the language's last region: parsing the old ones again would colour bytes that are
            // no longer of it.
            RTreeCopy gone(nullptr, RTreeDelete{&child->fFreeLock});
            std::unique_lock lock(*child->fLock);
            gone.reset(child->fTree);
            child->fTree = nullptr;
        }
    }
    return 0;
}
