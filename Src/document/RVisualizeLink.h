#pragma once

#include "RHook.h"
#include "RTypes.h"

class RLinefeeds;
class TFormEdit;

// The Visualize panel, which draws the active document's bytes: told when a range of them changes. The panel
// registers itself when it exists. Main thread only.
class RVisualizeLink
{
public:
    virtual ~RVisualizeLink() = default;
    virtual void InvalidateRange(TFormEdit* document, Rint64 start, Rint64 end) = 0;
    virtual void Refresh(TFormEdit* document) = 0;
    // The panel follows the active document: its bytes as text (with the document's line index) or as hex, drawn
    // in the current theme. Detach lets go of the document when it is no longer the active one.
    virtual void Attach(TFormEdit* document, int textMode, RLinefeeds* linefeeds) = 0;
    virtual void Detach(TFormEdit* document) = 0;
};

inline void R_SetVisualizeLink(RVisualizeLink* link)
{
    RHook<RVisualizeLink>::instance = link;
}
inline RVisualizeLink* R_GetVisualizeLink()
{
    return RHook<RVisualizeLink>::instance;
}
