#include "RFindPanelHost.h"

namespace {

RFindPanelHost* gFindPanelHost = nullptr;

} // namespace

void R_SetFindPanelHost(RFindPanelHost* host)
{
    gFindPanelHost = host;
}

RFindPanelHost* R_GetFindPanelHost()
{
    return gFindPanelHost;
}
