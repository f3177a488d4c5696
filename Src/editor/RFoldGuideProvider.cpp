#include "RFoldGuideProvider.h"

namespace {
RFoldGuideProvider* gFoldGuideProvider = nullptr;
} // namespace

RFoldGuideProvider* R_GetFoldGuideProvider()
{
    return gFoldGuideProvider;
}
void R_SetFoldGuideProvider(RFoldGuideProvider* provider)
{
    gFoldGuideProvider = provider;
}
