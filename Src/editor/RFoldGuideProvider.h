#pragma once

#include "RTypes.h"

#include <cstdint>

class REditZyq;

// The syntax layer's fold (indent) guide computation, which the editor asks while painting text lines. The
// syntax subsystem registers its implementation at start-up; the editor draws no guides while none is set.
class RFoldGuideProvider
{
public:
    virtual ~RFoldGuideProvider() = default;
    // Fills columns with the character columns at which guide lines are drawn for the line that starts at
    // lineStart, at most capacity of them (the editor passes 64); the result is their count.
    virtual int CalculateFoldLinePositions(Rint64 lineStart, uint16_t* columns, int capacity, REditZyq* editor) = 0;
};

// The registered provider, or null. Main thread.
RFoldGuideProvider* R_GetFoldGuideProvider();
void R_SetFoldGuideProvider(RFoldGuideProvider* provider);
