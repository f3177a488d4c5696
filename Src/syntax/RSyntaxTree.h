#pragma once

#include "RDocumentSyntax.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <shared_mutex>
#include <tree_sitter/api.h>
#include <vector>

class RFile;
class RSyntax;
class RSyntaxRange;
class RWideNodes;
class TFormEdit;

// The tree-sitter state of one document: a list of pieces of at most the block size, each created around the window
// that is painted or asked about and parsed on the parse thread, never here.
//
// Threads: the main thread calls everything except ReadFunc and CreateInjection (parse thread). Changes of the
// piece list take the document's syntax lock and the list lock for writing, so that the symbol and fold scans,
// which read the list under both for reading, never see it half changed (the list lock is one that
// ThreadSanitizer follows; Qt's is not); a piece is listed only once it is whole (its first, empty tree made). Only
// the main thread reads a piece's installed tree in place; the other threads take copies (RSyntaxRange::CopyTree).
class RSyntaxTree : public RDocumentSyntax
{
public:
    RSyntaxTree();
    ~RSyntaxTree() override;
    RSyntaxTree(const RSyntaxTree&) = delete;
    RSyntaxTree& operator=(const RSyntaxTree&) = delete;

    void SetSyntax(RSyntax* syntax) { fSyntax = syntax; }
    RSyntax* GetSyntax() const { return fSyntax; }
    void SetFile(RFile* file) { fFile = file; }
    void SetDocument(TFormEdit* document) { fDocument = document; }
    TFormEdit* GetDocument() const { return fDocument; }
    void UpdateInjectionPointers();

    int ParseBytes(Rint64 pos, Rint64 count);
    int FindRange(Rint64 pos) const;
    RSyntaxRange* GetRange(int index) const { return fRanges[size_t(index)]; }
    TSTree* GetTree(int index) const;
    int GetNumRanges() const { return int(fRanges.size()); }
    // Guards the piece list against the scanning threads; the main thread, the only one to change the list, reads
    // it without.
    std::shared_mutex& GetListLock() const { return fListLock; }
    int CalculateCharSet() const;
    // The nominal piece length from the block size setting.
    static Rint64 GetBlockBytes();

    int UpdateRanges(int type, Rint64 pos, Rint64 count, int noCreate) override;
    void ReparseRange(RSyntaxRange* range, int type, Rint64 pos, Rint64 count, int cacheFlag);
    int ApplySyntaxHighlighting(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors) override;
    // Whether the definition's maps are still to be built and the piece of those bytes (made now when missing) is
    // queued: the parse thread then builds them before it parses, and the document repaints when the parse ends.
    // Their queries take up to a tenth of a second to compile, which a paint on the main thread does not wait for.
    bool MapsComeWithTheParse(Rint64 pos, Rint64 count);
    int DeleteRange(RSyntaxRange* range, int remove);
    int DeleteRange(int index, int remove);
    void Clear();
    RSyntaxRange* CreateInjection(RSyntaxRange* range, int syntaxID);
    static RSyntaxRange* FindInjection(RSyntaxRange* range, int syntaxID);
    void ClearInjections(RSyntaxRange* range);
    const char* ReadFunc(RSyntaxRange* range, uint32_t offset, uint32_t* bytesRead);
    // Sets how much of the window the next parse may read: all of it, unless brackets open more than kMaxNesting
    // deep; the input then ends there. Queries over deeper trees slow painting down with the square of the depth,
    // and the runtime's trees break at 65535 (deleting one frees memory twice). Only garbage nests so deep. Parse
    // thread.
    void LimitNesting(RSyntaxRange* range);
    static constexpr int kMaxNesting = 2000;
    // The nodes a query over [start, end) of the tree runs from: the root, or, where the path to the range crosses
    // a wide node (the root from 64 children, a node below it from 1024), that node's children that overlap the
    // range, looked into the same way. A query cursor steps through every child before its range one by one, which
    // for a piece of many thousand declarations, or a one-line array of a million records, costs far more than the
    // window's own matches. (Patterns that match a split node or its ancestors, or pair its children, are not
    // found across it.) wide, the tree's index of wide nodes, may be null.
    static std::vector<TSNode> QueryRoots(TSNode root, uint32_t start, uint32_t end, const RWideNodes* wide);
    static int Intersects(Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
    {
        return startB < startA + sizeA && startA < startB + sizeB ? 1 : 0;
    }

    int CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                int* kind) override;
    int CalculateMatchingBraces(RSyntaxRange* range, Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2,
                                Rint64* size2, int* kind);
    int CalculateExpandSelection(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize) override;
    int CalculateExpandSelection(RSyntaxRange* range, Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize);
    int PrintTree(const QString& fileName, Rint64 start, Rint64 size) override;
    // The printout of one piece and its injections; 0, or -1 when cancelled.
    int PrintTree(FILE* file, RSyntaxRange* range, Rint64 start, Rint64 size, class RProgress* progress);

private:
    Rint64 FileSize() const;
    void ApplyPiece(RSyntaxRange* range, Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors,
                    int* result);

    RSyntax* fSyntax = nullptr;
    RFile* fFile = nullptr;
    TFormEdit* fDocument = nullptr;
    std::vector<RSyntaxRange*> fRanges;
    mutable std::shared_mutex fListLock;
};

// Installs the documents' factory of trees for tree-sitter syntaxes (start-up, beside the other engines).
void R_InstallSyntaxTrees();
