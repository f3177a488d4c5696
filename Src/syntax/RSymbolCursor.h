#pragma once

#include "RTypes.h"

#include <vector>

class RSymbolNode;
class RSymbolTable;

// A walker over a symbol table: the current node (null for the top level) and the path to it, each step with its
// index in its parent's list and the file offset its offsets are relative to. Used under the table's lock.
class RSymbolCursor
{
public:
    explicit RSymbolCursor(RSymbolTable* table) : fTable(table) {}

    RSymbolNode* GetCurrentNode() const { return fCurrentNode; }
    Rint64 GetCurrentOffset() const { return fOffsets.empty() ? 0 : fOffsets.back(); }
    // The current node's file start; 0 at the top level.
    Rint64 GetCurrentStart() const;
    bool GotoFirstChild();
    // To the child of the current node (or top-level node) whose start is the last at or before position.
    bool GotoFirstChildByPos(Rint64 position);
    bool GotoNextSibling();
    bool GotoParent();

private:
    const std::vector<RSymbolNode*>* CurrentChildren() const;
    bool Enter(int index);

    RSymbolNode* fCurrentNode = nullptr;
    RSymbolTable* fTable;
    std::vector<RSymbolNode*> fParents;
    std::vector<int> fIndexes;
    std::vector<Rint64> fOffsets;
};
