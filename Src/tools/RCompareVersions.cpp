#include "RCompareVersions.h"

namespace {

RCompareVersions* gCompareVersions = nullptr;

} // namespace

void R_SetCompareVersions(RCompareVersions* versions)
{
    gCompareVersions = versions;
}

RCompareVersions* R_GetCompareVersions()
{
    return gCompareVersions;
}
