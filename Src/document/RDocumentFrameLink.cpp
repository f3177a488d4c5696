#include "RDocumentFrameLink.h"

namespace {
RDocumentFrameLink* gFrameLink = nullptr;
}

void R_SetDocumentFrameLink(RDocumentFrameLink* link)
{
    gFrameLink = link;
}

RDocumentFrameLink* R_GetDocumentFrameLink()
{
    return gFrameLink;
}
