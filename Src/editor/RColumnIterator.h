#pragma once

#include "RTypes.h"

// One row at a time of a column (block) selection. Filled by the editor widget, owned by the caller. The last
// seven fields count blank columns a caller has to add or split off to keep the block rectangular.
struct RColumnIterator
{
    double left = 0.0;  // hex mode a byte column, text mode a pixel x in document coordinates
    double width = 0.0; // same unit as left
    Rint64 currentLine = 0;
    Rint64 firstLine = 0;
    Rint64 lastLine = 0;
    int currentSubLine = 0;
    int firstSubLine = 0;
    int lastSubLine = 0;
    int leftTabInside = 0;
    int rightTabInside = 0;
    int leftTabWidth = 0;
    int rightTabWidth = 0;
    int padBefore = 0;
    int padAfter = 0;
    int leftTabLead = 0;
};
