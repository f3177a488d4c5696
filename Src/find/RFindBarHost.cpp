#include "RFindBarHost.h"

namespace {
RFindBarHost* gFindBarHost = nullptr;
}

void R_SetFindBarHost(RFindBarHost* host)
{
    gFindBarHost = host;
}

RFindBarHost* R_GetFindBarHost()
{
    return gFindBarHost;
}
