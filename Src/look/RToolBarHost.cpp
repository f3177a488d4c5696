#include "RToolBarHost.h"

namespace {

RToolBarHost* gHost = nullptr;

} // namespace

void R_SetToolBarHost(RToolBarHost* host)
{
    gHost = host;
}

RToolBarHost* R_GetToolBarHost()
{
    return gHost;
}
