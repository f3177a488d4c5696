#include "RFindEngine.h"

#include "RFindBuiltinPass.h"
#include "RThreadFind.h"

namespace {

std::unique_ptr<RFindPass> MakeFindPass()
{
    return std::make_unique<RFindBuiltinPass>();
}

} // namespace

void R_InstallFindEngine()
{
    R_SetFindPassFactory(&MakeFindPass);
    R_SetDocumentFindThreadMaker(&R_NewThreadFind);
}
