#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QString>
#include <functional>

class TFormEdit;

// The parsed syntax of a text document; the syntax engine implements it. Main thread: every call here. The parse
// thread keeps the pieces current behind it and notifies the document through its queued onParseFinished.
class RDocumentSyntax
{
public:
    virtual ~RDocumentSyntax() = default;
    // Colours one window of bytes (one colour per byte, filled with no colour first): 0, or -1 when the tree has
    // nothing to colour it with yet.
    virtual int ApplySyntaxHighlighting(Rint64 pos, Rint64 count, const unsigned char* bytes, RTextColor* colors) = 0;
    // After the file changed: type 2 insert, 1 delete, any other a change in place.
    virtual int UpdateRanges(int type, Rint64 pos, Rint64 count, int noCreate) = 0;
    // The brace or tag pair around pos: the opening one at start1 (size1 bytes), the closing one at start2 (size2);
    // kind (when asked for) 1 when pos lies inside the pair on neither, 0 when it touches one. size1 stays as the
    // caller set it (0) when there is no pair; -1 when no tree is usable.
    virtual int CalculateMatchingBraces(Rint64 pos, Rint64* start1, Rint64* size1, Rint64* start2, Rint64* size2,
                                        int* kind) = 0;
    // The smallest syntax node strictly larger than the selection: 1 found, 0 none, -1 no tree.
    virtual int CalculateExpandSelection(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize) = 0;
    // Writes the nodes within start and size (size 0: to the end of the file) as text into the file: 0, or -1 when
    // there is no tree or the file cannot be created.
    virtual int PrintTree(const QString& fileName, Rint64 start, Rint64 size) = 0;
};

// The syntax engine sits above the documents; it installs how a document gets the tree of a syntax id at start-up.
// The factory gives null when the syntax does not parse with tree-sitter (or is unknown).
using RDocumentSyntaxFactory = std::function<RDocumentSyntax*(TFormEdit* document, int syntaxID)>;
void R_InstallDocumentSyntaxFactory(RDocumentSyntaxFactory factory);
RDocumentSyntax* R_CreateDocumentSyntax(TFormEdit* document, int syntaxID);
