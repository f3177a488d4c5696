#pragma once

#include "RList.h"
#include "RVariant.h"

#include <vector>

// The arguments of one call in progress. values holds what the call site evaluated, list points at them for the
// callee; a built-in may append defaults of its own (new RVariant), which the list then owns. A compile keeps one
// frame per nesting level of calls, so that a call reuses the list, the slots and the small strings of the call
// before it at its level instead of allocating them again.
struct RArgumentFrame
{
    RList list;
    std::vector<RVariant> values;
    // By slot: the small string a slot gave up to a value of another kind, taken back by the next constant string
    // at that index. Calls that take turns at one level (a format first, then a number) would otherwise free and
    // allocate their constants on every call.
    std::vector<RVariant> kept;
};
