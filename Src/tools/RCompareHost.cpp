#include "RCompareHost.h"

namespace {

RCompareHost* gCompareHost = nullptr;

} // namespace

void R_SetCompareHost(RCompareHost* host)
{
    gCompareHost = host;
}

RCompareHost* R_GetCompareHost()
{
    return gCompareHost;
}
