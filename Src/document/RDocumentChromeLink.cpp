#include "RDocumentChromeLink.h"

namespace {
RDocumentChromeLink* gChromeLink = nullptr;
}

void R_SetDocumentChromeLink(RDocumentChromeLink* link)
{
    gChromeLink = link;
}

RDocumentChromeLink* R_GetDocumentChromeLink()
{
    return gChromeLink;
}
