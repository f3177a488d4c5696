#pragma once

#include "RTypes.h"

// The code symbols or folds of a text document; the syntax engine implements it. Filled by its scanner thread,
// it takes its own write lock when it follows an edit.
class RSymbolTable
{
public:
    virtual ~RSymbolTable() = default;
    // Shifts or cuts symbols after an edit (1 delete, 2 insert, 3 change).
    virtual void UpdateRanges(int type, Rint64 pos, Rint64 count) = 0;
    // 1 when the symbol at pos has a target to go to: its definition (mode 1) or its declaration (mode 0). Called
    // under the document's symbol lock (read).
    virtual int CanGotoDefinition(Rint64 pos, int mode) = 0;
};
