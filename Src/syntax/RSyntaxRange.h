#pragma once

#include "RTypes.h"
#include "RWideNodes.h"

#include <QMutex>
#include <QReadWriteLock>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <tree_sitter/api.h>
#include <vector>

class RSyntax;
class RSyntaxTree;

// Deletes a tree of a piece under the piece's free lock. The trees of a piece share nodes, freed by whichever thread
// drops the last reference, and the runtime tells whether a node is shared (and may be changed in place by an edit)
// by a plain read of its count: the free lock orders every free after the edits and the other threads' use of the
// nodes. Without a lock (a tree no other thread has seen) the tree is deleted at once.
struct RTreeDelete
{
    std::mutex* fLock = nullptr;
    void operator()(TSTree* tree) const
    {
        if (!fLock) {
            ts_tree_delete(tree);
            return;
        }
        std::lock_guard lock(*fLock);
        ts_tree_delete(tree);
    }
};
// A tree-sitter tree owned by one thread, deleted with its holder.
using RTreeCopy = std::unique_ptr<TSTree, RTreeDelete>;

// One independently parsed window of a document: a top-level piece of its tree, or an injected language inside one
// (same window, restricted by its parser's included ranges). Created and freed by the tree.
//
// Threads: fStart and fSize change on the main thread only, under fLock. fLock guards fTree, fEditCount and fNeedsParse
// (the parse thread installs trees under it); only the main thread reads fTree in place, the other threads query
// copies (CopyTree). fFreeLock orders the frees of the trees after the edits. fInjections is appended by the parse
// thread and walked by the main thread: fInjectionLock guards the list itself.
class RSyntaxRange
{
public:
    Rint64 fStart = 0;
    Rint64 fSize = 0;
    // Re-pointed by the main thread (RSyntaxTree::UpdateInjectionPointers) while the parse thread reads it.
    std::atomic<RSyntax*> fSyntax = nullptr;
    TSParser* fParser = nullptr;
    TSTree* fTree = nullptr;
    int32_t fEditCount = 0;
    int16_t fNeedsParse = 0;
    // 0 UTF-8, 1 UTF-16 little-endian, 2 UTF-16 with each unit swapped (big-endian text).
    int16_t fEncoding = 0;
    RSyntaxTree* fOwner = nullptr;
    std::unique_ptr<std::vector<RSyntaxRange*>> fInjections;
    int32_t fInjectedSyntaxId = 0;
    std::unique_ptr<std::shared_mutex> fLock;
    RSyntaxRange* fCacheNext = nullptr;
    RSyntaxRange* fCachePrev = nullptr;
    QMutex fInjectionLock;
    // Held around every edit and free of this piece's trees and its parser's reset (see RTreeDelete), and only
    // around those, so that painting under fLock never waits for a free. Taken last.
    mutable std::mutex fFreeLock;
    // The included ranges the installed tree was parsed with (an injection's; empty for the whole window). Guarded
    // by fLock like the tree.
    std::vector<TSRange> fIncluded;
    // The installed tree's wide nodes, made with it by the parse thread; guarded by fLock like the tree.
    std::unique_ptr<RWideNodes> fWideNodes;
    // The parse a time slice interrupted (edit count, old tree), so that a parse of anything else starts afresh,
    // and the processor time it has taken so far. Parse thread only.
    int32_t fInterruptedEditCount = -1;
    uint64_t fInterruptedMicros = 0;
    // Non-zero while the main thread stops this piece's parse (RThreadParse::StopParsing): the runtime reads it
    // atomically between steps and gives the parse up, so that closing a document never waits for its parse.
    size_t fCancelParse = 0;
    // How many of the window's bytes the parse reads (see RSyntaxTree::LimitNesting). Parse thread only.
    Rint64 fInputEnd = 0;
    // A new piece's first parse reads only its bytes up to here (from its start) when that is at most half of them,
    // and the whole piece is parsed next: the screen a piece is made for is coloured without waiting for the rest
    // of its megabytes. Set by the main thread before the piece is first queued, then the parse thread's. 0 for none.
    Rint64 fPreviewEnd = 0;
    // 1 while a parse of the first bytes runs, 2 from its end until the whole piece's parse starts, which counts the
    // first one's time in its give-up. Parse thread only.
    int8_t fPreview = 0;
    // The installed tree is of a cut input (the nesting limit or the first bytes): a later parse starts afresh, but
    // for the whole piece's parse after its first bytes', which grows their tree (no edit since). Parse thread only.
    bool fInstalledCut = false;
    Rint64 fPreviewCut = 0;        // the first bytes' input end while their tree is installed, else 0
    int32_t fPreviewEditCount = 0; // the edit count their tree was parsed at
    // The running parse is the whole piece's after its first bytes': it reports the whole piece as changed, as the
    // symbol and fold scans have seen none of it. Parse thread only.
    bool fReportWhole = false;
    // The window as the running parse reads it, taken under fLock when the parse starts (the main thread moves and
    // resizes pieces under it). Parse thread only, like the input end.
    Rint64 fParseStart = 0;
    Rint64 fParseSize = 0;
    bool fInputCut = false;

    // A tree of the caller's own, to read without the lock: a copy shares the nodes (reference-counted) and no
    // two threads ever read or edit one tree, while the main thread edits the installed one and the parse thread
    // replaces it. Null without a tree. start and size, when given, get the piece's window as the copy was taken.
    // Not under fLock: the copy takes it for reading, and its deletion takes the free lock.
    RTreeCopy CopyTree(Rint64* start = nullptr, Rint64* size = nullptr) const
    {
        std::shared_lock lock(*fLock);
        if (start)
            *start = fStart;
        if (size)
            *size = fSize;
        return RTreeCopy(fTree ? ts_tree_copy(fTree) : nullptr, RTreeDelete{&fFreeLock});
    }

    // The wide nodes of the installed tree while it is as parsed: an edit changes the tree in place, and the index
    // waits for the next parse's. Under fLock.
    const RWideNodes* WideNodes() const { return fNeedsParse ? nullptr : fWideNodes.get(); }

    // A snapshot of the injected children; the pieces stay alive until this piece is deleted on the main thread.
    std::vector<RSyntaxRange*> Injections()
    {
        QMutexLocker lock(&fInjectionLock);
        return fInjections ? *fInjections : std::vector<RSyntaxRange*>();
    }
};
