#include "RResultsPanelLink.h"

namespace {
RResultsPanelLink* gResultsPanelLink = nullptr;
} // namespace

void R_SetResultsPanelLink(RResultsPanelLink* link)
{
    gResultsPanelLink = link;
}

RResultsPanelLink* R_GetResultsPanelLink()
{
    return gResultsPanelLink;
}
