#pragma once

#include "RTypes.h"

#include <QMutex>
#include <QReadWriteLock>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <tree_sitter/api.h>
#include <vector>

class RSyntax;
class RSyntaxTree;

// One independently parsed window of a document: a top-level piece of its tree, or an injected language inside one
// (same window, restricted by its parser's included ranges). Created and freed by the tree.
//
// Threads: fStart and fSize change on the main thread only, under fLock. fLock guards fTree, fEditCount and fNeedsParse
// (the parse thread installs trees under it). fInjections is appended by the parse thread and walked by the main
// thread: fInjectionLock guards the list itself.
class RSyntaxRange
{
public:
    Rint64 fStart = 0;
    Rint64 fSize = 0;
    RSyntax* fSyntax = nullptr;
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
    // The included ranges the installed tree was parsed with (an injection's; empty for the whole window). Guarded
    // by fLock like the tree.
    std::vector<TSRange> fIncluded;
    // The parse a time-out interrupted (edit count, old tree), so that a parse of anything else starts afresh.
    int32_t fInterruptedEditCount = -1;
    // How many of the window's bytes the parse reads (see RSyntaxTree::LimitNesting). Parse thread only.
    Rint64 fInputEnd = 0;
    // The window as the running parse reads it, taken under fLock when the parse starts (the main thread moves and
    // resizes pieces under it). Parse thread only, like the input end.
    Rint64 fParseStart = 0;
    Rint64 fParseSize = 0;
    bool fInputCut = false;

    // A snapshot of the injected children; the pieces stay alive until this piece is deleted on the main thread.
    std::vector<RSyntaxRange*> Injections()
    {
        QMutexLocker lock(&fInjectionLock);
        return fInjections ? *fInjections : std::vector<RSyntaxRange*>();
    }
};
