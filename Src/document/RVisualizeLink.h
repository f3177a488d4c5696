#pragma once

#include "RTypes.h"

class TFormEdit;

// The Visualize panel, which draws the active document's bytes: told when a range of them changes. The panel
// registers itself when it exists. Main thread only.
class RVisualizeLink
{
public:
    virtual ~RVisualizeLink() = default;
    virtual void InvalidateRange(TFormEdit* document, Rint64 start, Rint64 end) = 0;
    virtual void Refresh(TFormEdit* document) = 0;
};

void R_SetVisualizeLink(RVisualizeLink* link);
RVisualizeLink* R_GetVisualizeLink();
