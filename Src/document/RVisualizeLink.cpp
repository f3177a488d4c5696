#include "RVisualizeLink.h"

namespace {
RVisualizeLink* gVisualize = nullptr;
}

void R_SetVisualizeLink(RVisualizeLink* link)
{
    gVisualize = link;
}

RVisualizeLink* R_GetVisualizeLink()
{
    return gVisualize;
}
