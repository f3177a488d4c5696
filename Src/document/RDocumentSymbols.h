#pragma once

#include "RHook.h"
#include "RTypes.h"

class TFormEdit;

// The code symbols or folds of a text document; the syntax engine implements it. Filled by its scanner thread,
// it takes its own write lock when it follows an edit. Main thread, under the document's symbol lock where noted.
class RDocumentSymbols
{
public:
    virtual ~RDocumentSymbols() = default;
    // Shifts or cuts symbols after an edit (1 delete, 2 insert, 3 change).
    virtual void UpdateRanges(int type, Rint64 pos, Rint64 count) = 0;
    // The target of the symbol at pos: its definition (mode 1) or its declaration (mode 0), as a start and a
    // length; 1 when there is one, else 0. Called under the document's symbol lock (read).
    virtual int GotoDefinition(int mode, Rint64 pos, Rint64* start, Rint64* length) = 0;
    int CanGotoDefinition(Rint64 pos, int mode)
    {
        Rint64 start = 0, length = 0;
        return GotoDefinition(mode, pos, &start, &length);
    }
    // Marks a span of the file for the next scan.
    virtual void InvalidateRange(Rint64 start, Rint64 end) = 0;
    // Forgets every symbol (the syntax changed).
    virtual void Clear() = 0;
};

// The syntax engine's side of a document's tables, installed at start-up: whether the document's syntax has the
// map a table is filled from (index 0 code symbols, 1 folds), a new empty table, and the scanner threads. Main
// thread. StopScan returns once no scan of the document runs or is queued on that scanner.
class RDocumentSymbolsEngine
{
public:
    virtual ~RDocumentSymbolsEngine() = default;
    virtual int HasMap(TFormEdit* document, int index) = 0;
    virtual RDocumentSymbols* CreateTable(TFormEdit* document) = 0;
    virtual void StartScan(TFormEdit* document, int index) = 0;
    virtual void StopScan(TFormEdit* document, int index) = 0;
};

inline void R_SetDocumentSymbolsEngine(RDocumentSymbolsEngine* engine)
{
    RHook<RDocumentSymbolsEngine>::instance = engine;
}
inline RDocumentSymbolsEngine* R_GetDocumentSymbolsEngine()
{
    return RHook<RDocumentSymbolsEngine>::instance;
}
