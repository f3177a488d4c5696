#include "RCustomMenuHost.h"

namespace {
RCustomMenuHost* gCustomMenuHost = nullptr;
}

void R_SetCustomMenuHost(RCustomMenuHost* host)
{
    gCustomMenuHost = host;
}

RCustomMenuHost* R_GetCustomMenuHost()
{
    return gCustomMenuHost;
}
