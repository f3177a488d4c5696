#pragma once

#include "RTypes.h"

#include <string>

class RFile;
class RRangeList;

// Consistency checks of the file engine's structures, for tests and debugging: the engine itself never runs them.
// Each returns an empty string when everything holds, else a description of the first fault it finds. They walk
// whole lists (O(n) in blocks and ranges), cheap enough to run after every step of a model test.

// Records in start order, none empty, none overlapping another, none reaching past limit (-1: no limit). what
// names the list in the message.
std::string R_CheckRangeList(const RRangeList& list, Rint64 limit, const char* what);

// The file (RFile::CheckIntegrity: its block list, position index and modified ranges) and the shared cache
// (RCache::CheckIntegrity).
std::string R_CheckEngineIntegrity(RFile* file);
