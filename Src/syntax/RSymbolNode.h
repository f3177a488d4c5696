#pragma once

#include "RTypes.h"

#include <cstdint>
#include <vector>

class RSymbolName;

// What a node carries besides its span: a fold's cached guide column (with the table generation it was computed
// in), or a named node's entry in the table's name list.
struct RSymbolExtra
{
    int16_t fColumn = -1;
    uint32_t fGeneration = 0;
    RSymbolName* fName = nullptr;
};

// One captured region of a symbol or fold table. A child's offset is relative to its parent's start, so an edit
// moves a whole subtree by changing one number; a top-level node's offset is a file offset and needs 64 bits in
// files past 2 GiB. Sizes stay below the piece length. Owned by its table; children by their parent.
class RSymbolNode
{
public:
    int16_t fKind = 0;
    Rint64 fOffset = 0;
    int32_t fSize = 0;
    RSymbolNode* fParent = nullptr;
    std::vector<RSymbolNode*>* fChildren = nullptr;
    RSymbolExtra fExtra;

    Rint64 End() const { return fOffset + fSize; }
};

using RSymbolNodeList = std::vector<RSymbolNode*>;
