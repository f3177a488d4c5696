#pragma once

#include "RVariant.h"

class RCompile;
class RList;
struct _node;

// A built-in's handler: the call node and the evaluated arguments (RVariant*), returning the call's value.
using RBuiltinHandler = RVariant (RCompile::*)(_node* node, RList* args);

// One row of the table of built-in functions.
struct RFunctionEntry
{
    const char* name; // matched exactly, case included
    RBuiltinHandler handler;
    int category;   // 0 Interface, 1 I/O, 2 Math, 3 String, 4 Tools
    int layoutFlag; // 1: a call makes the structure being built depend on data (clears simpleStruct)
};

extern const RFunctionEntry gFunctionList[];
extern const int gFunctionCount;

// The row of that exact name, or null. The name table (gFunctionTable, 128 buckets) is built on first use and lives
// for the process; building it is thread-safe. Rows from the extra lookup are consulted after the table.
const RFunctionEntry* R_FindBaseFunction(const char* name);

// The row of the table alone, never one of the extra lookup: a row that can be kept, as call nodes do.
const RFunctionEntry* R_FindTableFunction(const char* name);

// Tests add rows of their own through this; null removes it. Those rows never enter the table.
void R_SetExtraFunctionLookup(const RFunctionEntry* (*lookup)(const char* name));
