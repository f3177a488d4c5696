#include "RTabHost.h"

namespace {
RTabHost* gTabHost = nullptr;
}

void R_SetTabHost(RTabHost* host)
{
    gTabHost = host;
}

RTabHost* R_GetTabHost()
{
    return gTabHost;
}
