#include "RDocumentSymbols.h"

namespace {
RDocumentSymbolsEngine* gDocumentSymbolsEngine = nullptr;
} // namespace

void R_SetDocumentSymbolsEngine(RDocumentSymbolsEngine* engine)
{
    gDocumentSymbolsEngine = engine;
}

RDocumentSymbolsEngine* R_GetDocumentSymbolsEngine()
{
    return gDocumentSymbolsEngine;
}
