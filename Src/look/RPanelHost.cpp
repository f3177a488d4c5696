#include "RPanelHost.h"

namespace {

RPanelHost* gPanelHost = nullptr;

} // namespace

void R_SetPanelHost(RPanelHost* host)
{
    gPanelHost = host;
}

RPanelHost* R_GetPanelHost()
{
    return gPanelHost;
}
