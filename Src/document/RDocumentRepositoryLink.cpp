#include "RDocumentRepositoryLink.h"

namespace {
RDocumentRepositoryLink* gRepositoryLink = nullptr;
}

void R_SetDocumentRepositoryLink(RDocumentRepositoryLink* link)
{
    gRepositoryLink = link;
}

RDocumentRepositoryLink* R_GetDocumentRepositoryLink()
{
    return gRepositoryLink;
}
