#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QString>

// The parsed syntax of a text document; the syntax engine implements it. Read on the main thread to colour the
// editor, kept current by the parse thread under the document's syntax-tree lock.
class RSyntaxTree
{
public:
    virtual ~RSyntaxTree() = default;
    virtual void ApplySyntaxHighlighting(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors) = 0;
    virtual void UpdateRanges(int type, Rint64 pos, Rint64 count, int flag) = 0;
    // The brace or tag pair around pos: the opening one at start1 (size1 bytes), the closing one at start2 (size2);
    // kind 1 when pos lies inside the pair on neither, 0 when it touches one (from its start to just after it).
    // size1 stays 0 when there is no pair; a tree that does not know braces has none.
    virtual void CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                         int* kind)
    {
        (void)pos, (void)start1, (void)start2, (void)kind;
        *size1 = 0;
        *size2 = 0;
    }
    // Writes the tree of the nodes within start and size (size 0: the whole document) as text into the file: 0, or
    // -1 when the tree cannot be written; a tree that keeps no nodes has nothing to print.
    virtual int PrintTree(const QString& fileName, Rint64 start, Rint64 size)
    {
        (void)fileName, (void)start, (void)size;
        return -1;
    }
};
