#pragma once

#include "RTypes.h"

class RDocumentLink;
class RFile;
class RVariant;
class TSortOptions;

// The engines behind the HexOperation, SortLines and SortRecords built-ins live in a higher layer; they install
// these hooks once at start-up (tests install their own, null uninstalls). Any thread may read them; the calls run
// on the interpreter's thread.

// The hex operation over [start, start + size) of file: the operand's type is the element type, step may be null.
// Returns the bytes covered, 0, or a negative code.
using RHexOperationEngine = Rint64 (*)(RFile* file, Rint64 start, Rint64 size, int op, const RVariant* operand,
                                       const RVariant* step, Rint64 skip, int swap);
void R_SetHexOperationEngine(RHexOperationEngine engine);
RHexOperationEngine R_GetHexOperationEngine();

// Sorts the document's range (options with range kind 2) as one undo step: 0, -1, or -90 when cancelled.
using RSortEngine = int (*)(RDocumentLink* document, const TSortOptions& options, Rint64 start, Rint64 size);
void R_SetSortEngine(RSortEngine engine);
RSortEngine R_GetSortEngine();
