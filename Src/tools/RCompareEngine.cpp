#include "RCompareEngine.h"

#include "RCompare.h"

namespace {

std::unique_ptr<RComparePass> MakeComparePass()
{
    return std::make_unique<RCompare>();
}

} // namespace

void R_InstallCompareEngine()
{
    R_SetComparePassFactory(&MakeComparePass);
}
