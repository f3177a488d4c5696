#pragma once

#include "RTypes.h"

#include <cstdint>

class RVariable;

// One row of a run's results: the variable it shows and where. A member row shows the member variable; an element
// row and an instruction row show the whole array's variable with the element's place. Owned by the row list that
// holds it (RVariableViewList); pointers stay valid until the list's next build, open or close.
class RVariableView
{
public:
    static constexpr std::uint32_t kOpenBit = 0x80000000u;
    static constexpr int kMaxLevel = 0x7FFFFFFF;

    RVariable* variable = nullptr; // borrowed from the run's tree
    std::uint32_t flags = 0;       // kOpenBit, and the nesting level in bits 0 to 30
    Rint64 start = 0;              // file position of the row's first byte
    Rint64 size = 0;
    Rint64 element = -1; // element or instruction number; -1 for the whole variable

    int GetLevel() const { return int(flags & ~kOpenBit); }
    bool IsOpen() const { return (flags & kOpenBit) != 0; }
    void SetOpen(bool open) { flags = open ? (flags | kOpenBit) : (flags & ~kOpenBit); }
};
