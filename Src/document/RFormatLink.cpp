#include "RFormatLink.h"

namespace {
RFormatLink* gFormat = nullptr;
}

void R_SetFormatLink(RFormatLink* link)
{
    gFormat = link;
}

RFormatLink* R_GetFormatLink()
{
    return gFormat;
}
