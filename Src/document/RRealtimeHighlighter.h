#pragma once

#include "RColor.h"
#include "RTypes.h"

class RCompile;
class TFormEdit;

// Colours a text document through its template's HighlightLineRealtime or HighlightBytesRealtime function. The
// syntax colouring installs it; without one such templates leave the syntax layer empty. Main thread only.
class RRealtimeHighlighter
{
public:
    virtual ~RRealtimeHighlighter() = default;
    virtual void Apply(TFormEdit* document, RCompile* compile, Rint64 pos, Rint64 count, const unsigned char* bytes,
                       RTextColor* colors) = 0;
};

void R_SetRealtimeHighlighter(RRealtimeHighlighter* highlighter);
RRealtimeHighlighter* R_GetRealtimeHighlighter();
