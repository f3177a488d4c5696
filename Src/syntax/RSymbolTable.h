#pragma once

#include "RDocumentSymbols.h"
#include "RSymbolNode.h"
#include "RTypes.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <tree_sitter/api.h>
#include <vector>

class REditZyq;
class RSymbolName;
class RSyntaxMap;
class RSyntaxRange;
class RSyntaxTree;
class TFormEdit;

// A document's folds or code symbols: a light copy of the captures of one query map over the syntax tree, each
// node only its capture kind, its start relative to its parent and its length, so that edits shift it cheaply and
// a rescan of what the last parse changed keeps every unchanged node (and the guide column cached on it).
//
// Threads: the main thread edits it (UpdateRanges, Clear) and reads it (CalculateFoldLinePositions,
// GotoDefinition); the fold or symbol thread scans it. fLock guards the nodes and the names; the dirty and changed
// spans belong to the scanning thread while a scan runs and to the main thread otherwise (the document queues a
// scan only after widening them).
class RSymbolTable : public RDocumentSymbols
{
public:
    explicit RSymbolTable(TFormEdit* document);
    ~RSymbolTable() override;
    RSymbolTable(const RSymbolTable&) = delete;
    RSymbolTable& operator=(const RSymbolTable&) = delete;

    // Folds nested deeper than this are not kept: nothing shows so many guides, and every walk stays shallow.
    static constexpr int kMaxDepth = 512;
    static constexpr int kNameBufferSize = 8192;
    static constexpr int kMaxNameBytes = 1024;

    void Clear() override;
    void InvalidateRange(Rint64 start, Rint64 end) override;
    void AddChangedRange(Rint64 start, Rint64 end);
    void UpdateRanges(int type, Rint64 pos, Rint64 count) override;
    int GotoDefinition(int mode, Rint64 pos, Rint64* start, Rint64* length) override;

    // Rescans the dirty span (scanning thread, under the document's syntax locks).
    void ScanForSymbols(RSyntaxTree* tree, RSyntaxMap* map);
    void ScanRangeForSymbols(RSyntaxTree* tree, RSyntaxMap* map, RSyntaxRange* range, Rint64 start, Rint64 end);
    RSymbolNode* AddSymbol(RSymbolNodeList* list, int kind, RSymbolNode* parent, TSNode node, Rint64 rangeStart,
                           Rint64 parentStart);
    void MergeTrees(RSymbolNodeList* oldList, RSymbolNodeList* newList, Rint64 base, Rint64 windowStart,
                    Rint64 windowEnd, RSymbolNode* parent);

    void InsertBytes(RSymbolNodeList* list, Rint64 pos, Rint64 count);
    void DeleteBytes(RSymbolNodeList* list, Rint64 pos, Rint64 count);
    static void MoveChildren(RSymbolNodeList* list, Rint64 delta);

    static int FindSymbol(const RSymbolNodeList* list, Rint64 pos);
    RSymbolNode* FindSymbol(Rint64 pos) const;
    static RSymbolNode* GetSymbol(const RSymbolNodeList* list, int index) { return (*list)[size_t(index)]; }
    static Rint64 GetNodeStart(const RSymbolNode* node);
    static int IsFold(const RSymbolNode* node);
    static int IsDefinition(const RSymbolNode* node);
    static int IsReference(const RSymbolNode* node);
    static int IsDeclaration(const RSymbolNode*) { return 0; }
    RSymbolNode* FindLinkedDefinition(const RSymbolNode* node) const;
    RSymbolNode* FindLinkedDeclaration(const RSymbolNode*) const { return nullptr; }

    // The guide columns of the line starting at pos, outermost fold first, at most capacity. Main thread.
    int CalculateFoldLinePositions(Rint64 pos, uint16_t* columns, int capacity, REditZyq* editor);
    // The column function, replaceable for tests; by default REditZyq::CalculateFoldColumn.
    void SetColumnFunction(std::function<int(REditZyq*, Rint64)> function) { fColumnFunction = std::move(function); }

    void ExtractNames(Rint64 start, Rint64 end);
    void ExtractName(RSymbolNode* node, Rint64 parentStart);
    int CompareNames(const QByteArray& text, const unsigned char* bytes, Rint64 length) const;
    void CompressNameList();

    void DeleteSymbol(RSymbolNode* node);
    void DeleteSymbol(RSymbolNodeList* list, int index);
    void ClearSymbols(RSymbolNodeList* list);
    static void DisconnectSymbol(RSymbolNode* node);
    static void DeleteName(RSymbolName* name);
    void ClearNames();

    // For tests and the fold guides; hold the lock around them.
    std::shared_mutex& GetLock() { return fLock; }
    RSymbolNodeList& GetChildren() { return fChildren; }
    const std::vector<RSymbolName*>& GetNames() const { return fNames; }
    uint32_t GetGeneration() const { return fGeneration; }
    void GetDirtyRange(Rint64* start, Rint64* end) const
    {
        *start = fDirtyStart;
        *end = fDirtyEnd;
    }
    void GetChangedRange(Rint64* start, Rint64* end) const
    {
        *start = fChangedStart;
        *end = fChangedEnd;
    }
    TFormEdit* GetDocument() const { return fDocument; }
    // The character width and the bytes of a table without a document (tests): the source reads at most count
    // bytes at pos and returns how many it read.
    void SetBytesPerChar(int width) { fBytesPerChar = width; }
    using ByteSource = std::function<Rint64(Rint64 pos, Rint64 count, unsigned char* bytes)>;
    void SetByteSource(ByteSource source) { fByteSource = std::move(source); }

private:
    static void Widen(Rint64& spanStart, Rint64& spanEnd, Rint64 start, Rint64 end);
    // Visits the named nodes without an entry from the floor node of start on to end, with their file starts.
    void WalkNames(RSymbolNodeList* list, Rint64 listStart, Rint64 start, Rint64 end,
                   const std::function<void(RSymbolNode*, Rint64)>& visit);
    int BytesPerChar() const;

    TFormEdit* fDocument;
    uint32_t fGeneration = 0;
    RSymbolNodeList fChildren;
    std::vector<RSymbolName*> fNames;
    Rint64 fDirtyStart = 0;
    Rint64 fDirtyEnd = 0;
    std::shared_mutex fLock;
    Rint64 fChangedStart = 0;
    Rint64 fChangedEnd = 0;
    int fNamesChanged = 0;
    std::unique_ptr<unsigned char[]> fNameBuffer;
    Rint64 fNameBufferStart = 0;
    Rint64 fNameBufferLength = 0;
    // The bytes of the names being extracted by file start, read before the lock is taken.
    std::map<Rint64, QByteArray> fNameBytes;
    std::function<int(REditZyq*, Rint64)> fColumnFunction;
    int fBytesPerChar = 1;
    ByteSource fByteSource;
};
