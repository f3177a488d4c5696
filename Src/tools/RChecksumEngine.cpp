#include "RChecksumEngine.h"

#include "RChecksum.h"

namespace {

std::unique_ptr<RChecksumPass> MakeChecksumPass()
{
    return std::make_unique<RChecksum>();
}

} // namespace

void R_InstallChecksumEngine()
{
    R_SetChecksumPassFactory(&MakeChecksumPass);
}
