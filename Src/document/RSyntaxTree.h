#pragma once

#include "RColor.h"
#include "RTypes.h"

// The parsed syntax of a text document; the syntax engine implements it. Read on the main thread to colour the
// editor, kept current by the parse thread under the document's syntax-tree lock.
class RSyntaxTree
{
public:
    virtual ~RSyntaxTree() = default;
    virtual void ApplySyntaxHighlighting(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors) = 0;
    virtual void UpdateRanges(int type, Rint64 pos, Rint64 count, int flag) = 0;
};
