#pragma once

#include "RHook.h"

class TFormEdit;

// The code formatter's indentation of a text document, which Tab and Shift+Tab run: the formatter registers
// itself at start-up. Main thread only.
class RFormatLink
{
public:
    virtual ~RFormatLink() = default;
    // Indents (backwards: unindents) the selected lines or the cursor's line; tabKey is 1 for the Tab key.
    virtual int Indent(TFormEdit* document, int backwards, int tabKey) = 0;
};

inline void R_SetFormatLink(RFormatLink* link)
{
    RHook<RFormatLink>::instance = link;
}
inline RFormatLink* R_GetFormatLink()
{
    return RHook<RFormatLink>::instance;
}
